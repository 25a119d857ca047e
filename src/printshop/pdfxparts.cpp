/*
 * Opens a list of PDF/X files with QPDF and joins them into one document in memory. A part is
 * checked as soon as it is opened, and no page moves before the whole list has passed. The first
 * part then takes in the pages of the others, gets its boxes and title and is turned into bytes.
 * Problems come back as text in the result, exceptions included.
 */
#include "printshop/pdfxparts.h"

#include "i18n/babylon.h"
#include "printshop/qpdfpages.h"

#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>

#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Ghostscript writes box coordinates with two decimals.
constexpr double ghostscriptRoundingPoints = 0.05;

// A key that is absent reads as a null object, so the type tests also cover files without it. Of
// the output intents just the first is looked at.
bool madePdfX(QPDF &part)
{
    QPDFObjectHandle info = part.getTrailer().getKey("/Info");
    if (!info.isDictionary() || !info.getKey("/GTS_PDFXVersion").isString())
        return false;
    QPDFObjectHandle intents = part.getRoot().getKey("/OutputIntents");
    if (!intents.isArray() || intents.getArrayNItems() < 1)
        return false;
    QPDFObjectHandle intent = intents.getArrayItem(0);
    return intent.isDictionary() && intent.getKey("/S").isNameAndEquals("/GTS_PDFX") &&
           intent.getKey("/DestOutputProfile").isStream();
}

// Relies on madePdfX having found /Info to be a dictionary. The handle refers to the document's
// own object, so the keys change in place.
void nameDocument(QPDF &pdf, const QString &title)
{
    QPDFObjectHandle info = pdf.getTrailer().getKey("/Info");
    info.replaceKey("/Title", QPDFObjectHandle::newUnicodeString(title.toStdString()));
    info.replaceKey("/Trapped", QPDFObjectHandle::newName("/False"));
}

TPdfBytes notPdfX()
{
    TPdfBytes result;
    result.error =
        Translate(u"PrintShopNotPdfX"_s, u"Ghostscript hat keine PDF/X-Datei erzeugt."_s);
    return result;
}

} // namespace

TPdfBytes JoinPdfXParts(const QStringList &partFiles, const TSheetBoxes &boxes,
                        const QString &title)
{
    TPdfBytes result;
    try {
        // The pages of the later parts are copied from their documents when the whole is
        // written: those must live until then.
        std::vector<std::unique_ptr<QPDF>> parts;
        for (const QString &file : partFiles) {
            parts.push_back(std::make_unique<QPDF>());
            QuietQpdf(*parts.back());
            parts.back()->processFile(file.toLocal8Bit().constData());
            if (!madePdfX(*parts.back()))
                return notPdfX();
        }
        // An empty list would leave front() below without an element.
        if (parts.empty())
            return notPdfX();
        QPDF &whole = *parts.front();
        QPDFPageDocumentHelper wholePages(whole);
        for (std::size_t k = 1; k < parts.size(); ++k) {
            // The second argument false appends at the end: parts of 3 and 2 pages give 1 to 3,
            // then 4 and 5.
            for (QPDFPageObjectHelper &page : QPDFPageDocumentHelper(*parts[k]).getAllPages())
                wholePages.addPage(page, false);
        }
        // Two decimals put an edge up to 0.005 off and a width up to 0.01, well within 0.05.
        result.error = PlaceBoxesOnPages(whole, boxes, ghostscriptRoundingPoints);
        if (!result.error.isEmpty())
            return result;
        nameDocument(whole, title);
        result.pages = int(wholePages.getAllPages().size());
        result.bytes = PdfBytes(whole);
    } catch (const std::exception &failure) {
        // Replaces the whole result, so a page count set before PdfBytes threw does not survive.
        result = TPdfBytes{{}, 0, QpdfFailure(failure)};
    }
    return result;
}
