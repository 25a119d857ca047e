#pragma once

#include "startup/printshopsettings.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLineEdit;
class QRadioButton;
class QSpinBox;
class TUserDialogs;

// The choices for a print shop's PDF: the paper (any size in millimetres too), the bleed,
// crop marks, PDF/X with its colour profile, a binding strip, which pages, and whether the
// previews show the sheet.
class TPrintShopForm : public QDialog {
    Q_OBJECT
public:
    explicit TPrintShopForm(TUserDialogs &dialogs, QWidget *parent = nullptr);

    // Before each showing: the choices to show, and the caption of "only the marked month".
    void Prepare(const TPrintShopSettings &settings, const QString &monthName);
    TPrintShopSettings Settings() const;
    bool MonthOnly() const;

private:
    void paperChosen();
    void chooseProfile();
    void showEnabled();

    TUserDialogs &m_dialogs;
    QComboBox *m_paper;
    QDoubleSpinBox *m_width, *m_height;
    QRadioButton *m_portrait, *m_landscape;
    QDoubleSpinBox *m_bleed;
    QCheckBox *m_cropMarks, *m_pdfx;
    QLineEdit *m_profile;
    QDoubleSpinBox *m_binding;
    QRadioButton *m_all, *m_month;
    QCheckBox *m_frontPage, *m_showSheet;
    QSpinBox *m_minimumDpi;
};
