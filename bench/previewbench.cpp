// The design page's live preview: the time from a change in a design control (a margin,
// the grid style, an element's tick) to the repainted preview, and of one step of the
// dotted line while an element's edge is dragged, against repainting the preview with
// its picture already decoded. The preview is 800 x 600 and shows a 4000 x 3000 photo.
//
// Usage: kvp-previewbench [WORK_FOLDER [SCREENSHOT.png]]   (any Qt platform; the script
// uses offscreen)

#include "app/mainform.h"
#include "app/pages/designpage.h"
#include "benchsupport.h"
#include "project/album.h"
#include "project/globals.h"
#include "startup/settings.h"
#include "startup/startup.h"
#include "widgets/monthdisplay.h"
#include "widgets/userdialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QTabWidget>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;
using Bench::printRow;

namespace {

constexpr int kRuns = 41;

// Milliseconds from `change` to the preview painted, median of the runs.
double changeToPaintMs(TMonthDisplay &preview, const std::function<void(int run)> &change)
{
    int run = 0;
    return Bench::medianSeconds(kRuns,
                                [&] {
                                    change(run++);
                                    preview.repaint();
                                }) *
           1000;
}

void sendMove(QWidget *line, int displayY)
{
    const QPoint local(10, displayY - line->y());
    QMouseEvent move(QEvent::MouseMove, QPointF(local), QPointF(line->mapToGlobal(local)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(line, &move);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QTemporaryDir temporary;
    const QString work = argc > 1 ? QString::fromLocal8Bit(argv[1]) : temporary.path();
    QDir().mkpath(work);
    InitProgramFolders(TStartup{work + u"/program"_s, {}, {}});

    TAlbum album;
    album.Name = u"Bench"_s;
    album.Images = Bench::makePhotos(work + u"/photos"_s, 1);
    album.FileName = work + u"/bench.alx"_s;
    album.Modified = true;
    if (!album.SaveToFile(QLocale::system()).ok)
        qFatal("cannot write the project");

    ShowAssistantAtStart = false; // no modal start assistant in a benchmark
    TDesktopDialogs dialogs;
    TMainForm form(dialogs);
    if (!form.OpenProject(album.FileName))
        qFatal("cannot open the project");
    TMonthDisplay &preview = *form.DesignPage()->MonthDisplay();
    preview.setFixedSize(800, 600);
    form.resize(1200, 760);
    form.show();
    form.PageControl()->setCurrentIndex(1);
    QCoreApplication::processEvents();
    preview.repaint(); // decodes the picture once

    const double floor = changeToPaintMs(preview, [](int) {});
    auto *top = form.findChild<QLineEdit *>(u"ETop"_s);
    const double margin = changeToPaintMs(preview, [top](int run) {
        top->setText(run % 2 ? u"10"_s : u"11"_s);
        emit top->editingFinished();
    });
    auto *style = form.findChild<QComboBox *>(u"CBCalStyle"_s);
    const double gridStyle = changeToPaintMs(preview, [style](int run) {
        style->setCurrentIndex(run % 3);
        emit style->activated(run % 3);
    });
    auto *elements = form.findChild<QListWidget *>(u"CLBElements"_s);
    const double tick = changeToPaintMs(preview, [elements](int run) {
        elements->item(3)->setCheckState(run % 2 ? Qt::Checked : Qt::Unchecked);
    });

    // Dragging the picture's bottom edge up and down by a few pixels.
    elements->setCurrentRow(2);
    preview.repaint();
    QWidget *line = preview.BottomLine();
    const int edge = TMonthDisplay::EdgeY(line);
    sendMove(line, edge - 1); // the drag begins: the page is kept once
    QCoreApplication::processEvents();
    int step = 0;
    const double band = Bench::medianSeconds(kRuns,
                                             [&] {
                                                 sendMove(line, edge - 2 - (step++ % 8));
                                                 QCoreApplication::processEvents();
                                             }) *
                        1000;

    if (argc > 2)
        preview.grab().save(QString::fromLocal8Bit(argv[2]));
    printRow(u"preview size"_s, preview.width(), u"px wide"_s, u"800 x 600"_s);
    printRow(u"repaint, picture decoded (floor)"_s, floor, u"ms"_s);
    printRow(u"margin changed to repainted"_s, margin, u"ms"_s, u"target <= 16"_s);
    printRow(u"grid style changed to repainted"_s, gridStyle, u"ms"_s, u"target <= 16"_s);
    printRow(u"element ticked to repainted"_s, tick, u"ms"_s, u"target <= 16"_s);
    printRow(u"rubber-band step"_s, band, u"ms"_s, u"target <= 4"_s);
    printRow(u"slowest change / floor"_s, std::max({margin, gridStyle, tick}) / floor, u"x"_s);
    printRow(u"rubber-band step / floor"_s, band / floor, u"x"_s);
    return 0;
}
