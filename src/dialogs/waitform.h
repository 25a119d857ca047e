#pragma once

#include <QDialog>

class QLabel;

// Shown while the calendar prints or is written to a PDF: what is going on, the page being
// drawn and a button that stops the job after that page. The print command sets both lines.
class TWaitForm : public QDialog {
    Q_OBJECT
public:
    explicit TWaitForm(QWidget *parent = nullptr);

    // What is going on ("Ausdruck läuft.", "Das PDF wird geschrieben.").
    void SetHeadline(const QString &text);
    void SetPageLine(const QString &text);
    QString PageLine() const;
    // True from Start until "Abbrechen" or the close box.
    bool Running() const { return isVisible(); }
    void Start();

signals:
    void aborted();

protected:
    // Gives the activation back to the main window: nothing else does without a window
    // manager, and the keys would go nowhere after printing.
    void hideEvent(QHideEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    QLabel *m_headline;
    QLabel *m_pageLine;
};
