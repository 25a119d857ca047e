#pragma once

class QDialog;
class QDialogButtonBox;

// The "OK" (default, accepts) and "Abbrechen" (rejects) buttons of a dialog, named BtnOK
// and BtnCancel for the language file.
QDialogButtonBox *OkCancelButtons(QDialog *dialog);
