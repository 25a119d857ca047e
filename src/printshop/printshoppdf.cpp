/*
 * Turns a PDF held in memory into a file for the print shop. WritePrintShopPdf checks the boxes,
 * parses the PDF, sets the page boxes, has makePdfX convert the document if PDF/X is asked for,
 * and writes the file last. The steps change one shared QPDF object in place, so after a failure
 * it may be half converted; each failure therefore returns before the write.
 */
#include "printshop/printshoppdf.h"

#include "common/safewrite.h"
#include "i18n/babylon.h"
#include "printshop/cmykcolours.h"
#include "printshop/cmykpicturequeue.h"
#include "printshop/cmykpictures.h"
#include "printshop/pdfxdocument.h"
#include "printshop/pdfxpages.h"
#include "printshop/qpdfpages.h"

#include <qpdf/QPDFPageDocumentHelper.hh>

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace {

// Qt writes page sizes in whole points: its page is up to half a point off the sheet.
constexpr double qtRoundingPoints = 1.0;

TPrintShopResult failure(const QString &error)
{
    return TPrintShopResult{false, error};
}

TPrintShopResult writeResult(const QString &file, const TWriteResult &written)
{
    if (!written.ok)
        return failure(
            FormatMessage(Translate(u"PrintShopWriteFailed"_s,
                                    u"Die Datei %s kann nicht geschrieben werden (%s)."_s),
                          {QDir::toNativeSeparators(file), written.error}));
    return TPrintShopResult{true, {}};
}

// The pages and the document converted to PDF/X-3 in the profile's CMYK; empty when done,
// else why not.
QString makePdfX(QPDF &pdf, const TPrintShopOptions &options, const QString &file,
                 TCmykPictureQueue *pictures)
{
    const QString profile =
        options.cmykProfile.isEmpty() ? DefaultCmykProfile() : options.cmykProfile;
    if (profile.isEmpty())
        return Translate(u"PrintShopNoProfile"_s,
                         u"Für PDF/X ist ein CMYK-Farbprofil nötig; bitte eines wählen."_s);
    if (const QString problem = CmykProfileProblem(profile); !problem.isEmpty())
        return problem;
    const QByteArray icc = ReadCmykProfile(profile);
    // A given queue lends its own colours, so pictures and page drawing are converted alike. They
    // must belong to the profile chosen above, because that one is embedded as the output intent.
    const std::shared_ptr<const TCmykColours> colours =
        pictures ? pictures->colours() : std::make_shared<const TCmykColours>(profile);
    // The profile is opened again after the check above and may have changed or gone in between.
    if (icc.isEmpty() || !colours->ok())
        return FormatMessage(Translate(u"CmykProfileUnreadable"_s,
                                       u"Das Farbprofil %s kann nicht gelesen werden."_s),
                             {QDir::toNativeSeparators(profile)});
    if (const QString problem = ConvertPicturesToCmyk(pdf, *colours, pictures); !problem.isEmpty())
        return problem;
    if (const QString problem = ConvertPagesToPdfX(pdf, *colours); !problem.isEmpty())
        return problem;
    // Only the last suffix is dropped: "Kalender.2025.pdf" gives the title "Kalender.2025".
    const QString title =
        options.title.isEmpty() ? QFileInfo(file).completeBaseName() : options.title;
    MakeDocumentPdfX(pdf, icc, OutputConditionOf(profile), title);
    return {};
}

} // namespace

TPrintShopResult WritePrintShopPdf(const QByteArray &qtPdf, const TSheetBoxes &boxes,
                                   const TPrintShopOptions &options, const QString &file,
                                   TCmykPictureQueue *pictures)
{
    if (const QString problem = SheetBoxesProblem(boxes); !problem.isEmpty())
        return failure(problem);
    try {
        QPDF pdf;
        QuietQpdf(pdf);
        // QPDF reads from this buffer without copying it, so qtPdf must stay unchanged until the
        // document is written.
        pdf.processMemoryFile("Qt PDF", qtPdf.constData(), size_t(qtPdf.size()));
        // The slack takes up Qt's rounding: a sheet 210 mm wide has 595.28 points, Qt's page 595,
        // and the difference of 0.28 is within 1.0.
        if (const QString problem = PlaceBoxesOnPages(pdf, boxes, qtRoundingPoints);
            !problem.isEmpty())
            return failure(problem);
        if (options.pdfx) {
            if (QPDFPageDocumentHelper(pdf).getAllPages().empty())
                return failure(Translate(u"PrintShopNoPages"_s, u"Das PDF hat keine Seiten."_s));
            if (const QString problem = makePdfX(pdf, options, file, pictures); !problem.isEmpty())
                return failure(problem);
        }
        return writeResult(file, WritePdfFile(pdf, file, options.pdfx ? PdfXVersion : nullptr));
    } catch (const std::exception &error) {
        // QPDF's errors from parsing, converting and writing end here as a message, so callers
        // need not catch them.
        return failure(QpdfFailure(error));
    }
}
