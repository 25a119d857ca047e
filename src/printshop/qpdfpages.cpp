/*
 * Holds the QPDF work on whole documents: giving pages their boxes, and writing a document to
 * disk. Boxes are computed from the page's own top-left corner, after its size has been compared
 * with the sheet. For writing, QPDF's output runs through a buffering pipeline into a safe file
 * stream, which is committed once the writer has finished. Problems with sizes or files are
 * returned, while QPDF's exceptions pass through to the caller, who words them with QpdfFailure.
 */
#include "printshop/qpdfpages.h"

#include "i18n/babylon.h"

#include <qpdf/Buffer.hh>
#include <qpdf/Pipeline.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <cmath>
#include <string>

using namespace Qt::StringLiterals;

namespace {

// Four decimals: a hundredth of a point is far finer than any press, and the boxes read
// back exactly as asked.
QPDFObjectHandle boxArray(const TPdfBox &box)
{
    // A PDF rectangle lists its lower-left corner first, then the upper-right one.
    return QPDFObjectHandle::newArray(std::vector<QPDFObjectHandle>{
        QPDFObjectHandle::newReal(box.left, 4), QPDFObjectHandle::newReal(box.bottom, 4),
        QPDFObjectHandle::newReal(box.right, 4), QPDFObjectHandle::newReal(box.top, 4)});
}

QString pointsText(double width, double height)
{
    return QString::number(width, 'f', 2) + u" x "_s + QString::number(height, 'f', 2) + u" pt"_s;
}

// QPDF's writer hands over the document in many small pieces: they go to the file in
// pieces of a megabyte.
class TFilePipeline : public Pipeline {
public:
    // The null successor makes this the last link of the chain. The file is held by reference and
    // must outlive the pipeline.
    explicit TFilePipeline(QIODevice &file) : Pipeline("file", nullptr), m_file(file)
    {
        m_pending.reserve(pieceSize);
    }

    void write(const unsigned char *data, size_t length) override
    {
        // Flushing before the new data is placed keeps the bytes in order. With 1,000,000 bytes
        // waiting, 60,000 more would exceed 1,048,576, so the waiting ones go out first.
        if (m_pending.size() + length > pieceSize)
            finish();
        // The buffer is empty by now: a piece this large has either flushed it or found it empty.
        // It goes straight to the file.
        if (length >= pieceSize)
            m_file.write(reinterpret_cast<const char *>(data), qint64(length));
        else
            m_pending.append(reinterpret_cast<const char *>(data), length);
    }

    // Called by write() when the buffer is full and by QPDF's writer at the end, without which the
    // last part would stay in memory. Clearing makes a repeated call harmless.
    void finish() override
    {
        if (!m_pending.empty())
            m_file.write(m_pending.data(), qint64(m_pending.size()));
        m_pending.clear();
    }

private:
    static constexpr size_t pieceSize = 1024 * 1024;
    QIODevice &m_file;
    std::string m_pending;
};

} // namespace

QString PlaceBoxesOnPages(QPDF &pdf, const TSheetBoxes &boxes, double slackPoints)
{
    const double sheetWidth = MillimetresToPoints(boxes.media.width());
    const double sheetHeight = MillimetresToPoints(boxes.media.height());
    for (QPDFPageObjectHelper &page : QPDFPageDocumentHelper(pdf).getAllPages()) {
        // The MediaBox may be inherited from a parent node of the page tree, which getAttribute
        // follows. Something that is not a rectangle reads as zeros and fails the size test below.
        const QPDFObjectHandle::Rectangle drawn =
            page.getAttribute("/MediaBox", true).getArrayAsRectangle();
        // A rectangle may name its corners in either order, hence the minimum, maximum and
        // absolute values.
        const double left = std::min(drawn.llx, drawn.urx);
        const double top = std::max(drawn.lly, drawn.ury);
        const double width = std::abs(drawn.urx - drawn.llx);
        const double height = std::abs(drawn.ury - drawn.lly);
        // Returns at the first page that does not fit. Pages before it have their new boxes
        // already, so the document must not be used after a problem.
        if (std::abs(width - sheetWidth) > slackPoints ||
            std::abs(height - sheetHeight) > slackPoints)
            return FormatMessage(
                Translate(u"PrintShopPageSize"_s,
                          u"Die Seiten sind %s groß, der Bogen soll aber %s groß sein."_s),
                {pointsText(width, height), pointsText(sheetWidth, sheetHeight)});
        // For a sheet of 216 x 303 mm on a page [0 0 612 859] the MediaBox becomes [0 0.1024
        // 612.2835 859]: the top edge stays and the bottom edge takes up the difference.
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

TWriteResult WritePdfFile(QPDF &pdf, const QString &file, const char *version)
{
    TSafeFileStream output(file);
    if (!output.open(QIODevice::WriteOnly))
        return output.failure();
    // The writer keeps a pointer to the pipeline and the pipeline a reference to the stream, so
    // both must live until write() returns.
    TFilePipeline pipeline(output);
    QPDFWriter writer(pdf);
    writer.setOutputPipeline(&pipeline);
    if (version)
        writer.forcePDFVersion(version);
    writer.setDecodeLevel(qpdf_dl_none);
    // Object streams need PDF 1.5; a PDF/X-3 file is PDF 1.3.
    writer.setObjectStreamMode(qpdf_o_disable);
    writer.write();
    // An exception from write() leaves the function before this point, so an incomplete document
    // is not committed.
    return output.commit();
}

void QuietQpdf(QPDF &pdf)
{
    pdf.setSuppressWarnings(true);
}

QString QpdfFailure(const std::exception &failure)
{
    // The text may quote a file name, which JoinPdfXParts passed to QPDF in the local encoding, so
    // it is decoded the same way.
    return FormatMessage(
        Translate(u"PrintShopPdfUnreadable"_s, u"Das PDF kann nicht bearbeitet werden (%s)."_s),
        {QString::fromLocal8Bit(failure.what())});
}
