#pragma once

#include "app/pages/pagecontext.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QToolButton;
class TAlbum;
class TDataPage;
class TMonthDisplay;

// The design page: calendar title, the page elements with their order, heights and fonts,
// margins, grid style, page frame and picture effect, beside the live preview of the page
// of the selected motive (a sample page while there are none). Every change goes straight
// into the project and marks it modified.
class TDesignPage : public QWidget {
    Q_OBJECT
public:
    // The period page gives the start month and the end of the period.
    TDesignPage(const TPageContext &context, const TDataPage *period, QWidget *parent = nullptr);

    // The controls show the project's values (an empty element list without a project);
    // the page edits that project from now on.
    void ShowProject(TAlbum *album);
    // The picture-effect list: "Ohne Bildeffekte", then the masks of the frames folder.
    void FillEffects(const QString &framesDir);

    // Brings the preview up to date with the project and the selected motive; does
    // nothing while the page is not shown.
    void UpdatePreview();

    // The handlers of the page's controls.
    void ETitleChange(const QString &text);
    void CLBElementsClick();
    void CLBElementsClickCheck(int row);
    void BtnMoveUpClick();
    void BtnMoveDownClick();
    void BtnResetSizesClick();
    void BtnFontClick();
    void BtnPrevMonthClick();
    void BtnNextMonthClick();
    void SpaceChanged(int index, int newSpace);
    void ElementSelected(int index);

    TMonthDisplay *MonthDisplay() const { return m_preview; }

signals:
    // The project was changed through the page.
    void modified();

private:
    void setModified();
    void moveElement(int from, int to);
    void updateFontButton();
    // Leaving a margin field: a number that leaves room for the page is taken.
    void marginExit(QLineEdit *edit, double TAlbum::*margin);
    void fillElementList();

    TPageContext m_context;
    const TDataPage *m_period;
    TAlbum *m_album = nullptr;
    QLineEdit *m_title;
    QListWidget *m_elements;
    QToolButton *m_moveUp, *m_moveDown, *m_resetSizes, *m_font;
    QCheckBox *m_fitImage;
    QComboBox *m_calStyle;
    QLineEdit *m_top, *m_left, *m_right, *m_bottom;
    QComboBox *m_frameTypeImages;
    QComboBox *m_frameType;
    QPushButton *m_prevMonth, *m_nextMonth;
    TMonthDisplay *m_preview;
};
