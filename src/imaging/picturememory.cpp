#include "imaging/picturememory.h"

#include "imaging/limits.h"
#include "platform/memoryadvice.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

QImage TPictureMemory::takeImage(QSize size, QImage::Format format)
{
    if (size.isEmpty() || format <= QImage::Format_Invalid || format >= QImage::NImageFormats)
        return {};
    {
        std::lock_guard lock(m_mutex);
        const auto fits = [&](const QImage &image) {
            return image.size() == size && image.format() == format;
        };
        if (const auto found = std::find_if(m_images.begin(), m_images.end(), fits);
            found != m_images.end()) {
            QImage image = std::move(*found);
            m_images.erase(found);
            return image;
        }
    }
    // The lines as QImage lays them out: whole 32-bit words.
    const qint64 bytesPerLine =
        (qint64(size.width()) * QImage::toPixelFormat(format).bitsPerPixel() + 31) / 32 * 4;
    const qint64 bytes = bytesPerLine * size.height();
    if (bytesPerLine > std::numeric_limits<int>::max() / 2)
        return {};
    void *pixels = AllocateForLargePages(bytes);
    if (!pixels)
        return {};
    return QImage(
        static_cast<uchar *>(pixels), size.width(), size.height(), qsizetype(bytesPerLine), format,
        [](void *memory) { std::free(memory); }, pixels);
}

namespace {

// Drops the oldest until the rest takes at most `limit` bytes.
template<typename Buffer, typename Size>
void keepAtMost(std::deque<Buffer> &kept, qint64 limit, Size size)
{
    qint64 total = 0;
    for (const Buffer &buffer : kept)
        total += size(buffer);
    while (total > limit) {
        total -= size(kept.front());
        kept.pop_front();
    }
}

} // namespace

void TPictureMemory::giveBack(QImage image)
{
    // Pixels another copy still shows must not be written over; small pictures cost
    // little to make anew.
    if (image.sizeInBytes() < KeptFromBytes || !image.isDetached())
        return;
    std::lock_guard lock(m_mutex);
    m_images.push_back(std::move(image));
    keepAtMost(m_images, KeptImageBytes, [](const QImage &i) { return qint64(i.sizeInBytes()); });
}

QByteArray TPictureMemory::takeBytes(qint64 capacity)
{
    {
        std::lock_guard lock(m_mutex);
        const auto roomy = std::find_if(m_bytes.begin(), m_bytes.end(), [&](const QByteArray &b) {
            return b.capacity() >= capacity;
        });
        if (roomy != m_bytes.end()) {
            QByteArray bytes = std::move(*roomy);
            m_bytes.erase(roomy);
            return bytes;
        }
    }
    QByteArray bytes;
    if (capacity > 0 && capacity <= MaxPictureFileBytes + 1) {
        // In whole megabytes: the next file, a little larger, still fits.
        constexpr qint64 Step = 1024 * 1024;
        bytes.reserve(qsizetype((capacity + Step - 1) / Step * Step));
        AdviseLargePages(bytes.data(), bytes.capacity());
    }
    return bytes;
}

void TPictureMemory::giveBack(QByteArray bytes)
{
    if (bytes.capacity() < KeptFromBytes || !bytes.isDetached())
        return;
    bytes.resize(0); // keeps the capacity
    std::lock_guard lock(m_mutex);
    m_bytes.push_back(std::move(bytes));
    keepAtMost(m_bytes, KeptFileBytes, [](const QByteArray &b) { return qint64(b.capacity()); });
}
