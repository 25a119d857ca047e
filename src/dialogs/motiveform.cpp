/*
 * Ties the picture viewer, the two text fields and the status bar to the document's current
 * motive. ShowMotive fills them from the document and CommitEdits writes the texts back. Step,
 * findPicture and done commit before they go on, because the texts are written to whichever motive
 * is current at that moment. Changed tells that there is something to write, and m_filling keeps
 * the form's own filling of the fields from counting as an edit. The viewer answers through
 * signals that drive the progress bar, the size panel and the zoom.
 */
#include "dialogs/motiveform.h"

#include "dialogs/findpicture.h"
#include "document/calendardocument.h"
#include "i18n/babylon.h"
#include "thumbs/thumblist.h"
#include "widgets/formtranslator.h"
#include "widgets/named.h"
#include "widgets/pictureviewer.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TMotiveForm::TMotiveForm(QWidget *parent)
    : QDialog(parent), m_img(named(new TPictureViewer, u"Img"_s)),
      m_title(named(new QLineEdit, u"ETitle"_s)), m_memo(named(new QPlainTextEdit, u"Memo"_s)),
      m_progress(named(new QProgressBar, u"ProgressBar"_s))
{
    setObjectName(u"MotiveForm"_s);
    setWindowTitle(u"Motivbeschreibung"_s);
    setProperty("helpContext", 500);
    setSizeGripEnabled(true);
    resize(443, 470);

    auto *toolBar = named(new QToolBar, u"ToolBar1"_s);
    toolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_prev = named(toolBar->addAction(u"Voriges"_s), u"AcPrev"_s);
    m_next = named(toolBar->addAction(u"Nächstes"_s), u"AcNext"_s);
    // With Alt, so that the plain arrow keys still move the cursor in the title and the
    // description.
    m_prev->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Left));
    m_next->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Right));
    connect(m_prev, &QAction::triggered, this, [this] { Step(-1); });
    connect(m_next, &QAction::triggered, this, [this] { Step(1); });
    // Kept in a member because a separator does not vanish with the action beside it;
    // updateStepActions switches the two together.
    m_findPictureSeparator = toolBar->addSeparator();
    m_findPicture = named(toolBar->addAction(u"Bild &suchen..."_s), u"AcFindPicture"_s);
    // Only for motives whose picture is gone.
    m_findPicture->setVisible(false);
    m_findPictureSeparator->setVisible(false);
    connect(m_findPicture, &QAction::triggered, this, &TMotiveForm::findPicture);

    auto *panel = named(new QWidget, u"PBottom"_s);
    panel->setMinimumHeight(150); // the labels, the title and three lines of description
    auto *title = named(new QLabel(u"&Titel:"_s), u"LTitle"_s);
    title->setBuddy(m_title);
    m_title->setMaxLength(255); // a title is a short string in the library
    m_memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m_memo->setTabChangesFocus(true); // a description has no use for tab characters
    m_memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto *info = named(new QLabel(u"EXIF- und IPTC-Bildinformationen (JPEG) werden in der "
                                  u"Bilddatei nicht aktualisiert. Siehe Hilfe (F1) für "
                                  u"weitere Informationen."_s),
                       u"LInfo"_s);
    info->setWordWrap(true);
    auto *panelLayout = new QVBoxLayout(panel);
    panelLayout->setContentsMargins(6, 4, 6, 4);
    panelLayout->addWidget(title);
    panelLayout->addWidget(m_title);
    panelLayout->addWidget(buddyLabel(u"&Beschreibung:"_s, u"LDescription"_s, m_memo));
    panelLayout->addWidget(m_memo, 1);
    // Three lines plus 8 pixels for the frame and margins: with a line spacing of 16 pixels that
    // makes 56.
    m_memo->setMinimumHeight(3 * m_memo->fontMetrics().lineSpacing() + 8);
    panelLayout->addWidget(info);

    auto *splitter = named(new QSplitter(Qt::Vertical), u"Splitter1"_s);
    splitter->addWidget(m_img);
    splitter->addWidget(panel);
    // Height gained by enlarging the window goes to the picture, while the text panel keeps its
    // own. As neither part can be collapsed, the panel's minimum height holds against dragging
    // too.
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 0);
    splitter->setChildrenCollapsible(false);
    splitter->setSizes({260, 180}); // the picture takes what the texts leave

    auto *statusBar = named(new QStatusBar, u"StatusBar"_s);
    // The dialog already has a size grip of its own; a second one would appear in the same corner.
    statusBar->setSizeGripEnabled(false);
    for (int i = 0; i < 3; ++i) {
        m_panels[i] = named(new QLabel, u"StatusPanel%1"_s.arg(i));
        m_panels[i]->setProperty("tag", 1);        // filled by code
        m_panels[i]->setTextFormat(Qt::PlainText); // a file name is never markup
        if (i > 0)
            m_panels[i]->setAlignment(Qt::AlignCenter);
    }
    m_panels[0]->setMinimumWidth(100);
    statusBar->addWidget(m_panels[0], 1);
    statusBar->addWidget(m_panels[1]);
    statusBar->addWidget(m_progress);
    statusBar->addWidget(m_panels[2]);
    m_progress->setMaximumWidth(100);
    m_progress->hide();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(toolBar);
    layout->addWidget(splitter, 1);
    layout->addWidget(statusBar);

    // Started by resizeEvent and firing once, so that the picture is not scaled again for each
    // step of a dragged window edge.
    m_delayTimer.setSingleShot(true);
    m_delayTimer.setInterval(500);
    connect(&m_delayTimer, &QTimer::timeout, this, &TMotiveForm::adjustZoom);
    connect(m_img, &TPictureViewer::progress, this, &TMotiveForm::loadProgress);
    connect(m_img, &TPictureViewer::loaded, this, &TMotiveForm::pictureLoaded);
    // Changed is only ever switched on here; ShowMotive and CommitEdits switch it off. The signal
    // arrives while setText or setPlainText is still running, so m_filling is seen as true during
    // filling.
    connect(m_title, &QLineEdit::textChanged, this, [this] { Changed = Changed || !m_filling; });
    connect(m_memo, &QPlainTextEdit::textChanged, this,
            [this] { Changed = Changed || !m_filling; });
    m_img->SetZoom(100);
    TranslateForm(this, true);
}

void TMotiveForm::showEvent(QShowEvent *event)
{
    // The icons come from the icon theme, whose lookups cost milliseconds each: they are
    // looked up when the dialog is first shown, not while the program starts.
    if (m_prev->icon().isNull()) {
        m_prev->setIcon(style()->standardIcon(QStyle::SP_ArrowBack));
        m_next->setIcon(style()->standardIcon(QStyle::SP_ArrowForward));
        m_findPicture->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    }
    // Each showing reads the motive afresh, so Document has to be set before the dialog is shown.
    QDialog::showEvent(event);
    ShowMotive();
    m_title->setFocus();
}

// accept, reject and the window's close button all end up here. The texts are written before the
// base class hides the dialog and reports that it has finished, so whoever waits for that finds
// them in the document.
void TMotiveForm::done(int result)
{
    CommitEdits();
    QDialog::done(result);
}

// Loads the current motive into the viewer, the fields and the panels, and drops the mark for
// unsaved edits. Texts worth keeping must therefore be committed before this is called.
void TMotiveForm::ShowMotive()
{
    m_progress->hide();
    if (!Document || Document->motiveCount() == 0)
        return;
    // No motive chosen yet: the first becomes the current one in the document itself, so that a
    // later commit has a motive to write to.
    if (Document->currentMotive() < 0)
        Document->setCurrentMotive(0);
    const int index = Document->currentMotive();
    const TThumb *thumb = Document->motiveList()->Thumbs(index);
    if (!thumb)
        return;
    const TMotive motive = Document->motive(index);
    // Qt's file classes expect "/" as separator; the tool tip below turns the path back into the
    // system's notation.
    const QString path = QDir::fromNativeSeparators(motive.path);
    m_img->LoadFile(path);

    // The fields always show this motive, also when its picture cannot be read: texts of
    // another motive would be written to this one at the next commit.
    m_filling = true;
    m_title->setText(motive.title);
    // The description is a list of lines, or null when there is none. CommitEdits splits at the
    // same character, so lines survive the round trip.
    m_memo->setPlainText(thumb->Description ? thumb->Description->join(u'\n') : QString());
    m_filling = false;
    m_panels[0]->setText(QFileInfo(path).fileName());
    m_panels[0]->setToolTip(QDir::toNativeSeparators(path));
    // The size noted in the library; without one the panel stays empty here. pictureLoaded writes
    // the size of the loaded picture to the same panel.
    m_panels[1]->setText(thumb->Width > 0 ? u"%1 x %2"_s.arg(thumb->Width).arg(thumb->Height)
                                          : QString());
    // Positions count from 0 in the document and from 1 for the reader: index 0 of 12 motives is
    // shown as picture 1 of 12.
    m_panels[2]->setText(
        FormatMessage(Translate(u"ImgNumberOf"_s, u"Bild %d von %d"_s),
                      {QString::number(index + 1), QString::number(Document->motiveCount())}));
    Changed = false;
    updateStepActions();
}

void TMotiveForm::pictureLoaded()
{
    if (m_img->LargerThanView())
        m_img->SetZoomToFit(true);
    const QSize size = m_img->PictureSize();
    m_panels[1]->setText(u"%1 x %2"_s.arg(size.width()).arg(size.height()));
}

// Writes title and description to the current motive if they were edited. Clearing Changed makes a
// second call harmless, for instance when the dialog closes right after a step.
void TMotiveForm::CommitEdits()
{
    if (!Changed || !Document || Document->currentMotive() < 0)
        return;
    // The lines as typed; word wrapping does not break them.
    const QString text = m_memo->toPlainText();
    // Splitting an empty text would give a list with one empty line, so no text is passed on as an
    // empty list. "a", line break, "b" becomes two entries.
    Document->setMotiveTexts(Document->currentMotive(), m_title->text(),
                             text.isEmpty() ? QStringList() : text.split(u'\n'));
    Changed = false;
}

void TMotiveForm::Step(int delta)
{
    if (!Document)
        return;
    // A step past either end does nothing: from motive 0 a delta of -1 gives -1, and with 5
    // motives a delta of 1 from motive 4 gives 5.
    const int target = Document->currentMotive() + delta;
    if (target < 0 || target >= Document->motiveCount())
        return;
    // The order matters: after setCurrentMotive the commit would write the old motive's texts to
    // the new one, and after ShowMotive the typed texts would be gone.
    CommitEdits();
    Document->setCurrentMotive(target);
    ShowMotive();
}

void TMotiveForm::updateStepActions()
{
    const int index = Document ? Document->currentMotive() : -1;
    // With 5 motives, index 0 disables the way back and index 4 the way forward, matching the
    // limits in Step.
    m_prev->setEnabled(index > 0);
    m_next->setEnabled(Document && index < Document->motiveCount() - 1);
    const TThumb *thumb = Document ? Document->motiveList()->Thumbs(index) : nullptr;
    // The search needs Dialogs, so without it the action stays hidden even when the picture is
    // missing.
    const bool missing = Dialogs && thumb && thumb->Missing;
    m_findPicture->setVisible(missing);
    m_findPictureSeparator->setVisible(missing);
}

void TMotiveForm::findPicture()
{
    if (!Document || !Dialogs)
        return;
    // Texts typed for the missing picture go along to its new place.
    CommitEdits();
    // A result above 0 counts as found, and the motive is loaded again with its new path.
    // Otherwise the form stays as it is.
    if (FindMotivePicture(*Document, *Dialogs, this, Document->currentMotive()) > 0)
        ShowMotive();
}

void TMotiveForm::loadProgress(int percent)
{
    m_progress->setValue(percent);
    // The bar shows for 1 to 99 percent; 0 and 100 both hide it.
    m_progress->setVisible(percent > 0 && percent < 100);
}

void TMotiveForm::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // A running timer is left alone, not restarted, so during a long drag the zoom is adjusted
    // about every half second. A resize that comes after it has fired starts it again, so the last
    // size is still caught.
    if (!m_delayTimer.isActive())
        m_delayTimer.start();
}

// Once the window has its new size: a picture larger than the view fits it, a smaller one
// shows at its own size.
void TMotiveForm::adjustZoom()
{
    if (m_img->LargerThanView())
        m_img->SetZoomToFit(true);
    else if (m_img->PictureSize().width() < m_img->width() ||
             m_img->PictureSize().height() < m_img->height())
        m_img->SetZoom(100);
}
