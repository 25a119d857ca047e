// Printing from the main window to a real CUPS queue (the cups-pdf printer) and saving
// the calendar as a PDF: the pages printed, job titles, orientation, the front page as a
// job of its own, stopping a job, and the same texts as the command-line export.
#include "app/mainform.h"
#include "app/pages/motivespage.h"
#include "app/printcontroller.h"
#include "dialogs/printform.h"
#include "dialogs/printshopform.h"
#include "dialogs/waitform.h"
#include "project/album.h"
#include "project/globals.h"
#include "startup/printshopsettings.h"
#include "startup/settings.h"
#include "startup/startup.h"
#include "support/cupsqueue.h"
#include "support/pdffacts.h"
#include "support/pdftools.h"
#include "support/picturefactory.h"
#include "support/scripteddialogs.h"
#include "widgets/programprinter.h"
#include "widgets/thumblistview.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The words of a text, sorted: pages drawn at another paper size wrap differently.
QStringList words(const QString &text)
{
    QStringList all = text.split(QRegularExpression(u"\\s+"_s), Qt::SkipEmptyParts);
    all.sort();
    return all;
}

struct PrintChoices {
    bool landscape = false;
    bool monthOnly = false;
    bool frontPage = false;
};

} // namespace

class TestPrinting : public QObject {
    Q_OBJECT

    QTemporaryDir m_programDir;
    QTemporaryDir m_work;
    QStringList m_pictures;
    QString m_cupsProblem;
    TScriptedDialogs m_dialogs;
    std::unique_ptr<TMainForm> m_form;
    QList<int> m_pageLines;

    TMainForm &openForm(int motives, const QString &name, const QDate &start)
    {
        return openForm(m_pictures.mid(0, motives), name, start);
    }
    TMainForm &openForm(const QStringList &pictures, const QString &name, const QDate &start)
    {
        m_form = std::make_unique<TMainForm>(m_dialogs);
        TAlbum album;
        album.Name = name;
        album.Images = pictures;
        album.StartDate = QDateTime(start, QTime(0, 0));
        album.FileName = m_work.filePath(u"druck.alx"_s);
        album.Modified = true;
        if (!album.SaveToFile(QLocale::c()).ok || !m_form->OpenProject(album.FileName))
            qFatal("cannot open the test project");
        m_form->show();
        // The small test pictures would print blurred; that question has tests of its own.
        m_form->ProgramPrinter()->SetMinimumDpi(1);
        QPrinter *printer = m_form->ProgramPrinter()->Printer();
        printer->setPrinterName(CupsQueue::Name);
        printer->setPageOrientation(QPageLayout::Portrait);
        m_form->ProgramPrinter()->PaperChanged();
        m_pageLines.clear();
        connect(m_form->PrintController(), &TPrintController::printPageStarted, this,
                [this](int page) { m_pageLines << page; });
        return *m_form;
    }

    // Answers the print dialog with the choices.
    void answerPrintForm(const PrintChoices &choices)
    {
        m_dialogs.run = [choices](QDialog *dialog) {
            auto *form = qobject_cast<TPrintForm *>(dialog);
            if (!form)
                return int(QDialog::Rejected);
            form->findChild<QRadioButton *>(choices.landscape ? u"RBLandscape"_s : u"RBPortrait"_s)
                ->setChecked(true);
            form->findChild<QRadioButton *>(choices.monthOnly ? u"RBMonth"_s : u"RBAll"_s)
                ->setChecked(true);
            form->findChild<QCheckBox *>(u"ChkPrintIndex"_s)->setChecked(choices.frontPage);
            return int(QDialog::Accepted);
        };
    }

    // Prints with the choices; returns CUPS's copies of the jobs, oldest first.
    QStringList print(const PrintChoices &choices, QStringList *written = nullptr)
    {
        const CupsQueue::Snapshot spooledBefore = CupsQueue::SpooledJobs();
        const CupsQueue::Snapshot writtenBefore = CupsQueue::WrittenPdfs();
        answerPrintForm(choices);
        m_form->PrintController()->printCalendar();
        if (!CupsQueue::WaitUntilIdle())
            qWarning("the print queue did not empty");
        if (written)
            *written = CupsQueue::Added(writtenBefore, CupsQueue::WrittenPdfs());
        return CupsQueue::Added(spooledBefore, CupsQueue::SpooledJobs());
    }

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        InitProgramFolders(TStartup{m_programDir.path(), {}, {}});
        ShowAssistantAtStart = false;
        for (int i = 0; i < 12; ++i) {
            const QString path = m_work.filePath(u"bild%1.jpg"_s.arg(i, 2, 10, QChar(u'0')));
            PictureFactory::writeQt(PictureFactory::gradient(300, 200, QColor(20 * i, 120, 90)),
                                    path, "jpeg");
            m_pictures << path;
        }
        m_cupsProblem = CupsQueue::Ensure();
    }

    void init()
    {
        static const QList<QByteArray> withoutPrinter{"savePdf", "motivesWithoutPageAreNamed"};
        if (!m_cupsProblem.isEmpty() && !withoutPrinter.contains(QTest::currentTestFunction()))
            QSKIP(qPrintable(u"No CUPS queue to print to: "_s + m_cupsProblem));
        m_dialogs = TScriptedDialogs();
    }

    void cleanup()
    {
        m_form.reset();
        QCOMPARE(m_dialogs.told, QStringList());
    }

    // Only the marked month: motive 4 of a calendar starting in January is the May page,
    // printed as "sheet 5".
    void markedMonth()
    {
        openForm(12, u"Jahreskalender"_s, QDate(2027, 1, 1));
        m_form->MotivesPage()->AlbView()->Select(4);
        QStringList written;
        const QStringList jobs = print({false, true, false}, &written);
        QCOMPARE(jobs.size(), 1);
        QCOMPARE(PdfTools::pages(jobs.first()), 1);
        QCOMPARE(PdfTools::infoField(jobs.first(), u"Title"_s),
                 u"Kelvo Pictarium - Jahreskalender"_s);
        QCOMPARE(m_pageLines, QList<int>{5});
        QCOMPARE(m_form->WaitForm()->PageLine(), u"Drucke Blatt 5"_s);
        QVERIFY(!m_form->WaitForm()->isVisible());
        // cups-pdf wrote the page; its text is read from the job CUPS kept, because cups-pdf
        // re-encodes the fonts.
        QCOMPARE(written.size(), 1);
        QCOMPARE(PdfTools::pages(written.first()), 1);
        // Named in the program's language (German), not the desktop's (C, English names).
        QVERIFY(PdfTools::text(jobs.first()).contains(u"Mai 2027"_s));
    }

    // A calendar without a title prints under "(ohne Namen)"; landscape chosen in the
    // dialog prints landscape although the printer was set to portrait.
    void untitledLandscape()
    {
        openForm(2, QString(), QDate(2027, 1, 1));
        const QStringList jobs = print({true, true, false});
        QCOMPARE(jobs.size(), 1);
        QCOMPARE(PdfTools::infoField(jobs.first(), u"Title"_s),
                 u"Kelvo Pictarium - (ohne Namen)"_s);
        QVERIFY(PdfTools::landscape(jobs.first()));
    }

    // The front page is a job of its own, printed first, in the orientation the print
    // dialog chose like the pages after it.
    void frontPageFirst_data()
    {
        QTest::addColumn<bool>("landscape");
        QTest::newRow("portrait") << false;
        QTest::newRow("landscape") << true;
    }
    void frontPageFirst()
    {
        QFETCH(bool, landscape);
        openForm(3, u"Mit Deckblatt"_s, QDate(2027, 10, 1));
        const QStringList jobs = print({landscape, false, true});
        QCOMPARE(jobs.size(), 2);
        QCOMPARE(PdfTools::infoField(jobs.at(0), u"Title"_s), u"Kelvo Pictarium - Deckblatt"_s);
        QCOMPARE(PdfTools::pages(jobs.at(0)), 1);
        QCOMPARE(PdfTools::landscape(jobs.at(0)), landscape);
        QCOMPARE(PdfTools::landscape(jobs.at(1)), landscape);
        QCOMPARE(PdfTools::infoField(jobs.at(1), u"Title"_s), u"Kelvo Pictarium - Mit Deckblatt"_s);
        QCOMPARE(PdfTools::pages(jobs.at(1)), 3);
    }

    // "Abbrechen" while page 3 of 12 is drawn ends the job after that page.
    void stopDuringPage3()
    {
        openForm(12, u"Abgebrochen"_s, QDate(2027, 1, 1));
        connect(m_form->PrintController(), &TPrintController::printPageStarted, this,
                [this](int page) {
                    if (page == 3)
                        m_form->WaitForm()->findChild<QPushButton *>(u"BtnAbort"_s)->click();
                });
        const QStringList jobs = print({false, false, false});
        QCOMPARE(jobs.size(), 1);
        QCOMPARE(PdfTools::pages(jobs.first()), 3);
        QCOMPARE(m_pageLines, (QList<int>{1, 2, 3}));
    }

    // The printed pages carry the same texts as the command-line export of the project.
    void sameTextsAsExport()
    {
        openForm(3, u"Vergleich"_s, QDate(2027, 10, 1));
        QStringList written;
        const QStringList jobs = print({false, false, false}, &written);
        QCOMPARE(jobs.size(), 1);
        QCOMPARE(written.size(), 1);
        const QString exported = m_work.filePath(u"export.pdf"_s);
        QProcess program;
        program.start(QStringLiteral(KVP_PROGRAM), {u"--export-pdf"_s, exported, u"--dpi"_s,
                                                    u"1200"_s, m_work.filePath(u"druck.alx"_s)});
        QVERIFY(program.waitForFinished(120000));
        QCOMPARE(program.exitCode(), 0);
        QCOMPARE(PdfTools::pages(written.first()), 3);
        QCOMPARE(words(PdfTools::text(jobs.first())), words(PdfTools::text(exported)));
    }

    // A printer that cannot take the job (here one that writes into a folder that does
    // not exist): a message, the wait window closed, and the window usable again.
    void failingPrinter()
    {
        openForm(2, u"Kein Drucker"_s, QDate(2027, 11, 1));
        QPrinter *printer = m_form->ProgramPrinter()->Printer();
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(m_work.filePath(u"fehlt/druck.pdf"_s));
        answerPrintForm({});
        m_form->PrintController()->printCalendar();
        QCOMPARE(m_dialogs.told.size(), 1);
        QVERIFY(m_dialogs.told.first().contains(u"nicht angenommen"_s));
        QVERIFY(!m_form->WaitForm()->isVisible());
        QVERIFY(m_form->isEnabled());
        m_dialogs.told.clear();
    }

    // A picture that went missing is printed as its empty band and named afterwards.
    void missingPicture()
    {
        const QString gone = m_work.filePath(u"verschwunden.jpg"_s);
        QVERIFY(QFile::copy(m_pictures.at(0), gone));
        openForm({gone, m_pictures.at(1)}, u"Lücke"_s, QDate(2027, 11, 1));
        QVERIFY(QFile::remove(gone));
        const QStringList jobs = print({});
        QCOMPARE(jobs.size(), 1);
        QCOMPARE(PdfTools::pages(jobs.first()), 2);
        QCOMPARE(m_dialogs.told.size(), 1);
        QVERIFY(m_dialogs.told.first().contains(u"verschwunden.jpg"_s));
        m_dialogs.told.clear();
    }

    // The print dialog shows the printer the job goes to and offers the system's others:
    // a job sent to the second queue chosen there lands in that queue's folder, not in the
    // default's, and the choice is remembered.
    void printerChosenInTheDialog()
    {
        const QString problem = CupsQueue::EnsureSecond();
        if (!problem.isEmpty())
            QSKIP(qPrintable(problem));
        openForm(1, u"Anderer Drucker"_s, QDate(2027, 12, 1));
        const CupsQueue::Snapshot defaultBefore = CupsQueue::WrittenPdfs();
        const CupsQueue::Snapshot secondBefore =
            CupsQueue::Files(CupsQueue::SecondFolder, u"*.pdf"_s);
        QString shownFirst;
        m_dialogs.run = [&](QDialog *dialog) {
            auto *form = qobject_cast<TPrintForm *>(dialog);
            if (!form)
                return int(QDialog::Rejected);
            QComboBox *choice = form->PrinterChoice();
            shownFirst = choice->currentText();
            const int second = choice->findText(CupsQueue::SecondName);
            if (second < 0)
                return int(QDialog::Rejected);
            choice->setCurrentIndex(second);
            emit choice->activated(second);
            return int(QDialog::Accepted);
        };
        m_form->PrintController()->printCalendar();
        QCOMPARE(shownFirst, CupsQueue::Name);
        QCOMPARE(m_form->ProgramPrinter()->PrinterName(), CupsQueue::SecondName);
        QVERIFY(CupsQueue::WaitUntilIdle(60000, CupsQueue::SecondName));
        QTRY_COMPARE_WITH_TIMEOUT(
            CupsQueue::Added(secondBefore, CupsQueue::Files(CupsQueue::SecondFolder, u"*.pdf"_s))
                .size(),
            1, 20000);
        QCOMPARE(CupsQueue::Added(defaultBefore, CupsQueue::WrittenPdfs()), QStringList());
        QCOMPARE(SavedPrinterName(), CupsQueue::SecondName);
        QVERIFY(m_form->ProgramPrinter()->SelectPrinter(CupsQueue::Name));
        SavePrinterName(QString());
    }

    // "Als PDF speichern...": the print dialog's choices, a file, the same pages.
    void savePdf()
    {
        m_form = std::make_unique<TMainForm>(m_dialogs);
        TAlbum album;
        album.Name = u"Als PDF"_s;
        album.Images = m_pictures.mid(0, 4);
        album.StartDate = QDateTime(QDate(2027, 9, 1), QTime(0, 0));
        album.FileName = m_work.filePath(u"pdf.alx"_s);
        album.Modified = true;
        QVERIFY(album.SaveToFile(QLocale::c()).ok);
        QVERIFY(m_form->OpenProject(album.FileName));
        m_form->show();
        m_form->ProgramPrinter()->SetMinimumDpi(1);
        const QString pdf = m_work.filePath(u"kalender.pdf"_s);
        m_dialogs.fileNames = {pdf};
        answerPrintForm({true, false, true});
        // Folders that are gone are not proposed; the PDF's folder is, next time.
        LastDir = m_work.filePath(u"gone"_s);
        LastPdfDir = m_work.filePath(u"gone too"_s);
        m_dialogs.proposed.clear();
        // The dialog speaks of saving, not of printing: no printer to choose.
        QStringList shown;
        const auto choose = m_dialogs.run;
        m_dialogs.run = [&](QDialog *dialog) {
            if (qobject_cast<TPrintForm *>(dialog)) {
                dialog->show();
                shown << dialog->windowTitle()
                      << dialog->findChild<QPushButton *>(u"BtnPrint"_s)->text()
                      << (dialog->findChild<QWidget *>(u"GBPrinter"_s)->isVisible()
                              ? u"printers"_s
                              : u"no printers"_s);
                dialog->hide();
            }
            return choose(dialog);
        };
        QStringList waitLines;
        connect(m_form->PrintController(), &TPrintController::printPageStarted, this, [&] {
            waitLines << m_form->WaitForm()->findChild<QLabel *>(u"Label1"_s)->text()
                      << m_form->WaitForm()->PageLine();
        });
        m_form->PrintController()->saveCalendarAsPdf();
        QCOMPARE(shown, QStringList({u"Als PDF speichern"_s, u"&Speichern"_s, u"no printers"_s}));
        QVERIFY(waitLines.size() >= 2);
        QCOMPARE(waitLines.at(0), u"Das PDF wird geschrieben."_s);
        QCOMPARE(waitLines.at(1), u"Schreibe Seite 1"_s);
        QCOMPARE(m_dialogs.proposed.size(), 1);
        QVERIFY(QFileInfo(m_dialogs.proposed.first()).dir().exists());
        QCOMPARE(LastPdfDir, IncludeBackslash(m_work.path()));
        QCOMPARE(PdfTools::pages(pdf), 5); // the front page and September to December
        QVERIFY(PdfTools::landscape(pdf));
        QCOMPARE(PdfTools::infoField(pdf, u"Title"_s), u"Kelvo Pictarium - Als PDF"_s);
        QVERIFY(PdfTools::text(pdf).contains(u"Dezember 2027"_s));
    }

    // A calendar from October to December with four motives: the fourth has no page. The
    // grid marks it, and saving the whole calendar names it first; No writes nothing, Yes
    // writes the period's three pages.
    void motivesWithoutPageAreNamed()
    {
        TMainForm &form = openForm(4, u"Herbst"_s, QDate(2027, 10, 1));
        TThumbListView *grid = form.MotivesPage()->AlbView();
        QCOMPARE(grid->NoteOfEntry(2), QString());
        QCOMPARE(grid->NoteOfEntry(3), u"ohne Seite"_s);
        const QString pdf = m_work.filePath(u"herbst.pdf"_s);
        QFile::remove(pdf);
        for (const auto answer : {QMessageBox::No, QMessageBox::Yes}) {
            answerPrintForm({false, false, false});
            m_dialogs.answers = {answer};
            m_dialogs.asked.clear();
            m_dialogs.fileNames = {pdf};
            form.PrintController()->saveCalendarAsPdf();
            QCOMPARE(m_dialogs.asked.size(), 1);
            QVERIFY2(
                m_dialogs.asked.first().contains(u"4. "_s + QFileInfo(m_pictures.at(3)).fileName()),
                qPrintable(m_dialogs.asked.first()));
            QCOMPARE(QFile::exists(pdf), answer == QMessageBox::Yes);
        }
        QCOMPARE(PdfTools::pages(pdf), 3);
    }

    // Pictures that will print blurred on the printer's paper are marked in the motives'
    // grid and named before printing; the user goes on or stops. 1600 x 1200 pixels over
    // 90 % of A3's width are 152 dpi; on A4 215 dpi, enough.
    void blurredPictures()
    {
        const QString large = m_work.filePath(u"gross.jpg"_s);
        QVERIFY(PictureFactory::writeQt(PictureFactory::gradient(1600, 1200), large, "jpeg"));
        TMainForm &form = openForm({large, m_pictures.at(0)}, u"Unscharf"_s, QDate(2027, 1, 1));
        form.ProgramPrinter()->SetMinimumDpi(200);
        QPrinter *printer = form.ProgramPrinter()->Printer();
        printer->setPageSize(QPageSize(QPageSize::A4));
        form.ProgramPrinter()->PaperChanged();
        TThumbListView *grid = form.MotivesPage()->AlbView();
        QVERIFY(grid->WarningOfEntry);
        QCOMPARE(grid->WarningOfEntry(0), QString());
        // The small picture is printed at its natural size, 96 pixels an inch.
        QVERIFY2(grid->WarningOfEntry(1).startsWith(u"96 dpi auf A4"_s),
                 qPrintable(grid->WarningOfEntry(1)));
        printer->setPageSize(QPageSize(QPageSize::A3));
        form.ProgramPrinter()->PaperChanged();
        QVERIFY2(grid->WarningOfEntry(0).contains(u"dpi auf A3 (Drucker) — wird unscharf"_s),
                 qPrintable(grid->WarningOfEntry(0)));
        // The printer's printable width is a little less than the sheet's.
        const int dpi = grid->WarningOfEntry(0).section(u' ', 0, 0).toInt();
        QVERIFY2(dpi >= 152 && dpi < 160, qPrintable(grid->WarningOfEntry(0)));
        // A print shop's large sheet shown in the previews does not change what the grid
        // says of the printer's paper.
        form.ProgramPrinter()->SetPrintShopSheet(TSheetFormat{QSizeF(300, 300), 3, false, 0},
                                                 u"300 × 300 mm"_s);
        QCOMPARE(grid->WarningOfEntry(0).section(u' ', 0, 0).toInt(), dpi);
        QVERIFY(grid->WarningOfEntry(0).contains(u"A3 (Drucker)"_s));
        form.ProgramPrinter()->SetPrintShopSheet(std::nullopt, QString());

        // Before printing: both are named; stopping prints nothing.
        m_dialogs.answers = {QMessageBox::No};
        QCOMPARE(print({}), QStringList());
        QCOMPARE(m_dialogs.asked.size(), 1);
        QVERIFY(m_dialogs.asked.first().contains(u"1. gross.jpg: 15"_s));
        QVERIFY(m_dialogs.asked.first().contains(u"2. bild00.jpg: "_s));
        // Going on prints.
        m_dialogs.answers = {QMessageBox::Yes};
        QCOMPARE(print({}).size(), 1);
        QCOMPARE(m_dialogs.unexpected, 0);
        printer->setPageSize(QPageSize(QPageSize::A4));
    }

    // "Für Druckerei speichern...": the dialog's choices make the sheet, the boxes and the
    // marks; they are kept for the next time, and the previews show the sheet when asked.
    void saveForPrintShop()
    {
        m_form = std::make_unique<TMainForm>(m_dialogs);
        TAlbum album;
        album.Name = u"Druckerei"_s;
        album.Images = m_pictures.mid(0, 2);
        album.StartDate = QDateTime(QDate(2027, 11, 1), QTime(0, 0));
        album.FileName = m_work.filePath(u"druckerei.alx"_s);
        album.Modified = true;
        QVERIFY(album.SaveToFile(QLocale::c()).ok);
        QVERIFY(m_form->OpenProject(album.FileName));
        m_form->show();
        const QString pdf = m_work.filePath(u"druckerei.pdf"_s);
        m_dialogs.fileNames = {pdf};
        int shown = 0;
        m_dialogs.run = [&shown](QDialog *dialog) {
            ++shown;
            auto *form = qobject_cast<TPrintShopForm *>(dialog);
            if (!form)
                return int(QDialog::Rejected);
            auto *paper = form->findChild<QComboBox *>(u"CBPaper"_s);
            paper->setCurrentIndex(paper->count() - 1); // a size of its own
            // First a square too small to be made: the dialog comes again.
            form->findChild<QDoubleSpinBox *>(u"SEPaperWidth"_s)->setValue(shown == 1 ? 50 : 300);
            form->findChild<QDoubleSpinBox *>(u"SEPaperHeight"_s)->setValue(300);
            form->findChild<QDoubleSpinBox *>(u"SEBinding"_s)->setValue(shown == 1 ? 260 : 10);
            form->findChild<QDoubleSpinBox *>(u"SEBleed"_s)->setValue(2);
            form->findChild<QCheckBox *>(u"ChkCropMarks"_s)->setChecked(false);
            form->findChild<QCheckBox *>(u"ChkPdfX"_s)->setChecked(false);
            form->findChild<QCheckBox *>(u"ChkShowSheet"_s)->setChecked(true);
            return int(QDialog::Accepted);
        };
        m_dialogs.answers = {QMessageBox::Yes}; // the small pictures print blurred: go on
        QStringList lines;
        connect(m_form->PrintController(), &TPrintController::statusText, this,
                [&lines](const QString &line) { lines << line; });
        m_form->PrintController()->saveForPrintShop();
        QCOMPARE(shown, 2);
        // The wait window names the pages, then the work on the file after them.
        QVERIFY2(lines.contains(u"Schreibe Seite 2"_s) &&
                     lines.indexOf(u"Das PDF für die Druckerei wird fertiggestellt..."_s) >
                         lines.indexOf(u"Schreibe Seite 2"_s),
                 qPrintable(lines.join(u" | "_s)));
        QCOMPARE(m_dialogs.told.size(), 1);
        QVERIFY2(m_dialogs.told.first().contains(u"Bindung"_s), qPrintable(m_dialogs.told.first()));
        m_dialogs.told.clear();
        QCOMPARE(PdfTools::pages(pdf), 2);
        const PdfFacts::TPdfFacts facts = PdfFacts::Read(pdf);
        QVERIFY2(facts.error.isEmpty(), qPrintable(facts.error));
        const double pt = 72 / 25.4;
        for (const PdfFacts::TPageBoxes &page : facts.pages) {
            QVERIFY(std::abs(page.trim.width() - 300 * pt) < 0.02);
            QVERIFY(std::abs(page.bleed.width() - 304 * pt) < 0.02);
            QVERIFY(std::abs(page.media.height() - 304 * pt) < 0.02);
        }
        // Kept for the next time; the previews show the print shop's page.
        const TPrintShopSettings kept = LoadPrintShopSettings();
        QCOMPARE(kept.paper, u"300x300mm"_s);
        QCOMPARE(kept.binding, 10.0);
        QVERIFY(kept.showSheet);
        const TPaperInfo paper = m_form->ProgramPrinter()->Paper();
        QVERIFY(paper.sheet.has_value());
        QCOMPARE(paper.paperName, u"300 × 300 mm"_s);
        // The page below the binding, 300 x 290 mm, at 300 dpi.
        QCOMPARE(paper.size, QSize(3543, 3425));
        m_form->PrintController()->applyPrintShopSettings(TPrintShopSettings());
        QVERIFY(!m_form->ProgramPrinter()->Paper().sheet.has_value());
        SavePrintShopSettings(TPrintShopSettings());
    }
};

QTEST_MAIN(TestPrinting)
#include "tst_printing.moc"
