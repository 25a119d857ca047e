#include "printshop/pageboxes.h"

#include "printshop/qpdfpages.h"

#include <qpdf/QPDFPageDocumentHelper.hh>

namespace {

// Qt writes page sizes in whole points: its page is up to half a point off the sheet.
constexpr double qtRoundingPoints = 1.0;

} // namespace

TPdfBytes SetPageBoxes(const QByteArray &pdf, const TSheetBoxes &boxes)
{
    TPdfBytes result;
    try {
        QPDF document;
        QuietQpdf(document);
        document.processMemoryFile("Qt PDF", pdf.constData(), size_t(pdf.size()));
        result.error = PlaceBoxesOnPages(document, boxes, qtRoundingPoints);
        if (!result.error.isEmpty())
            return result;
        result.pages = int(QPDFPageDocumentHelper(document).getAllPages().size());
        result.bytes = PdfBytes(document);
    } catch (const std::exception &failure) {
        result = TPdfBytes{{}, 0, QpdfFailure(failure)};
    }
    return result;
}
