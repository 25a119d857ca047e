/*
 * Turns a picture into CMYK bytes packed for a PDF, either as a JPEG or as a deflate stream. Both
 * ways first bring the picture to RGB32, the layout TCmykColours reads. The JPEG way converts one
 * strip of rows at a time and feeds it to libjpeg, which writes through Destination straight into
 * the result's block; the other converts the whole graphic at once and hands it to Deflated(). An
 * encoder that reports failure leaves a result of size 0.
 */
#include "printshop/cmykencoding.h"

#include "printshop/cmykcolours.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <jpeglib.h>
#include <vector>

namespace {

constexpr int jpegQuality = 94;
constexpr int rowsAtOnce = 16;

struct JpegError {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

// libjpeg's own error_exit ends the process; this one jumps back to the setjmp in CmykJpeg()
// instead, since libjpeg does not expect it to return. The cast from info->err works because
// manager is the first member of JpegError.
[[noreturn]] void jpegFailed(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<JpegError *>(info->err)->jump, 1);
}

// The JPEG goes into one block as large as the CMYK pixels: a photo's JPEG is far smaller,
// and the pages of the block it never reaches are never touched. Should it not fit, the
// block grows.
struct Destination {
    jpeg_destination_mgr manager{};
    TEncodedPicture *out = nullptr;
    std::size_t capacity = 0;

    static void start(j_compress_ptr) {}

    // libjpeg calls this when the block is full and expects all of it to be taken, whatever
    // next_output_byte and free_in_buffer say, so the whole capacity is copied. Writing goes on
    // right behind the old bytes: a block of 65540 becomes 131080 with 65540 free.
    static boolean grow(j_compress_ptr info)
    {
        auto *self = reinterpret_cast<Destination *>(info->dest);
        const std::size_t larger = self->capacity * 2;
        std::unique_ptr<unsigned char[]> more(new unsigned char[larger]);
        std::memcpy(more.get(), self->out->data.get(), self->capacity);
        self->out->data = std::move(more);
        self->manager.next_output_byte = self->out->data.get() + self->capacity;
        self->manager.free_in_buffer = larger - self->capacity;
        self->capacity = larger;
        return TRUE;
    }

    static void finish(j_compress_ptr info)
    {
        auto *self = reinterpret_cast<Destination *>(info->dest);
        // What was used is the capacity less what libjpeg left free. The size stays 0 until this
        // point.
        self->out->size = self->capacity - self->manager.free_in_buffer;
    }
};

QImage rgb32(const QImage &picture)
{
    return picture.format() == QImage::Format_RGB32 ? picture
                                                    : picture.convertToFormat(QImage::Format_RGB32);
}

} // namespace

TEncodedPicture CmykJpeg(const QImage &source, const TCmykColours &colours)
{
    TEncodedPicture result;
    const QImage picture = rgb32(source);
    const int width = picture.width();
    const int height = picture.height();
    if (width <= 0 || height <= 0)
        return result;
    Destination destination;
    destination.out = &result;
    destination.capacity = std::size_t(width) * std::size_t(height) * 4 + 65536;
    result.data.reset(new unsigned char[destination.capacity]);
    destination.manager.next_output_byte = result.data.get();
    destination.manager.free_in_buffer = destination.capacity;
    destination.manager.init_destination = &Destination::start;
    destination.manager.empty_output_buffer = &Destination::grow;
    destination.manager.term_destination = &Destination::finish;

    std::vector<unsigned char> strip(std::size_t(width) * 4 * rowsAtOnce);
    std::vector<JSAMPROW> rows(rowsAtOnce);
    for (int k = 0; k < rowsAtOnce; ++k)
        rows[std::size_t(k)] = strip.data() + std::size_t(k) * std::size_t(width) * 4;

    jpeg_compress_struct info{};
    JpegError error{};
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = jpegFailed;
    if (setjmp(error.jump)) {
        jpeg_destroy_compress(&info);
        return TEncodedPicture{};
    }
    jpeg_create_compress(&info);
    info.dest = &destination.manager;
    info.image_width = JDIMENSION(width);
    info.image_height = JDIMENSION(height);
    info.input_components = 4;
    info.in_color_space = JCS_CMYK;
    jpeg_set_defaults(&info);
    jpeg_set_colorspace(&info, JCS_CMYK);
    // Must follow jpeg_set_colorspace(), which turns the marker on for CMYK.
    info.write_Adobe_marker = FALSE;
    jpeg_set_quality(&info, jpegQuality, TRUE);
    jpeg_start_compress(&info, TRUE);
    // The size of the whole picture, not of the strip, decides how convert() works: 3000 x 2000 is
    // 6000000 pixels and above its limit of 4194304, though a strip has just 48000. Every strip
    // thus takes the same way.
    const qint64 pixels = qint64(width) * height;
    while (info.next_scanline < info.image_height) {
        const int first = int(info.next_scanline);
        // The last strip may be shorter: 40 rows go as 16, 16 and 8.
        const int count = std::min(rowsAtOnce, height - first);
        colours.convert(picture.constScanLine(first), picture.bytesPerLine(), width, count,
                        strip.data(), pixels);
        jpeg_write_scanlines(&info, rows.data(), JDIMENSION(count));
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return result;
}

TEncodedPicture DeflatedCmykGraphic(const QImage &source, const TCmykColours &colours)
{
    TEncodedPicture result;
    const QImage graphic = rgb32(source);
    if (graphic.isNull())
        return result;
    std::vector<uchar> cmyk(std::size_t(graphic.width()) * std::size_t(graphic.height()) * 4);
    colours.convertGraphic(graphic.constBits(), graphic.bytesPerLine(), graphic.width(),
                           graphic.height(), cmyk.data());
    return Deflated(cmyk.data(), cmyk.size());
}

TEncodedPicture Deflated(const uchar *data, std::size_t size)
{
    TEncodedPicture result;
    // Pictures in CMYK are large and a graphic is mostly paper: the fastest level packs it
    // nearly as well as the best.
    const QByteArray deflated = qCompress(data, qsizetype(size), 1);
    // qCompress puts the length before the zlib stream that FlateDecode reads.
    if (deflated.size() <= 4)
        return result;
    result.size = std::size_t(deflated.size() - 4);
    result.data.reset(new unsigned char[result.size]);
    std::memcpy(result.data.get(), deflated.constData() + 4, result.size);
    return result;
}
