#include "printshop/pdfxdocument.h"

#include "printshop/cmykprofile.h"

#include <qpdf/QPDFObjectHandle.hh>

#include <QDateTime>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace {

QPDFObjectHandle text(const QString &value)
{
    return QPDFObjectHandle::newUnicodeString(value.toStdString());
}

// A PDF date (D:YYYYMMDDHHmmSSZ) of now.
std::string now()
{
    return "D:" + QDateTime::currentDateTimeUtc().toString(u"yyyyMMddHHmmss"_s).toStdString() + "Z";
}

QPDFObjectHandle outputIntent(QPDF &pdf, const QByteArray &profile,
                              const TOutputCondition &condition)
{
    QPDFObjectHandle icc = QPDFObjectHandle::newStream(&pdf, profile.toStdString());
    icc.getDict().replaceKey("/N", QPDFObjectHandle::newInteger(4));
    QPDFObjectHandle intent = QPDFObjectHandle::newDictionary();
    intent.replaceKey("/Type", QPDFObjectHandle::newName("/OutputIntent"));
    intent.replaceKey("/S", QPDFObjectHandle::newName("/GTS_PDFX"));
    intent.replaceKey("/OutputConditionIdentifier", text(condition.identifier));
    intent.replaceKey("/OutputCondition", text(condition.condition));
    if (!condition.registry.isEmpty())
        intent.replaceKey("/RegistryName", text(condition.registry));
    intent.replaceKey("/Info", text(condition.info));
    intent.replaceKey("/DestOutputProfile", icc);
    return pdf.makeIndirectObject(intent);
}

} // namespace

TOutputCondition OutputConditionOf(const QString &profile)
{
    const QString description = CmykProfileDescription(profile);
    const QString color = u"http://www.color.org"_s;
    struct Registered {
        const char *mark;
        const char *identifier;
        const char *condition;
    };
    static const Registered registered[] = {
        {"FOGRA39", "FOGRA39", "Offset commercial print, coated paper (ISO 12647-2:2004)"},
        {"FOGRA51", "FOGRA51", "Offset commercial print, premium coated paper (ISO 12647-2:2013)"},
        {"FOGRA52", "FOGRA52", "Offset commercial print, uncoated white paper (ISO 12647-2:2013)"},
        {"GRACoL", "CGATS TR 006", "Commercial offset, coated paper (GRACoL)"},
        {"SWOP", "CGATS TR 001", "Commercial and specialty offset, publication paper (SWOP)"},
    };
    for (const Registered &known : registered) {
        if (description.contains(QString::fromLatin1(known.mark), Qt::CaseInsensitive))
            return {QString::fromLatin1(known.identifier), QString::fromLatin1(known.condition),
                    color, description};
    }
    const QString named =
        description.isEmpty() ? QFileInfo(profile).completeBaseName() : description;
    return {u"Custom"_s, named, {}, named};
}

void MakeDocumentPdfX(QPDF &pdf, const QByteArray &profile, const TOutputCondition &condition,
                      const QString &title)
{
    QPDFObjectHandle root = pdf.getRoot();
    root.replaceKey("/OutputIntents",
                    QPDFObjectHandle::newArray({outputIntent(pdf, profile, condition)}));
    // Keys of later versions: a document-level version and XMP metadata that would speak of
    // another standard than the information dictionary.
    root.removeKey("/Version");
    root.removeKey("/Metadata");

    QPDFObjectHandle trailer = pdf.getTrailer();
    QPDFObjectHandle info = trailer.getKey("/Info");
    if (!info.isDictionary()) {
        info = pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
        trailer.replaceKey("/Info", info);
    }
    info.replaceKey("/Title", text(title));
    if (!info.getKey("/CreationDate").isString())
        info.replaceKey("/CreationDate", QPDFObjectHandle::newString(now()));
    info.replaceKey("/ModDate", info.getKey("/CreationDate"));
    info.replaceKey("/Trapped", QPDFObjectHandle::newName("/False"));
    info.replaceKey("/GTS_PDFXVersion", QPDFObjectHandle::newString("PDF/X-3:2002"));
}
