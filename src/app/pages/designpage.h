#pragma once

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QToolButton;
class TAlbum;
class TMonthDisplay;
class TProgramPrinter;

// The design page: calendar title, the page elements, margins, grid style, page frame and
// picture effect, beside the live preview of a page.
class TDesignPage : public QWidget {
    Q_OBJECT
public:
    TDesignPage(TProgramPrinter *printer, QWidget *parent = nullptr);

    // The controls show the project's values (an empty element list without a project).
    void ShowProject(const TAlbum *album);
    // The picture-effect list: "Ohne Bildeffekte", then the masks of the frames folder.
    void FillEffects(const QString &framesDir);

    TMonthDisplay *MonthDisplay() const { return m_preview; }

private:
    QLineEdit *m_title;
    QListWidget *m_elements;
    QCheckBox *m_fitImage;
    QComboBox *m_calStyle;
    QLineEdit *m_top, *m_left, *m_right, *m_bottom;
    QComboBox *m_frameTypeImages;
    QComboBox *m_frameType;
    TMonthDisplay *m_preview;
};
