#pragma once

#include <QDialog>

// The about box: product name and version, the maker and a link to its web page.
class TInfoForm : public QDialog {
    Q_OBJECT
public:
    explicit TInfoForm(QWidget *parent = nullptr);

    // The maker's web page for the active language.
    static QString MakerAddress();

signals:
    // A web address was clicked; the window opens it (or shows it to copy).
    void linkRequested(const QUrl &url);
};
