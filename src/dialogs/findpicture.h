#pragma once

class QWidget;
class TCalendarDocument;
class TUserDialogs;

// "Bild suchen...": asks where the picture of a motive now lies (it was moved or renamed)
// and points the motive there, together with every other motive whose picture is gone
// and whose file name is found in that folder. Tells the user when others moved along.
// Returns the number of motives found again (0 when cancelled).
int FindMotivePicture(TCalendarDocument &document, TUserDialogs &dialogs, QWidget *parent,
                      int index);
