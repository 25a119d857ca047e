/*
 * Decodes JPEG 2000 data held in memory into a 32-bit QImage through OpenJPEG, or reads just its
 * size. The raw SIZ fields are checked first, then Session opens the codec over a memory stream
 * and reads the header. ReadJpeg2000 next counts the bytes the decode needs, reserves them, and
 * only then decodes and converts the samples to 8 bits. Each step relies on the one before it, so
 * the order must stay. A failure at any step gives a null image or an invalid size.
 */
#include "imaging/jp2reader.h"

#include "imaging/limits.h"

#include <openjpeg.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>

namespace {

struct MemoryStream {
    // A view only: the caller's bytes must outlive the session that reads them.
    QByteArrayView data;
    // Stays within 0 and data.size(), as the three callbacks below keep it.
    OPJ_OFF_T pos = 0;
};

OPJ_SIZE_T readBytes(void *buffer, OPJ_SIZE_T count, void *user)
{
    auto *m = static_cast<MemoryStream *>(user);
    const OPJ_OFF_T left = m->data.size() - m->pos;
    // OpenJPEG takes -1, not 0, as the end of the stream.
    if (left <= 0)
        return OPJ_SIZE_T(-1);
    const auto n = std::min<OPJ_SIZE_T>(count, OPJ_SIZE_T(left));
    std::memcpy(buffer, m->data.data() + m->pos, n);
    m->pos += OPJ_OFF_T(n);
    return n;
}

OPJ_OFF_T skipBytes(OPJ_OFF_T count, void *user)
{
    auto *m = static_cast<MemoryStream *>(user);
    // A skip past either end stops there, and the distance really moved is returned.
    const OPJ_OFF_T target = std::clamp<OPJ_OFF_T>(m->pos + count, 0, m->data.size());
    const OPJ_OFF_T skipped = target - m->pos;
    m->pos = target;
    return skipped;
}

OPJ_BOOL seekTo(OPJ_OFF_T position, void *user)
{
    auto *m = static_cast<MemoryStream *>(user);
    if (position < 0 || position > m->data.size())
        return OPJ_FALSE;
    m->pos = position;
    return OPJ_TRUE;
}

void quiet(const char *, void *) {}

// Does no bounds check; the caller makes sure that four bytes follow `at`.
quint32 bigEndian32(QByteArrayView data, qsizetype at)
{
    quint32 value = 0;
    for (qsizetype i = 0; i < 4; ++i)
        value = (value << 8) | quint8(data[at + i]);
    return value;
}

// The fields of the codestream's SIZ segment that say how much OpenJPEG sets up.
struct SizeSegment {
    qint64 xsiz, ysiz, xosiz, yosiz, xtsiz, ytsiz, xtosiz, ytosiz, components;
};

// The SIZ segment, or nothing when the data has none; `truncated` when it is cut short.
std::optional<SizeSegment> readSizeSegment(QByteArrayView data, bool *truncated)
{
    static const char siz[] = "\xFF\x4F\xFF\x51";
    // Searching for the marker serves a bare codestream and one wrapped in JP2 boxes alike.
    const qsizetype marker = data.indexOf(QByteArrayView(siz, 4));
    const qsizetype fields = marker + 8; // Xsiz, after SOC, SIZ, Lsiz and Rsiz
    *truncated = marker >= 0 && data.size() < fields + 34;
    if (marker < 0 || *truncated)
        return std::nullopt;
    // Eight 4-byte fields and the 2-byte component count make up the 34 bytes checked above.
    const auto field = [&](int n) { return qint64(bigEndian32(data, fields + 4 * n)); };
    return SizeSegment{
        field(0), field(1), field(2),
        field(3), field(4), field(5),
        field(6), field(7), (quint8(data[fields + 32]) << 8) | quint8(data[fields + 33])};
}

// Checks the picture size, tiles and components the codestream's SIZ segment claims
// before OpenJPEG reads the header, which sets up every component of every tile. Data
// without a SIZ segment is left to OpenJPEG to refuse.
bool sizeSegmentAllowed(QByteArrayView data)
{
    bool truncated = false;
    const std::optional<SizeSegment> s = readSizeSegment(data, &truncated);
    // An absent segment passes and a truncated one fails, though both come back as nothing.
    if (!s)
        return !truncated;
    // The picture must have an area, tiles must have a size because they become divisors, and the
    // tile grid may not start after the picture does.
    if (s->xsiz <= s->xosiz || s->ysiz <= s->yosiz || s->xtsiz == 0 || s->ytsiz == 0 ||
        s->xtosiz > s->xosiz || s->ytosiz > s->yosiz)
        return false;
    // The fields are unsigned 32-bit, so a huge side could turn negative as an int. Capping at one
    // past the limit keeps it positive and still over the limit.
    if (!PictureSizeAllowed(QSize(int(std::min<qint64>(s->xsiz - s->xosiz, MaxPictureSide + 1)),
                                  int(std::min<qint64>(s->ysiz - s->yosiz, MaxPictureSide + 1)))))
        return false;
    return Jpeg2000TileComponents(data) <= MaxJpeg2000TileComponents;
}

} // namespace

qint64 Jpeg2000TileComponents(QByteArrayView data)
{
    bool truncated = false;
    const std::optional<SizeSegment> s = readSizeSegment(data, &truncated);
    // Returning 0 here also keeps zero tile sizes out of the divisions below.
    if (!s || s->xsiz <= s->xtosiz || s->ysiz <= s->ytosiz || s->xtsiz == 0 || s->ytsiz == 0)
        return 0;
    // Each count is capped, so the product (with at most 65,535 components) cannot
    // overflow; every limit that reads it is far below the cap.
    constexpr qint64 cap = qint64(1) << 20;
    // Rounds up so a partial tile counts: 1000 columns from origin 0 in tiles of 256 give (1000 +
    // 255) / 256 = 4.
    const qint64 tilesAcross = std::min(cap, (s->xsiz - s->xtosiz + s->xtsiz - 1) / s->xtsiz);
    const qint64 tilesDown = std::min(cap, (s->ysiz - s->ytosiz + s->ytsiz - 1) / s->ytsiz);
    return tilesAcross * tilesDown * std::max<qint64>(1, s->components);
}

namespace {

struct CodecDeleter {
    void operator()(opj_codec_t *c) const { opj_destroy_codec(c); }
};
struct StreamDeleter {
    void operator()(opj_stream_t *s) const { opj_stream_destroy(s); }
};
struct ImageDeleter {
    void operator()(opj_image_t *i) const { opj_image_destroy(i); }
};

// A decoder positioned after the header.
struct Session {
    // The stream keeps a pointer to this member, so a session must not be moved once opened.
    // Members are destroyed in reverse order, which ends the stream before the memory it reads.
    MemoryStream memory;
    std::unique_ptr<opj_codec_t, CodecDeleter> codec;
    std::unique_ptr<opj_stream_t, StreamDeleter> stream;
    std::unique_ptr<opj_image_t, ImageDeleter> image;

    bool open(QByteArrayView data)
    {
        if (!sizeSegmentAllowed(data))
            return false;
        memory.data = data;
        // The length test comes first so that bytes 3 and 4 exist. They belong to the signature
        // box that starts a JP2 file; without it the data is read as a bare codestream.
        const bool isJp2 = data.size() >= 12 && data[3] == 0x0C && data[4] == 'j';
        codec.reset(opj_create_decompress(isJp2 ? OPJ_CODEC_JP2 : OPJ_CODEC_J2K));
        stream.reset(opj_stream_create(OPJ_J2K_STREAM_CHUNK_SIZE, OPJ_TRUE));
        if (!codec || !stream)
            return false;
        opj_set_info_handler(codec.get(), quiet, nullptr);
        opj_set_warning_handler(codec.get(), quiet, nullptr);
        opj_set_error_handler(codec.get(), quiet, nullptr);
        // No free function is passed, because the session owns the memory object.
        opj_stream_set_user_data(stream.get(), &memory, nullptr);
        opj_stream_set_user_data_length(stream.get(), OPJ_UINT64(data.size()));
        opj_stream_set_read_function(stream.get(), readBytes);
        opj_stream_set_skip_function(stream.get(), skipBytes);
        opj_stream_set_seek_function(stream.get(), seekTo);

        opj_dparameters_t parameters;
        opj_set_default_decoder_parameters(&parameters);
        if (!opj_setup_decoder(codec.get(), &parameters))
            return false;
        opj_image_t *header = nullptr;
        const bool ok = opj_read_header(stream.get(), codec.get(), &header);
        // Taken over before the result is checked, so an image left by a failed header read is
        // freed too.
        image.reset(header);
        return ok && image && image->numcomps > 0 && PictureSizeAllowed(size());
    }

    QSize size() const
    {
        // Measured on the reference grid at full resolution; valid only after open() has
        // succeeded.
        return QSize(int(image->x1) - int(image->x0), int(image->y1) - int(image->y0));
    }

    int resolutionLevels() const
    {
        opj_codestream_info_v2_t *info = opj_get_cstr_info(codec.get());
        if (!info)
            return 1;
        // Uses the first component's count. With 6 resolutions a caller can reduce by 0 to 5
        // halvings.
        const int levels = info->m_default_tile_info.tccp_info
                               ? int(info->m_default_tile_info.tccp_info[0].numresolutions)
                               : 1;
        opj_destroy_cstr_info(&info);
        return std::max(1, levels);
    }
};

// Expects a precision of 1 to 31, which ReadJpeg2000 checks before sampling.
int sampleTo8Bits(const opj_image_comp_t &comp, OPJ_INT32 value)
{
    // Moves signed samples up to start at zero: for 8 bits, -128 becomes 0 and 127 becomes 255.
    if (comp.sgnd)
        value += 1 << (comp.prec - 1);
    // Scales by shifting: a 12-bit 4095 becomes 255, a 4-bit 15 becomes 240.
    if (comp.prec > 8)
        value >>= comp.prec - 8;
    else if (comp.prec < 8)
        value <<= 8 - comp.prec;
    // Decoded samples can overshoot their nominal range, so the result is clamped.
    return std::clamp(value, 0, 255);
}

} // namespace

QSize Jpeg2000Size(QByteArrayView data)
{
    // Reads the header only; no pixels are decoded and no budget is reserved.
    Session session;
    return session.open(data) ? session.size() : QSize();
}

QImage ReadJpeg2000(QByteArrayView data, int reduction, bool *tooLarge, qint64 budget,
                    TDecodeBudget *shared)
{
    if (tooLarge)
        *tooLarge = false;
    Session session;
    if (!session.open(data))
        return {};
    // Each step halves the sides; a request beyond the stored resolutions gets the smallest one.
    reduction = std::clamp(reduction, 0, session.resolutionLevels() - 1);
    // OpenJPEG keeps every component as 32-bit samples at the decoded resolution; a header
    // may claim thousands of components. The memory is counted before decoding.
    const auto reduced = [reduction](OPJ_UINT32 side) {
        // Halves with rounding up, as OpenJPEG does: a side of 1001 at reduction 2 gives (1001 +
        // 3) >> 2 = 251.
        return (qint64(side) + (qint64(1) << reduction) - 1) >> reduction;
    };
    // Falls with each component's samples; -1 marks a refusal and ends the loop.
    qint64 remaining = budget;
    for (OPJ_UINT32 c = 0; c < session.image->numcomps && remaining >= 0; ++c) {
        const opj_image_comp_t &comp = session.image->comps[c];
        const qint64 w = reduced(comp.w), h = reduced(comp.h);
        if (!DecodeBytesAllowed(w, h, 4, remaining))
            remaining = -1;
        else
            remaining -= w * h * 4;
    }
    const QSize full = session.size();
    const qint64 outWidth = reduced(OPJ_UINT32(full.width()));
    const qint64 outHeight = reduced(OPJ_UINT32(full.height()));
    if (remaining < 0 || !DecodeBytesAllowed(outWidth, outHeight, 4, remaining)) {
        if (tooLarge)
            *tooLarge = true;
        return {};
    }
    // Component samples plus the output image: three components of 1000 x 1000 need 12,000,000 +
    // 4,000,000 bytes.
    const qint64 need = budget - remaining + outWidth * outHeight * 4;
    const TDecodeReservation reservation(shared ? *shared : TDecodeBudget::Process(), need);
    if (!reservation.granted()) {
        // A timeout leaves the flag false, so the caller can tell a busy budget from a picture
        // that can never fit.
        if (tooLarge)
            *tooLarge = reservation.outcome() == TDecodeBudget::Outcome::TooLarge;
        return {};
    }
    // Must be set after the header is read and before decoding starts.
    if (reduction > 0 &&
        !opj_set_decoded_resolution_factor(session.codec.get(), OPJ_UINT32(reduction)))
        return {};
    opj_image_t *image = session.image.get();
    if (!opj_decode(session.codec.get(), session.stream.get(), image) ||
        !opj_end_decompress(session.codec.get(), session.stream.get()))
        return {};

    // The decoded size of the first component sets the output size; the others are mapped onto it.
    const opj_image_comp_t &first = image->comps[0];
    const int width = int(first.w);
    const int height = int(first.h);
    if (width <= 0 || height <= 0 || !PictureSizeAllowed(QSize(width, height)))
        return {};
    // Three or more components are taken as red, green and blue, with further ones ignored; one or
    // two give grey from the first.
    const bool colour = image->numcomps >= 3;
    const int channels = colour ? 3 : 1;
    for (int c = 0; c < channels; ++c) {
        const opj_image_comp_t &comp = image->comps[c];
        if (!comp.data || comp.w == 0 || comp.h == 0 || comp.prec < 1 || comp.prec > 31)
            return {};
    }

    QImage out(width, height, QImage::Format_RGB32);
    if (out.isNull())
        return {};
    // Subsampled components are sampled at the matching position.
    const auto sample = [&](int c, int x, int y) {
        const opj_image_comp_t &comp = image->comps[c];
        // Since x is below width, the result stays below comp.w: at width 1000 and comp.w 500, x =
        // 999 reads column 499.
        const int cx = int(qint64(x) * comp.w / width);
        const int cy = int(qint64(y) * comp.h / height);
        return sampleTo8Bits(comp, comp.data[qint64(cy) * comp.w + cx]);
    };
    for (int y = 0; y < height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < width; ++x) {
            if (colour) {
                line[x] = qRgb(sample(0, x, y), sample(1, x, y), sample(2, x, y));
            } else {
                const int grey = sample(0, x, y);
                line[x] = qRgb(grey, grey, grey);
            }
        }
    }
    return out;
}
