#pragma once

#include <QDialog>

class QLabel;

// Shown while the calendar prints: the page being printed and a button that stops the
// job after that page. It stays German but for the page line, which the print command
// sets.
class TWaitForm : public QDialog {
    Q_OBJECT
public:
    explicit TWaitForm(QWidget *parent = nullptr);

    void SetPageLine(const QString &text);
    QString PageLine() const;
    // True from Start until "Abbrechen" or the close box.
    bool Running() const { return isVisible(); }
    void Start();

signals:
    void aborted();

protected:
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    QLabel *m_pageLine;
};
