#pragma once

#include <QDialog>

class QLineEdit;

// Edits the short advertising line printed along the edge of every calendar page.
class TFormAdText : public QDialog {
    Q_OBJECT
public:
    explicit TFormAdText(QWidget *parent = nullptr);

    QLineEdit *EAdText() const { return m_edit; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    QLineEdit *m_edit;
};
