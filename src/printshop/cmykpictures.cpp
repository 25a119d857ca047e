#include "printshop/cmykpictures.h"

#include "i18n/babylon.h"
#include "printshop/qpdfpages.h"

#include <QImage>
#include <QtConcurrent>

#include <lcms2.h>
#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>
#include <memory>
#include <string>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// The quality Qt's PDF writer gives its JPEG pictures.
constexpr int kJpegQuality = 94;

// One conversion from sRGB to the profile, shared by the threads that convert pictures
// (a transform without its cache may be used by several at once).
class TCmykTransform {
public:
    explicit TCmykTransform(const QString &profile)
    {
        cmsHPROFILE rgb = cmsCreate_sRGBProfile();
        const QByteArray path = profile.toLocal8Bit();
        cmsHPROFILE cmyk = cmsOpenProfileFromFile(path.constData(), "r");
        if (rgb && cmyk)
            m_transform = cmsCreateTransform(rgb, TYPE_RGB_8, cmyk, TYPE_CMYK_8, INTENT_PERCEPTUAL,
                                             cmsFLAGS_BLACKPOINTCOMPENSATION | cmsFLAGS_NOCACHE);
        if (rgb)
            cmsCloseProfile(rgb);
        if (cmyk)
            cmsCloseProfile(cmyk);
    }
    ~TCmykTransform()
    {
        if (m_transform)
            cmsDeleteTransform(m_transform);
    }
    TCmykTransform(const TCmykTransform &) = delete;
    TCmykTransform &operator=(const TCmykTransform &) = delete;
    bool ok() const { return m_transform != nullptr; }

    // Rows of packed RGB in, rows of packed CMYK out.
    std::string convert(const unsigned char *rgb, int width, int height, int rgbStride) const
    {
        std::string cmyk(size_t(width) * size_t(height) * 4, '\0');
        cmsDoTransformLineStride(m_transform, rgb, cmyk.data(), cmsUInt32Number(width),
                                 cmsUInt32Number(height), cmsUInt32Number(rgbStride),
                                 cmsUInt32Number(width) * 4, 0, 0);
        return cmyk;
    }

private:
    cmsHTRANSFORM m_transform = nullptr;
};

struct JpegError {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

[[noreturn]] void jpegFailed(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<JpegError *>(info->err)->jump, 1);
}

// CMYK pixels as a JPEG without Adobe's marker: with it, readers differ on whether the
// values are inverted; without it, every reader takes them as they are.
std::string cmykJpeg(const std::string &cmyk, int width, int height)
{
    jpeg_compress_struct info{};
    JpegError error{};
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = jpegFailed;
    unsigned char *memory = nullptr;
    unsigned long size = 0;
    if (setjmp(error.jump)) {
        jpeg_destroy_compress(&info);
        free(memory);
        return {};
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, &memory, &size);
    info.image_width = JDIMENSION(width);
    info.image_height = JDIMENSION(height);
    info.input_components = 4;
    info.in_color_space = JCS_CMYK;
    jpeg_set_defaults(&info);
    jpeg_set_colorspace(&info, JCS_CMYK);
    info.write_Adobe_marker = FALSE;
    jpeg_set_quality(&info, kJpegQuality, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = reinterpret_cast<JSAMPROW>(const_cast<char *>(cmyk.data())) +
                       size_t(info.next_scanline) * size_t(width) * 4;
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::string bytes(reinterpret_cast<const char *>(memory), size);
    free(memory);
    return bytes;
}

// A picture to convert: its stream and what it becomes.
struct TPicture {
    QPDFObjectHandle stream;
    bool jpeg = false;
    std::string source; // the JPEG's bytes, or the decoded RGB pixels
    int width = 0;
    int height = 0;
    std::string converted; // empty: left as it was
};

bool isRgbPicture(QPDFObjectHandle stream)
{
    QPDFObjectHandle dict = stream.getDict();
    return dict.getKey("/Subtype").isNameAndEquals("/Image") &&
           dict.getKey("/ColorSpace").isNameAndEquals("/DeviceRGB") &&
           dict.getKey("/BitsPerComponent").isInteger() &&
           dict.getKey("/BitsPerComponent").getIntValue() == 8 &&
           !dict.getKey("/Decode").isArray() && dict.getKey("/Width").isInteger() &&
           dict.getKey("/Height").isInteger();
}

void convertPicture(TPicture &picture, const TCmykTransform &transform)
{
    if (picture.jpeg) {
        const QImage decoded =
            QImage::fromData(
                QByteArray::fromRawData(picture.source.data(), qsizetype(picture.source.size())),
                "JPEG")
                .convertToFormat(QImage::Format_RGB888);
        if (decoded.isNull() || decoded.width() != picture.width ||
            decoded.height() != picture.height)
            return;
        picture.converted =
            cmykJpeg(transform.convert(decoded.constBits(), decoded.width(), decoded.height(),
                                       int(decoded.bytesPerLine())),
                     picture.width, picture.height);
        return;
    }
    if (picture.source.size() != size_t(picture.width) * size_t(picture.height) * 3)
        return;
    // Compressed here, on this thread, rather than one after the other by the writer.
    const std::string cmyk =
        transform.convert(reinterpret_cast<const unsigned char *>(picture.source.data()),
                          picture.width, picture.height, picture.width * 3);
    const QByteArray deflated =
        qCompress(reinterpret_cast<const uchar *>(cmyk.data()), qsizetype(cmyk.size()));
    // qCompress puts the length before the zlib stream that FlateDecode reads.
    picture.converted.assign(deflated.constData() + 4, size_t(deflated.size() - 4));
}

} // namespace

TPdfBytes ConvertPicturesToCmyk(const QByteArray &pdfBytes, const QString &cmykProfile)
{
    TPdfBytes result;
    const TCmykTransform transform(cmykProfile);
    if (!transform.ok()) {
        result.error = FormatMessage(Translate(u"CmykProfileUnreadable"_s,
                                               u"Das Farbprofil %s kann nicht gelesen werden."_s),
                                     {cmykProfile});
        return result;
    }
    try {
        QPDF pdf;
        QuietQpdf(pdf);
        pdf.processMemoryFile("pages.pdf", pdfBytes.constData(), size_t(pdfBytes.size()));
        std::vector<TPicture> pictures;
        for (QPDFObjectHandle object : pdf.getAllObjects()) {
            if (!object.isStream() || !isRgbPicture(object))
                continue;
            TPicture picture;
            picture.stream = object;
            QPDFObjectHandle dict = object.getDict();
            picture.width = int(dict.getKey("/Width").getIntValue());
            picture.height = int(dict.getKey("/Height").getIntValue());
            QPDFObjectHandle filter = dict.getKey("/Filter");
            picture.jpeg = filter.isNameAndEquals("/DCTDecode") ||
                           (filter.isArray() && filter.getArrayNItems() == 1 &&
                            filter.getArrayItem(0).isNameAndEquals("/DCTDecode"));
            std::shared_ptr<Buffer> data;
            if (picture.jpeg)
                data = object.getRawStreamData();
            else if (object.pipeStreamData(nullptr, 0, qpdf_dl_generalized))
                data = object.getStreamData(qpdf_dl_generalized);
            else
                continue; // a filter QPDF cannot undo: Ghostscript converts it
            picture.source.assign(reinterpret_cast<const char *>(data->getBuffer()),
                                  data->getSize());
            pictures.push_back(std::move(picture));
        }
        // Each picture on its own thread: decoding, converting and encoding are all work.
        QtConcurrent::blockingMap(pictures,
                                  [&](TPicture &picture) { convertPicture(picture, transform); });
        for (TPicture &picture : pictures) {
            if (picture.converted.empty())
                continue;
            const QPDFObjectHandle filter =
                QPDFObjectHandle::newName(picture.jpeg ? "/DCTDecode" : "/FlateDecode");
            picture.stream.replaceStreamData(picture.converted, filter,
                                             QPDFObjectHandle::newNull());
            picture.stream.getDict().replaceKey("/ColorSpace",
                                                QPDFObjectHandle::newName("/DeviceCMYK"));
        }
        result.pages = int(pdf.getAllPages().size());
        result.bytes = PdfBytes(pdf);
    } catch (const std::exception &failure) {
        result.error = QpdfFailure(failure);
    }
    return result;
}
