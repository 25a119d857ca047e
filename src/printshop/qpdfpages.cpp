#include "printshop/qpdfpages.h"

#include "i18n/babylon.h"

#include <qpdf/Buffer.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// Four decimals: a hundredth of a point is far finer than any press, and the boxes read
// back exactly as asked.
QPDFObjectHandle boxArray(const TPdfBox &box)
{
    return QPDFObjectHandle::newArray(std::vector<QPDFObjectHandle>{
        QPDFObjectHandle::newReal(box.left, 4), QPDFObjectHandle::newReal(box.bottom, 4),
        QPDFObjectHandle::newReal(box.right, 4), QPDFObjectHandle::newReal(box.top, 4)});
}

QString pointsText(double width, double height)
{
    return QString::number(width, 'f', 2) + u" x "_s + QString::number(height, 'f', 2) + u" pt"_s;
}

} // namespace

QString PlaceBoxesOnPages(QPDF &pdf, const TSheetBoxes &boxes, double slackPoints)
{
    const double sheetWidth = MillimetresToPoints(boxes.media.width());
    const double sheetHeight = MillimetresToPoints(boxes.media.height());
    for (QPDFPageObjectHelper &page : QPDFPageDocumentHelper(pdf).getAllPages()) {
        const QPDFObjectHandle::Rectangle drawn =
            page.getAttribute("/MediaBox", true).getArrayAsRectangle();
        const double left = std::min(drawn.llx, drawn.urx);
        const double top = std::max(drawn.lly, drawn.ury);
        const double width = std::abs(drawn.urx - drawn.llx);
        const double height = std::abs(drawn.ury - drawn.lly);
        if (std::abs(width - sheetWidth) > slackPoints ||
            std::abs(height - sheetHeight) > slackPoints)
            return FormatMessage(
                Translate(u"PrintShopPageSize"_s,
                          u"Die Seiten sind %s groß, der Bogen soll aber %s groß sein."_s),
                {pointsText(width, height), pointsText(sheetWidth, sheetHeight)});
        const TPdfPageBoxes placed = PlaceSheetBoxes(boxes, left, top);
        QPDFObjectHandle dictionary = page.getObjectHandle();
        dictionary.replaceKey("/MediaBox", boxArray(placed.media));
        dictionary.replaceKey("/BleedBox", boxArray(placed.bleed));
        dictionary.replaceKey("/TrimBox", boxArray(placed.trim));
        dictionary.removeKey("/CropBox");
        dictionary.removeKey("/ArtBox");
    }
    return {};
}

QByteArray PdfBytes(QPDF &pdf)
{
    QPDFWriter writer(pdf);
    writer.setOutputMemory();
    writer.setDecodeLevel(qpdf_dl_none);
    // Object streams need PDF 1.5; a PDF/X-3 file is PDF 1.3.
    writer.setObjectStreamMode(qpdf_o_disable);
    writer.write();
    const std::shared_ptr<Buffer> buffer = writer.getBufferSharedPointer();
    return QByteArray(reinterpret_cast<const char *>(buffer->getBuffer()),
                      qsizetype(buffer->getSize()));
}

void QuietQpdf(QPDF &pdf)
{
    pdf.setSuppressWarnings(true);
}

QString QpdfFailure(const std::exception &failure)
{
    return FormatMessage(
        Translate(u"PrintShopPdfUnreadable"_s, u"Das PDF kann nicht bearbeitet werden (%s)."_s),
        {QString::fromLocal8Bit(failure.what())});
}
