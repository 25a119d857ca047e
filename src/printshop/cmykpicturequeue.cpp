/*
 * Converts pictures on a thread pool and finds each result again by a number. standIn() queues a
 * picture and returns an image whose width is the picture's place in m_pictures, counted from 1;
 * converted() turns that width back into the place and waits for the result. m_pictures has no
 * lock, so the two must not run at the same time.
 */
#include "printshop/cmykpicturequeue.h"

#include "printshop/cmykcolours.h"

#include <QtConcurrent>

namespace {

std::shared_ptr<const TCmykPicture> convert(const TCmykColours &colours, const QImage &picture,
                                            TCmykPictureKind kind)
{
    auto result = std::make_shared<TCmykPicture>();
    result->width = picture.width();
    result->height = picture.height();
    result->deflated = kind == TCmykPictureKind::Graphic;
    result->bytes =
        result->deflated ? DeflatedCmykGraphic(picture, colours) : CmykJpeg(picture, colours);
    return result;
}

} // namespace

TCmykPictureQueue::TCmykPictureQueue(std::shared_ptr<const TCmykColours> colours)
    : m_colours(std::move(colours))
{
    m_converters.setMaxThreadCount(std::max(1, QThread::idealThreadCount()));
}

TCmykPictureQueue::~TCmykPictureQueue()
{
    m_converters.waitForDone();
}

QImage TCmykPictureQueue::standIn(const QImage &picture, TCmykPictureKind kind)
{
    // Each thread may convert one while one more waits for it.
    const std::size_t waitingAtMost = std::size_t(2 * m_converters.maxThreadCount());
    // Waits in order of arrival: with 4 threads 8 pictures may be open, so the ninth call first
    // waits for picture 1.
    while (m_pictures.size() - m_firstUnfinished >= waitingAtMost)
        m_pictures[m_firstUnfinished++].waitForFinished();
    m_pictures.push_back(QtConcurrent::run(&m_converters, [colours = m_colours, picture, kind] {
        return convert(*colours, picture, kind);
    }));
    QImage standIn(int(m_pictures.size()), 1, QImage::Format_RGB32);
    standIn.fill(Qt::white);
    return standIn;
}

std::shared_ptr<const TCmykPicture> TCmykPictureQueue::converted(int standInWidth)
{
    if (standInWidth < 1 || standInWidth > int(m_pictures.size()))
        return nullptr;
    return m_pictures[std::size_t(standInWidth - 1)].result();
}
