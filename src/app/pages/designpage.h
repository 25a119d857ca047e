#pragma once

#include "app/pages/pagecontext.h"

#include <QWidget>

#include <array>
#include <utility>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QToolButton;
class TAlbum;
class TCalendarDocument;
class TMonthDisplay;
enum class TDocAspect;
enum class TMarginSide;

// The design page: calendar title, the page elements with their order, heights and fonts,
// margins, grid style, page frame and picture effect, beside the live preview of the
// current motive's page (a sample page while there are none). Every change goes to the
// document; the controls and the preview show what the document holds.
class TDesignPage : public QWidget {
    Q_OBJECT
public:
    explicit TDesignPage(const TPageContext &context, QWidget *parent = nullptr);

    // The picture-effect list: "Ohne Bildeffekte", then the masks of the frames folder.
    void FillEffects(const QString &framesDir);

    // Brings the preview up to date with the document; does nothing while the page is
    // not shown.
    void UpdatePreview();
    void moveSelectedElementUp();
    void moveSelectedElementDown();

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
    void SpacesMoved(int from, int fromSpace, int to, int toSpace);
    void ElementSelected(int index);

    TMonthDisplay *MonthDisplay() const { return m_preview; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    int pagedMotives() const;
    void documentChanged(TDocAspect aspect);
    void showValues();
    void showSelectedElement();
    void commitEdits();
    void moveElement(int from, int to);
    void updateFontButton();
    // Leaving a margin field: a number that leaves room for the page is taken; anything
    // else is refused with a message, and the field shows the stored margin again.
    void marginExit(QLineEdit *edit, TMarginSide side);
    void fillElementList();
    std::array<std::pair<QLineEdit *, TMarginSide>, 4> marginFields() const;
    static double marginValue(const TAlbum &album, TMarginSide side);

    TPageContext m_context;
    TCalendarDocument *m_document;
    QLineEdit *m_title;
    QListWidget *m_elements;
    QToolButton *m_moveUp, *m_moveDown, *m_resetSizes, *m_font;
    QCheckBox *m_fitImage;
    QCheckBox *m_fillImage;
    QComboBox *m_calStyle;
    QCheckBox *m_weekNumbers;
    QCheckBox *m_moonPhases;
    QLineEdit *m_top, *m_left, *m_right, *m_bottom;
    QComboBox *m_frameTypeImages;
    QComboBox *m_frameType;
    QPushButton *m_prevMonth, *m_nextMonth;
    TMonthDisplay *m_preview;
};
