#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>

#include <deque>
#include <mutex>

// Picture memory that a series of decodes hands on: file bytes, decoded pictures and other
// bitmaps of the pages of one print job. Memory the process never touched costs a page
// fault for every 4 KB on first use, which on a virtual machine takes longer than
// decoding the pixels written into it; pages of one job mostly have pictures and bands
// of one size, so the memory of a finished page serves the next. Safe to share between
// threads. What it keeps is bounded (two full-size photos' pixels, a few files' bytes);
// the oldest go first.
class TPictureMemory {
public:
    // An image of this size and format: one given back before, or new memory for large
    // pages (AllocateForLargePages). Its pixels are undefined. Null when the size or the
    // format is, or there is no memory.
    QImage takeImage(QSize size, QImage::Format format);
    // Keeps the image for a later takeImage, unless another copy still shares its pixels.
    void giveBack(QImage image);

    // An empty byte array with room for at least `capacity` bytes, in the same way.
    QByteArray takeBytes(qint64 capacity);
    void giveBack(QByteArray bytes);

private:
    static constexpr qint64 KeptFromBytes = 64 * 1024;
    static constexpr qint64 KeptImageBytes = 96 * 1024 * 1024;
    static constexpr qint64 KeptFileBytes = 32 * 1024 * 1024;

    std::mutex m_mutex;
    std::deque<QImage> m_images;
    std::deque<QByteArray> m_bytes;
};
