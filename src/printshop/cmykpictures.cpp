#include "printshop/cmykpictures.h"

#include "i18n/babylon.h"
#include "printshop/cmykcolours.h"
#include "printshop/cmykencoding.h"
#include "printshop/cmykpicturequeue.h"

#include <QImage>
#include <QtConcurrent>

#include <qpdf/Buffer.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include <memory>
#include <string>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// A picture to convert: its stream and what it becomes.
struct TPicture {
    // A handle refers to the document's own object, so changes made through this copy reach the
    // document.
    QPDFObjectHandle stream;
    bool jpeg = false;
    std::string source; // the JPEG's bytes, or the decoded RGB pixels
    int width = 0;
    int height = 0;
    std::string converted; // empty: the conversion failed
};

bool isImage(QPDFObjectHandle stream)
{
    QPDFObjectHandle dict = stream.getDict();
    return dict.getKey("/Subtype").isNameAndEquals("/Image") && dict.getKey("/Width").isInteger() &&
           dict.getKey("/Height").isInteger();
}

// convertPicture() counts on 8 bits a channel with its three bytes a pixel. A /Decode array would
// remap the values, so a picture with one is left as it is.
bool isRgbPicture(QPDFObjectHandle stream)
{
    QPDFObjectHandle dict = stream.getDict();
    return dict.getKey("/ColorSpace").isNameAndEquals("/DeviceRGB") &&
           dict.getKey("/BitsPerComponent").isInteger() &&
           dict.getKey("/BitsPerComponent").getIntValue() == 8 && !dict.getKey("/Decode").isArray();
}

// A filter array counts only with DCTDecode as its single entry: with another filter around it,
// the raw bytes would not be a JPEG yet.
bool isJpeg(QPDFObjectHandle filter)
{
    return filter.isNameAndEquals("/DCTDecode") ||
           (filter.isArray() && filter.getArrayNItems() == 1 &&
            filter.getArrayItem(0).isNameAndEquals("/DCTDecode"));
}

void convertPicture(TPicture &picture, const TCmykColours &colours)
{
    QImage rgb32;
    if (picture.jpeg) {
        rgb32 = QImage::fromData(
            QByteArray::fromRawData(picture.source.data(), qsizetype(picture.source.size())),
            "JPEG");
    } else if (picture.source.size() ==
               std::size_t(picture.width) * std::size_t(picture.height) * 3) {
        // Rows in the PDF are packed, so the line length is given: 5 pixels take 15 bytes, where
        // QImage would otherwise expect 16. convertToFormat() makes an image that no longer points
        // into picture.source.
        rgb32 = QImage(reinterpret_cast<const uchar *>(picture.source.data()), picture.width,
                       picture.height, qsizetype(picture.width) * 3, QImage::Format_RGB888)
                    .convertToFormat(QImage::Format_RGB32);
    }
    // Leaving here keeps picture.converted empty, which the caller takes as failure. The sizes
    // must agree, as the dictionary's width and height set the buffer below and are written back
    // with the new data.
    if (rgb32.isNull() || rgb32.width() != picture.width || rgb32.height() != picture.height)
        return;
    if (picture.jpeg) {
        const TEncodedPicture jpeg = CmykJpeg(rgb32, colours);
        picture.converted.assign(reinterpret_cast<const char *>(jpeg.data.get()), jpeg.size);
        return;
    }
    std::vector<uchar> cmyk(std::size_t(picture.width) * std::size_t(picture.height) * 4);
    colours.convert(rgb32.constBits(), rgb32.bytesPerLine(), picture.width, picture.height,
                    cmyk.data(), qint64(picture.width) * picture.height);
    // Compressed here, on this thread, rather than one after the other by the writer.
    const TEncodedPicture deflated = Deflated(cmyk.data(), cmyk.size());
    picture.converted.assign(reinterpret_cast<const char *>(deflated.data.get()), deflated.size);
}

void describeCmykPicture(QPDFObjectHandle stream, int width, int height, const char *filter)
{
    QPDFObjectHandle dict = stream.getDict();
    dict.replaceKey("/Filter", QPDFObjectHandle::newName(filter));
    // Parameters such as a PNG predictor belonged to the old data and would garble the new.
    dict.removeKey("/DecodeParms");
    dict.replaceKey("/Width", QPDFObjectHandle::newInteger(width));
    dict.replaceKey("/Height", QPDFObjectHandle::newInteger(height));
    dict.replaceKey("/ColorSpace", QPDFObjectHandle::newName("/DeviceCMYK"));
    dict.replaceKey("/BitsPerComponent", QPDFObjectHandle::newInteger(8));
    dict.removeKey("/Decode");
}

void replacePicture(QPDFObjectHandle stream, const std::string &data, int width, int height,
                    const char *filter)
{
    stream.replaceStreamData(data, QPDFObjectHandle::newName(filter), QPDFObjectHandle::newNull());
    describeCmykPicture(stream, width, height, filter);
}

// The queue's picture goes in as it is, not copied: the queue outlives the writing.
void placeConverted(QPDFObjectHandle stream, const TCmykPicture &converted)
{
    const char *filter = converted.deflated ? "/FlateDecode" : "/DCTDecode";
    stream.replaceStreamData(
        std::make_shared<Buffer>(converted.bytes.data.get(), converted.bytes.size),
        QPDFObjectHandle::newName(filter), QPDFObjectHandle::newNull());
    describeCmykPicture(stream, converted.width, converted.height, filter);
}

QString unconverted()
{
    return Translate(u"PrintShopPictureNotConverted"_s,
                     u"Ein Bild des PDFs kann nicht nach CMYK gewandelt werden."_s);
}

} // namespace

QString ConvertPicturesToCmyk(QPDF &pdf, const TCmykColours &colours, TCmykPictureQueue *queue)
{
    std::vector<TPicture> pictures;
    for (QPDFObjectHandle object : pdf.getAllObjects()) {
        if (!object.isStream() || !isImage(object))
            continue;
        QPDFObjectHandle dict = object.getDict();
        const int width = int(dict.getKey("/Width").getIntValue());
        const int height = int(dict.getKey("/Height").getIntValue());
        if (queue && height == 1) {
            if (const auto converted = queue->converted(width)) {
                if (converted->bytes.size == 0)
                    return unconverted();
                placeConverted(object, *converted);
                continue;
            }
        }
        if (!isRgbPicture(object))
            continue;
        TPicture picture;
        picture.stream = object;
        picture.width = width;
        picture.height = height;
        picture.jpeg = isJpeg(dict.getKey("/Filter"));
        std::shared_ptr<Buffer> data;
        // QImage decodes the JPEG as stored. For the others, pipeStreamData() without a pipeline
        // only tells whether the filters can be undone; getStreamData() would throw if they
        // cannot.
        if (picture.jpeg)
            data = object.getRawStreamData();
        else if (object.pipeStreamData(nullptr, 0, qpdf_dl_generalized))
            data = object.getStreamData(qpdf_dl_generalized);
        else
            return unconverted();
        picture.source.assign(reinterpret_cast<const char *>(data->getBuffer()), data->getSize());
        pictures.push_back(std::move(picture));
    }
    // Each picture on its own thread: decoding, converting and encoding are all work.
    QtConcurrent::blockingMap(pictures,
                              [&](TPicture &picture) { convertPicture(picture, colours); });
    for (TPicture &picture : pictures) {
        if (picture.converted.empty())
            return unconverted();
        replacePicture(picture.stream, picture.converted, picture.width, picture.height,
                       picture.jpeg ? "/DCTDecode" : "/FlateDecode");
    }
    return {};
}
