#pragma once

#include <QStringList>

class QWidget;
class TUserDialogs;

// "13. Strand.jpg" for every motive after the period's last page (`pages` pages).
QStringList MotivesWithoutPageLines(const QStringList &images, int pages);

// Names the motives that have no page in the period and asks whether to go on; true when
// there are none or the user goes on.
bool ConfirmMotivesWithoutPage(TUserDialogs &dialogs, QWidget *parent, const QStringList &images,
                               int pages);
