/*
 * Collects the facts of a PDF by walking its object tree with QPDF. Both entry points end in one
 * guarded call that opens the document, fills a single result and turns an exception into an error
 * text. Document-level entries are read first, then each page goes through one reader that
 * descends from resources into forms, patterns, shadings and fonts. Content streams are parsed by
 * a separate scanner, and both append to the same list of RGB uses. Each such use carries the path
 * by which it was reached, and a set of visited objects ends cycles and keeps shared objects from
 * being followed twice.
 */
#include "support/pdffacts.h"

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

#include <QCryptographicHash>
#include <QFile>
#include <QSet>

#include <functional>
#include <map>
#include <set>

using namespace Qt::StringLiterals;

namespace PdfFacts {
namespace {

// Strings come back decoded to Unicode, names without their slash, so /DCTDecode gives
// "DCTDecode". Anything else, a missing entry included, gives an empty string.
QString text(QPDFObjectHandle object)
{
    if (object.isString())
        return QString::fromStdString(object.getUTF8Value());
    if (object.isName())
        return QString::fromStdString(object.getName()).mid(1);
    return {};
}

// Anything but an array of four numbers leaves the box marked as not present, with zero sides. A
// test must look at that mark before it trusts the numbers.
TBox box(QPDFObjectHandle array)
{
    TBox result;
    if (!array.isRectangle())
        return result;
    const QPDFObjectHandle::Rectangle r = array.getArrayAsRectangle();
    return TBox{true, r.llx, r.lly, r.urx, r.ury};
}

// The entries of a dictionary and the items of an array, none for anything else (a damaged
// file may hold anything anywhere).
std::map<std::string, QPDFObjectHandle> entries(QPDFObjectHandle dictionary)
{
    return dictionary.isDictionary() ? dictionary.getDictAsMap()
                                     : std::map<std::string, QPDFObjectHandle>{};
}

std::vector<QPDFObjectHandle> items(QPDFObjectHandle array)
{
    return array.isArray() ? array.getArrayAsVector() : std::vector<QPDFObjectHandle>{};
}

// Gives a null object when the holder is not a dictionary, so calls can be nested without a check
// between them: looking for /CS in a missing /Group simply finds null.
QPDFObjectHandle entry(QPDFObjectHandle dictionary, const char *key)
{
    return dictionary.isDictionary() ? dictionary.getKey(key) : QPDFObjectHandle::newNull();
}

// Inline images may shorten the name to /RGB, so both spellings count.
bool isRgbName(QPDFObjectHandle name)
{
    return name.isNameAndEquals("/DeviceRGB") || name.isNameAndEquals("/RGB");
}

// DeviceRGB itself, or a space built on it (Indexed, Pattern, Separation, DeviceN).
bool usesRgb(QPDFObjectHandle space)
{
    // Spaces can be nested, so the base is examined by recursion. [/Indexed /DeviceRGB 255 table]
    // leads to item 1, and [/Separation /Spot /DeviceRGB function] to item 2, the alternate space.
    // An ICCBased space gives false even with three components, since its colours are defined by a
    // profile.
    if (isRgbName(space))
        return true;
    if (!space.isArray() || space.getArrayNItems() < 1)
        return false;
    QPDFObjectHandle family = space.getArrayItem(0);
    if (family.isNameAndEquals("/Indexed") || family.isNameAndEquals("/I") ||
        family.isNameAndEquals("/Pattern"))
        return space.getArrayNItems() > 1 && usesRgb(space.getArrayItem(1));
    if (family.isNameAndEquals("/Separation"))
        return space.getArrayNItems() > 2 && usesRgb(space.getArrayItem(2));
    if (family.isNameAndEquals("/DeviceN"))
        return space.getArrayNItems() > 2 && usesRgb(space.getArrayItem(2));
    return false;
}

// The name itself, or the first or last name of an array of them.
QString name(QPDFObjectHandle nameOrArray, bool last)
{
    // Callers take the first name for a colour space, whose family leads the array, and the last
    // for filters. With [/FlateDecode /DCTDecode] the last is DCTDecode, the one that encodes the
    // picture itself.
    if (!nameOrArray.isArray())
        return text(nameOrArray);
    const int count = nameOrArray.getArrayNItems();
    return count == 0 ? QString() : text(nameOrArray.getArrayItem(last ? count - 1 : 0));
}

TImage image(QPDFObjectHandle stream)
{
    QPDFObjectHandle dictionary = stream.getDict();
    // A missing or non-integer size is reported as 0.
    const auto number = [&dictionary](const char *key) {
        QPDFObjectHandle value = dictionary.getKey(key);
        return value.isInteger() ? value.getIntValueAsInt() : 0;
    };
    // The raw data is the stream before any filter is undone, so the digest shows whether the
    // stored bytes are the same. Equal pixels compressed differently give different digests.
    const std::shared_ptr<Buffer> data = stream.getRawStreamData();
    return TImage{
        number("/Width"), number("/Height"), name(dictionary.getKey("/ColorSpace"), false),
        name(dictionary.getKey("/Filter"), true),
        QCryptographicHash::hash(QByteArrayView(reinterpret_cast<const char *>(data->getBuffer()),
                                                qsizetype(data->getSize())),
                                 QCryptographicHash::Sha1)};
}

// Finds RGB uses in one content stream. Operands stand before their operator in PDF, so they are
// gathered until an operator arrives, judged with it and then dropped. For "1 0 0 rg" on page 1,
// three numbers are gathered and rg adds "page 1: rg". The list is held by reference and must
// outlive the scan.
class TContentScan : public QPDFObjectHandle::ParserCallbacks {
public:
    TContentScan(QStringList &uses, const QString &where) : m_uses(uses), m_where(where) {}

    void handleObject(QPDFObjectHandle object) override
    {
        if (!object.isOperator()) {
            m_operands.push_back(object);
            return;
        }
        const std::string op = object.getOperatorValue();
        if (op == "rg" || op == "RG")
            m_uses << m_where + u": "_s + QString::fromStdString(op);
        // Only the device space named directly is caught here. A name such as /Cs1 refers to the
        // resources, where the reader examines the space itself.
        if ((op == "cs" || op == "CS") && !m_operands.empty() && isRgbName(m_operands.back()))
            m_uses << m_where + u": "_s + QString::fromStdString(op) + u" /DeviceRGB"_s;
        if (op == "ID") { // the inline image's dictionary stands before its data
            // The BI operator has already cleared the list, so it now holds just the image's keys
            // and values in turn. Writing the bound as k + 1 keeps the value after the key in
            // range and is also right for an empty list, where size() - 1 would wrap around.
            for (std::size_t k = 0; k + 1 < m_operands.size(); ++k) {
                QPDFObjectHandle key = m_operands[k];
                if ((key.isNameAndEquals("/CS") || key.isNameAndEquals("/ColorSpace")) &&
                    usesRgb(m_operands[k + 1]))
                    m_uses << m_where + u": inline image"_s;
            }
        }
        // Must happen after every operator, whether or not it was of interest, or old operands
        // would be taken for those of the next one.
        m_operands.clear();
    }
    void handleEOF() override {}

private:
    QStringList &m_uses;
    QString m_where;
    std::vector<QPDFObjectHandle> m_operands;
};

// One reader serves the whole document, so that its record of visited objects spans the pages: a
// font or image used on ten pages is listed once.
class TFactReader {
public:
    explicit TFactReader(TPdfFacts &facts) : m_facts(facts) {}

    void page(QPDFPageObjectHelper page, int number)
    {
        const QString where = u"page "_s + QString::number(number);
        group(page.getObjectHandle(), where);
        // Resources may be inherited from a parent node of the page tree, which getAttribute
        // follows. The false argument keeps QPDF from copying a shared value into the page.
        resources(page.getAttribute("/Resources", false), where);
        TContentScan scan(m_facts.deviceRgbUses, where);
        // Runs for each page even if its resources were visited before, since pages can share
        // resources and still paint different things.
        page.parseContents(&scan);
    }

private:
    // True when the object has not been seen yet. Direct objects have no number of their own to
    // remember, so they always count as new. A cycle must pass through an indirect object, which
    // is where the descent stops. An object shared by pages 1 and 2 is reported only under the
    // path of page 1.
    bool firstVisit(QPDFObjectHandle object)
    {
        if (!object.isIndirect())
            return true;
        return m_visited.insert(object.getObjGen()).second;
    }

    void group(QPDFObjectHandle owner, const QString &where)
    {
        QPDFObjectHandle transparency = entry(owner, "/Group");
        if (usesRgb(entry(transparency, "/CS")))
            m_facts.deviceRgbUses << where + u": transparency group"_s;
    }

    void content(QPDFObjectHandle stream, const QString &where)
    {
        TContentScan scan(m_facts.deviceRgbUses, where);
        QPDFObjectHandle::parseContentStream(stream, &scan);
    }

    // Visits everything a resource dictionary names and lengthens the path on the way, for example
    // "page 1: XObject /Fm0: colour space /CS0". The names keep their slash because they are
    // dictionary keys. A form without resources of its own arrives here as null and adds nothing.
    void resources(QPDFObjectHandle dictionary, const QString &where)
    {
        if (!dictionary.isDictionary() || !firstVisit(dictionary))
            return;
        for (auto &[name, space] : entries(entry(dictionary, "/ColorSpace")))
            if (usesRgb(space))
                m_facts.deviceRgbUses
                    << where + u": colour space "_s + QString::fromStdString(name);
        // The loop variable hides the method of the same name, hence the call through this; the
        // loops below do likewise.
        for (auto &[name, shading] : entries(entry(dictionary, "/Shading")))
            this->shading(shading, where + u": shading "_s + QString::fromStdString(name));
        for (auto &[name, xobject] : entries(entry(dictionary, "/XObject")))
            this->xobject(xobject, where + u": XObject "_s + QString::fromStdString(name));
        for (auto &[name, pattern] : entries(entry(dictionary, "/Pattern")))
            this->pattern(pattern, where + u": pattern "_s + QString::fromStdString(name));
        for (auto &[name, font] : entries(entry(dictionary, "/Font")))
            this->font(font);
    }

    void shading(QPDFObjectHandle shading, const QString &where)
    {
        // Mesh shadings are streams with the colour space in the stream's dictionary; the other
        // kinds are plain dictionaries.
        QPDFObjectHandle dictionary = shading.isStream() ? shading.getDict() : shading;
        if (dictionary.isDictionary() && usesRgb(dictionary.getKey("/ColorSpace")))
            m_facts.deviceRgbUses << where;
    }

    // The visit is recorded before the descent, so a form that names itself in its resources is
    // not entered again.
    void xobject(QPDFObjectHandle xobject, const QString &where)
    {
        if (!xobject.isStream() || !firstVisit(xobject))
            return;
        QPDFObjectHandle dictionary = xobject.getDict();
        if (dictionary.getKey("/Subtype").isNameAndEquals("/Image")) {
            if (usesRgb(dictionary.getKey("/ColorSpace")))
                m_facts.deviceRgbUses << where;
            m_facts.images << image(xobject);
            return;
        }
        // What is not an image is treated as a form, which like a page can have a transparency
        // group, resources and contents.
        group(dictionary, where);
        resources(entry(dictionary, "/Resources"), where);
        content(xobject, where);
    }

    void pattern(QPDFObjectHandle pattern, const QString &where)
    {
        if (!firstVisit(pattern))
            return;
        if (pattern.isStream()) { // tiling: cells painted by a content stream
            resources(entry(pattern.getDict(), "/Resources"), where);
            content(pattern, where);
        } else if (pattern.isDictionary()) {
            // A shading pattern has no contents of its own; its colours come from the shading it
            // refers to.
            shading(entry(pattern, "/Shading"), where);
        }
    }

    // Adds the names of the fonts that carry glyphs. A Type0 font is only a wrapper, so its
    // descendants are recorded in its place, and the embedding test applies to them.
    void font(QPDFObjectHandle font)
    {
        if (!font.isDictionary() || !firstVisit(font))
            return;
        const QString name = text(font.getKey("/BaseFont"));
        if (font.getKey("/Subtype").isNameAndEquals("/Type0")) {
            for (QPDFObjectHandle descendant : items(font.getKey("/DescendantFonts")))
                this->font(descendant);
            return;
        }
        m_facts.fonts << name;
        // Leaves before the embedding test: a Type3 font has no font file, so it would otherwise
        // be listed as unembedded.
        if (font.getKey("/Subtype").isNameAndEquals("/Type3")) { // glyphs drawn in the file
            resources(font.getKey("/Resources"), u"font "_s + name);
            return;
        }
        // A font without a descriptor, as the standard fonts may be, counts as not embedded.
        QPDFObjectHandle descriptor = font.getKey("/FontDescriptor");
        const bool embedded =
            descriptor.isDictionary() && (descriptor.getKey("/FontFile").isStream() ||
                                          descriptor.getKey("/FontFile2").isStream() ||
                                          descriptor.getKey("/FontFile3").isStream());
        if (!embedded)
            m_facts.unembeddedFonts << name;
    }

    TPdfFacts &m_facts;
    // Keyed by object and generation number, which identify an indirect object within one
    // document; a reader must therefore not be reused for another.
    std::set<QPDFObjGen> m_visited;
};

// An item that is no dictionary still yields an empty result, so the list of intents is as long as
// the array in the file.
TOutputIntent outputIntent(QPDFObjectHandle intent)
{
    TOutputIntent result;
    if (!intent.isDictionary())
        return result;
    result.subtype = text(intent.getKey("/S"));
    result.conditionIdentifier = text(intent.getKey("/OutputConditionIdentifier"));
    result.condition = text(intent.getKey("/OutputCondition"));
    result.registry = text(intent.getKey("/RegistryName"));
    QPDFObjectHandle profile = intent.getKey("/DestOutputProfile");
    if (profile.isStream()) {
        // Unlike the image digest this takes the decoded data, so a test can compare it with a
        // profile file byte for byte.
        const std::shared_ptr<Buffer> data = profile.getStreamData();
        result.profile = QByteArray(reinterpret_cast<const char *>(data->getBuffer()),
                                    qsizetype(data->getSize()));
        QPDFObjectHandle components = profile.getDict().getKey("/N");
        result.components = components.isInteger() ? components.getIntValueAsInt() : 0;
    }
    return result;
}

void readFacts(QPDF &pdf, TPdfFacts &facts)
{
    facts.version = QString::fromStdString(pdf.getPDFVersion());
    QPDFObjectHandle info = pdf.getTrailer().getKey("/Info");
    if (info.isDictionary()) {
        facts.pdfxVersion = text(info.getKey("/GTS_PDFXVersion"));
        facts.title = text(info.getKey("/Title"));
        facts.trapped = text(info.getKey("/Trapped"));
        // For the dates only their presence as a string is recorded; their value is not examined.
        facts.creationDate = info.getKey("/CreationDate").isString();
        facts.modDate = info.getKey("/ModDate").isString();
    }
    for (QPDFObjectHandle intent : items(pdf.getRoot().getKey("/OutputIntents")))
        facts.outputIntents << outputIntent(intent);
    TFactReader reader(facts);
    int number = 0;
    for (QPDFPageObjectHelper &page : QPDFPageDocumentHelper(pdf).getAllPages()) {
        QPDFObjectHandle dictionary = page.getObjectHandle();
        // Only the media and crop boxes are inheritable in PDF, so the other three are read from
        // the page's own dictionary. No default is put in for a missing box.
        facts.pages << TPageBoxes{
            box(page.getAttribute("/MediaBox", false)), box(page.getAttribute("/CropBox", false)),
            box(dictionary.getKey("/BleedBox")), box(dictionary.getKey("/TrimBox")),
            box(dictionary.getKey("/ArtBox"))};
        // The number is raised before use, so the first page is reported as "page 1".
        reader.page(page, ++number);
    }
}

// QPDF reports a file it cannot read by throwing. The open step runs inside the try block so that
// its failures are caught as well as those of the walk.
TPdfFacts guarded(const std::function<void(QPDF &)> &open)
{
    TPdfFacts facts;
    try {
        QPDF pdf;
        // Set before opening, because QPDF may already warn while it reads a damaged file.
        pdf.setSuppressWarnings(true);
        open(pdf);
        readFacts(pdf, facts);
    } catch (const std::exception &failure) {
        // Discards what was gathered before the failure: if page 3 fails, the boxes of pages 1 and
        // 2 go too, and a result with an error never holds partial facts.
        facts = TPdfFacts{};
        facts.error = QString::fromLocal8Bit(failure.what());
    }
    return facts;
}

} // namespace

// A file that cannot be opened is reported with Qt's own error text; any later failure carries the
// message of the exception.
TPdfFacts Read(const QString &file)
{
    QFile pdf(file);
    if (!pdf.open(QIODevice::ReadOnly)) {
        TPdfFacts facts;
        facts.error = pdf.errorString();
        return facts;
    }
    return ReadBytes(pdf.readAll());
}

TPdfFacts ReadBytes(const QByteArray &pdf)
{
    return guarded([&pdf](QPDF &document) {
        // QPDF reads from this memory without copying it. That works because the document lives
        // and dies inside guarded, while the caller's bytes still exist. The first argument is
        // only the name used in QPDF's messages.
        document.processMemoryFile("read PDF", pdf.constData(), size_t(pdf.size()));
    });
}

} // namespace PdfFacts
