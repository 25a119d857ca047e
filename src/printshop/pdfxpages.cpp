#include "printshop/pdfxpages.h"

#include "i18n/babylon.h"
#include "printshop/cmykcolours.h"

#include <qpdf/Pl_Buffer.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFTokenizer.hh>

#include <QByteArray>

#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Which colours a colour operator takes in the current space.
enum class TSpace { Other, Rgb };

bool isRgbName(QPDFObjectHandle name)
{
    return name.isNameAndEquals("/DeviceRGB");
}

// DeviceRGB itself or an uncoloured pattern space on it: both become DeviceCMYK.
bool isConvertibleRgb(QPDFObjectHandle space)
{
    if (isRgbName(space))
        return true;
    return space.isArray() && space.getArrayNItems() == 2 &&
           space.getArrayItem(0).isNameAndEquals("/Pattern") && isRgbName(space.getArrayItem(1));
}

// A space built on RGB in a way the colour operators cannot simply be converted for.
bool isOtherRgb(QPDFObjectHandle space)
{
    if (!space.isArray())
        return false;
    for (int k = 0; k < space.getArrayNItems(); ++k) {
        QPDFObjectHandle part = space.getArrayItem(k);
        if (isRgbName(part) || (part.isArray() && (isConvertibleRgb(part) || isOtherRgb(part))))
            return true;
    }
    return false;
}

QString pdfNumber(double value)
{
    QString text = QString::number(value, 'f', 4);
    while (text.endsWith(u'0'))
        text.chop(1);
    if (text.endsWith(u'.'))
        text.chop(1);
    return text == u"-0"_s ? u"0"_s : text;
}

// Rewrites a page's content stream token by token; what it cannot convert it names in
// `refused`.
class TColourFilter : public QPDFObjectHandle::TokenFilter {
public:
    TColourFilter(QPDFObjectHandle resources, const TCmykColours &colours)
        : m_spaces(resources.isDictionary() ? resources.getKey("/ColorSpace")
                                            : QPDFObjectHandle::newNull()),
          m_colours(colours)
    {
    }

    QString refused;

    void handleToken(const QPDFTokenizer::Token &token) override
    {
        if (token.getType() != QPDFTokenizer::tt_word) {
            m_operands.push_back(token);
            return;
        }
        const std::string op = token.getValue();
        if (op == "q") {
            m_saved.push_back(m_state);
        } else if (op == "Q") {
            if (!m_saved.empty()) {
                m_state = m_saved.back();
                m_saved.pop_back();
            }
        } else if (op == "rg" || op == "RG") {
            // The colour operators after it take RGB too; they are converted alike.
            (op == "rg" ? m_state.fill : m_state.stroke) = TSpace::Rgb;
            if (writeCmyk(op == "rg" ? "k" : "K"))
                return;
        } else if (op == "g" || op == "k") {
            m_state.fill = TSpace::Other;
        } else if (op == "G" || op == "K") {
            m_state.stroke = TSpace::Other;
        } else if (op == "cs" || op == "CS") {
            if (setSpace(op == "cs" ? m_state.fill : m_state.stroke, op))
                return;
        } else if (op == "sc" || op == "scn" || op == "SC" || op == "SCN") {
            const bool fill = op == "sc" || op == "scn";
            if ((fill ? m_state.fill : m_state.stroke) == TSpace::Rgb && writeCmyk(op.c_str()))
                return;
        } else if (op == "BI") {
            refuse(u"inline image"_s);
        }
        flush();
        writeToken(token);
    }

    void handleEOF() override { flush(); }

private:
    struct TState {
        TSpace fill = TSpace::Other; // DeviceGray at the start of a page
        TSpace stroke = TSpace::Other;
    };

    void refuse(const QString &what)
    {
        if (refused.isEmpty())
            refused = what;
    }

    void flush()
    {
        for (const QPDFTokenizer::Token &operand : m_operands)
            writeToken(operand);
        m_operands.clear();
    }

    // The operands that are not white space or comments.
    std::vector<QPDFTokenizer::Token> values() const
    {
        std::vector<QPDFTokenizer::Token> found;
        for (const QPDFTokenizer::Token &operand : m_operands)
            if (operand.getType() != QPDFTokenizer::tt_space &&
                operand.getType() != QPDFTokenizer::tt_comment)
                found.push_back(operand);
        return found;
    }

    // Three numbers of RGB before the operator become four of CMYK and `cmykOperator`.
    bool writeCmyk(const char *cmykOperator)
    {
        const std::vector<QPDFTokenizer::Token> rgb = values();
        double channel[3] = {};
        bool numbers = rgb.size() == 3;
        for (std::size_t k = 0; numbers && k < 3; ++k) {
            const QPDFTokenizer::token_type_e type = rgb[k].getType();
            numbers = type == QPDFTokenizer::tt_integer || type == QPDFTokenizer::tt_real;
            if (numbers)
                channel[k] = QByteArray::fromStdString(rgb[k].getValue()).toDouble(&numbers);
        }
        if (!numbers) {
            refuse(u"pattern"_s);
            return false;
        }
        const std::array<double, 4> ink = m_colours.colour(channel[0], channel[1], channel[2]);
        // The white space before the operands went with them.
        const QString text = u'\n' + pdfNumber(ink[0]) + u' ' + pdfNumber(ink[1]) + u' ' +
                             pdfNumber(ink[2]) + u' ' + pdfNumber(ink[3]) + u' ' +
                             QString::fromLatin1(cmykOperator) + u'\n';
        write(text.toStdString());
        m_operands.clear();
        return true;
    }

    bool setSpace(TSpace &space, const std::string &op)
    {
        const std::vector<QPDFTokenizer::Token> name = values();
        space = TSpace::Other;
        if (name.size() != 1 || name[0].getType() != QPDFTokenizer::tt_name)
            return false;
        QPDFObjectHandle chosen = QPDFObjectHandle::newName(name[0].getValue());
        if (m_spaces.isDictionary() && m_spaces.hasKey(name[0].getValue()))
            chosen = m_spaces.getKey(name[0].getValue());
        if (isOtherRgb(chosen) && !isConvertibleRgb(chosen))
            refuse(u"colour space "_s + QString::fromStdString(name[0].getValue()));
        if (!isConvertibleRgb(chosen))
            return false;
        space = TSpace::Rgb;
        write("\n/DeviceCMYK " + op + "\n");
        m_operands.clear();
        return true;
    }

    QPDFObjectHandle m_spaces;
    const TCmykColours &m_colours;
    std::vector<QPDFTokenizer::Token> m_operands;
    TState m_state;
    std::vector<TState> m_saved;
};

bool isOne(QPDFObjectHandle number)
{
    return number.isNumber() && number.getNumericValue() == 1.0;
}

// The keys of a graphics state that PDF 1.3 lacks go when they change nothing; the
// refusal names what does change something.
QString neutralizeGraphicsState(QPDFObjectHandle state)
{
    if (!state.isDictionary())
        return {};
    if (state.hasKey("/SMask") && !state.getKey("/SMask").isNameAndEquals("/None"))
        return u"soft mask"_s;
    for (const char *opacity : {"/CA", "/ca"})
        if (state.hasKey(opacity) && !isOne(state.getKey(opacity)))
            return u"transparency"_s;
    if (state.hasKey("/BM") && !state.getKey("/BM").isNameAndEquals("/Normal") &&
        !state.getKey("/BM").isNameAndEquals("/Compatible"))
        return u"blend mode"_s;
    for (const char *transfer : {"/TR", "/TR2"})
        if (state.hasKey(transfer) && !state.getKey(transfer).isNameAndEquals("/Identity") &&
            !state.getKey(transfer).isNameAndEquals("/Default"))
            return u"transfer function"_s;
    for (const char *later : {"/SMask", "/CA", "/ca", "/BM", "/AIS", "/TK"})
        state.removeKey(later);
    return {};
}

bool isEmbedded(QPDFObjectHandle font)
{
    if (!font.isDictionary())
        return false;
    if (font.getKey("/Subtype").isNameAndEquals("/Type0")) {
        QPDFObjectHandle descendants = font.getKey("/DescendantFonts");
        if (!descendants.isArray() || descendants.getArrayNItems() == 0)
            return false;
        for (int k = 0; k < descendants.getArrayNItems(); ++k)
            if (!isEmbedded(descendants.getArrayItem(k)))
                return false;
        return true;
    }
    if (font.getKey("/Subtype").isNameAndEquals("/Type3"))
        return true;
    QPDFObjectHandle descriptor = font.getKey("/FontDescriptor");
    return descriptor.isDictionary() && (descriptor.getKey("/FontFile").isStream() ||
                                         descriptor.getKey("/FontFile2").isStream() ||
                                         descriptor.getKey("/FontFile3").isStream());
}

// Qt names its font subsets with the subset tag in the font descriptor only: the fonts'
// BaseFont get the same name, as a subset's name has to begin with its tag.
void nameSubset(QPDFObjectHandle font)
{
    QPDFObjectHandle descendants = font.getKey("/DescendantFonts");
    QPDFObjectHandle described = descendants.isArray() && descendants.getArrayNItems() == 1
                                     ? descendants.getArrayItem(0)
                                     : font;
    if (!described.isDictionary())
        return;
    QPDFObjectHandle descriptor = described.getKey("/FontDescriptor");
    QPDFObjectHandle name =
        descriptor.isDictionary() ? descriptor.getKey("/FontName") : QPDFObjectHandle::newNull();
    if (!name.isName() || name.getName().find('+') != 7)
        return;
    described.replaceKey("/BaseFont", name);
    font.replaceKey("/BaseFont", name);
}

bool isEmptyOrMissing(QPDFObjectHandle dictionary)
{
    return !dictionary.isDictionary() || dictionary.getKeys().empty();
}

// What of the page's resources PDF/X-3 does not allow; the allowed ones are made PDF 1.3.
QString checkResources(QPDFObjectHandle resources)
{
    if (!resources.isDictionary())
        return {};
    if (!isEmptyOrMissing(resources.getKey("/Pattern")))
        return u"pattern"_s;
    if (!isEmptyOrMissing(resources.getKey("/Shading")))
        return u"shading"_s;
    resources.removeKey("/Pattern");
    resources.removeKey("/Shading");
    QPDFObjectHandle states = resources.getKey("/ExtGState");
    if (states.isDictionary())
        for (const std::string &name : states.getKeys())
            if (const QString refused = neutralizeGraphicsState(states.getKey(name));
                !refused.isEmpty())
                return refused;
    QPDFObjectHandle fonts = resources.getKey("/Font");
    if (fonts.isDictionary()) {
        for (const std::string &name : fonts.getKeys()) {
            QPDFObjectHandle font = fonts.getKey(name);
            if (!isEmbedded(font))
                return u"font not embedded: "_s + QString::fromStdString(name);
            nameSubset(font);
        }
    }
    QPDFObjectHandle xobjects = resources.getKey("/XObject");
    if (xobjects.isDictionary()) {
        for (const std::string &name : xobjects.getKeys()) {
            QPDFObjectHandle xobject = xobjects.getKey(name);
            if (!xobject.isStream() ||
                !xobject.getDict().getKey("/Subtype").isNameAndEquals("/Image"))
                return u"form "_s + QString::fromStdString(name);
            QPDFObjectHandle picture = xobject.getDict();
            if (picture.hasKey("/SMask"))
                return u"transparent picture "_s + QString::fromStdString(name);
            if (!picture.getKey("/ColorSpace").isNameAndEquals("/DeviceCMYK") &&
                !picture.getKey("/ColorSpace").isNameAndEquals("/DeviceGray") &&
                !picture.getKey("/ImageMask").isBool())
                return u"picture "_s + QString::fromStdString(name) + u" not in CMYK"_s;
            // PDF/X leaves smoothing to the output device.
            picture.removeKey("/Interpolate");
        }
    }
    return {};
}

// The colour spaces built on RGB: unused once the drawing names DeviceCMYK instead.
void removeRgbSpaces(QPDFObjectHandle resources)
{
    QPDFObjectHandle spaces =
        resources.isDictionary() ? resources.getKey("/ColorSpace") : QPDFObjectHandle::newNull();
    if (!spaces.isDictionary())
        return;
    for (const std::string &name : spaces.getKeys())
        if (isConvertibleRgb(spaces.getKey(name)))
            spaces.removeKey(name);
}

QString refusal(int page, const QString &what)
{
    return FormatMessage(
        Translate(u"PdfXRefused"_s, u"Seite %s enthält etwas, das PDF/X nicht erlaubt (%s)."_s),
        {QString::number(page), what});
}

} // namespace

QString ConvertPagesToPdfX(QPDF &pdf, const TCmykColours &colours)
{
    int number = 0;
    for (QPDFPageObjectHelper &page : QPDFPageDocumentHelper(pdf).getAllPages()) {
        ++number;
        QPDFObjectHandle dictionary = page.getObjectHandle();
        // Qt gives every page a list of annotations, mostly empty.
        QPDFObjectHandle annotations = dictionary.getKey("/Annots");
        if (annotations.isArray() && annotations.getArrayNItems() > 0)
            return refusal(number, u"annotations"_s);
        dictionary.removeKey("/Annots");
        if (dictionary.hasKey("/Group"))
            return refusal(number, u"transparency group"_s);
        QPDFObjectHandle resources = page.getAttribute("/Resources", false);
        if (const QString refused = checkResources(resources); !refused.isEmpty())
            return refusal(number, refused);
        TColourFilter filter(resources, colours);
        Pl_Buffer converted("converted page");
        page.filterContents(&filter, &converted);
        if (!filter.refused.isEmpty())
            return refusal(number, filter.refused);
        const std::shared_ptr<Buffer> bytes = converted.getBufferSharedPointer();
        dictionary.replaceKey(
            "/Contents", QPDFObjectHandle::newStream(
                             &pdf, std::string(reinterpret_cast<const char *>(bytes->getBuffer()),
                                               bytes->getSize())));
        removeRgbSpaces(resources);
    }
    return {};
}
