#include "support/programtour.h"
#include "widgets/navbar.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QStyle>
#include <QStyleOption>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

// What a text needs and what its widget gives it, in pixels: widths, or heights for a
// label that wraps its words.
struct TFit {
    int needed;
    int room;
    const char *measure;
};

// The text as drawn: an "&" before the access key is no character.
QString drawnText(const QString &text)
{
    return QString(text).replace(u"&&"_s, u"\x01"_s).remove(u'&').replace(u'\x01', u'&');
}

int widestLine(const QFontMetrics &metrics, const QString &text)
{
    int widest = 0;
    for (const QString &line : text.split(u'\n'))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest;
}

std::optional<TFit> labelFit(const QLabel *label)
{
    if (label->text().isEmpty())
        return std::nullopt; // a picture
    if (label->wordWrap())
        return TFit{label->heightForWidth(label->width()), label->height(), "height"};
    const int room = label->contentsRect().width() - 2 * label->margin();
    if (label->textFormat() == Qt::RichText ||
        (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()))) {
        QTextDocument document;
        document.setDefaultFont(label->font());
        document.setDocumentMargin(0);
        document.setHtml(label->text());
        return TFit{int(std::ceil(document.idealWidth())), room, "width"};
    }
    // Without a buddy a label shows its "&" as it is.
    const QString text = label->buddy() ? drawnText(label->text()) : label->text();
    return TFit{widestLine(label->fontMetrics(), text), room, "width"};
}

// A button's text against the contents the style leaves beside its indicator or frame.
std::optional<TFit> buttonFit(const QAbstractButton *button)
{
    const QString text = drawnText(button->text());
    const int textWidth = widestLine(button->fontMetrics(), text);
    const int iconWidth = button->icon().isNull() ? 0 : button->iconSize().width() + 4;
    QStyle::SubElement contents;
    if (qobject_cast<const QCheckBox *>(button))
        contents = QStyle::SE_CheckBoxContents;
    else if (qobject_cast<const QRadioButton *>(button))
        contents = QStyle::SE_RadioButtonContents;
    else if (qobject_cast<const QPushButton *>(button))
        contents = QStyle::SE_PushButtonContents;
    else {
        // Tool buttons and the navigation bar's entries: their size hint is the text and
        // a fixed part for icon, arrow and margins.
        const int fixed =
            button->sizeHint().width() - button->fontMetrics().horizontalAdvance(text);
        return TFit{textWidth, button->width() - fixed, "width"};
    }
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    option.icon = button->icon();
    option.iconSize = button->iconSize();
    if (const auto *push = qobject_cast<const QPushButton *>(button)) {
        if (push->autoDefault() || push->isDefault())
            option.features |= QStyleOptionButton::AutoDefaultButton;
    }
    const QRect room = button->style()->subElementRect(contents, &option, button);
    return TFit{textWidth + iconWidth, room.width(), "width"};
}

// A group box's title against the box less the frame the style draws around the title.
std::optional<TFit> groupBoxFit(const QGroupBox *box)
{
    const QFontMetrics metrics(box->font());
    int titleWidth = metrics.horizontalAdvance(drawnText(box->title()));
    if (box->isCheckable())
        titleWidth += box->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, box) +
                      box->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, box);
    QStyleOptionGroupBox option;
    option.initFrom(box);
    option.text = box->title();
    option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
    if (box->isCheckable())
        option.subControls |= QStyle::SC_GroupBoxCheckBox;
    const int frame =
        box->style()->sizeFromContents(QStyle::CT_GroupBox, &option, QSize(0, 0), box).width();
    return TFit{titleWidth, box->width() - frame, "width"};
}

std::optional<TFit> fitOf(const QObject *object)
{
    if (const auto *label = qobject_cast<const QLabel *>(object))
        return labelFit(label);
    if (const auto *button = qobject_cast<const QAbstractButton *>(object))
        return buttonFit(button);
    if (const auto *box = qobject_cast<const QGroupBox *>(object))
        return groupBoxFit(box);
    return std::nullopt; // a menu entry: menus are as wide as their entries
}

// Lets the layouts that a change asked for run.
void settle(QWidget *window)
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    if (window->layout())
        window->layout()->activate();
}

} // namespace

class TestLabelFit : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(m_programDir.isValid());
        QVERIFY(m_work.isValid());
    }

    void everyTextFitsItsWidget_data()
    {
        QTest::addColumn<bool>("english");
        QTest::newRow("Deutsch") << false;
        QTest::newRow("English") << true;
    }

    // At the default size of every window, no label, button, group box title or entry of
    // the navigation bar is cut off.
    void everyTextFitsItsWidget()
    {
        QFETCH(bool, english);
        const TLanguageScope language(m_programDir, english);
        QCOMPARE(EnglishActive, english);
        TProgramTour tour(m_work);
        QStringList cut;
        QSet<const QObject *> seen;
        int measured = 0;
        const auto check = [&](const TWindowView &view) {
            for (const TShownText &shown : view.texts) {
                const auto *widget = qobject_cast<const QWidget *>(shown.object);
                if (!widget || !widget->isVisibleTo(view.window) || seen.contains(widget))
                    continue;
                const std::optional<TFit> fit = fitOf(widget);
                if (!fit)
                    continue;
                seen << widget;
                ++measured;
                if (fit->needed > fit->room)
                    cut << u"%1 / %2 \"%3\": needs %4 px of %5, has %6"_s.arg(
                        view.name, widget->objectName(), shown.text, QString::number(fit->needed),
                        QString::fromLatin1(fit->measure), QString::number(fit->room));
            }
        };
        tour.Visit([&](const TWindowView &view) {
            // The groups of the navigation bar open with a click: each entry is measured
            // open.
            for (TNavBarGroup *group : view.window->findChildren<TNavBarGroup *>())
                group->SetExpanded(true);
            settle(view.window);
            check(view);
            // Every page of a dialog's steps (the assistant's).
            if (view.window == &tour.Form())
                return;
            for (QStackedWidget *steps : view.window->findChildren<QStackedWidget *>()) {
                const int shown = steps->currentIndex();
                for (int i = 0; i < steps->count(); ++i) {
                    steps->setCurrentIndex(i);
                    settle(view.window);
                    check(view);
                }
                steps->setCurrentIndex(shown);
            }
        });
        QVERIFY2(measured > 100, qPrintable(QString::number(measured)));
        for (const QString &fault : std::as_const(cut))
            qWarning("%s", qPrintable(fault));
        QCOMPARE(cut.size(), 0);
    }

private:
    QTemporaryDir m_programDir;
    QTemporaryDir m_work;
};

QTEST_MAIN(TestLabelFit)
#include "tst_labelfit.moc"
