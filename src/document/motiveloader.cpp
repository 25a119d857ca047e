#include "document/motiveloader.h"

#include "thumbs/thumblist.h"

#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>

namespace {

// Made before the window shows the project: more than a maximized grid shows, within a
// time the user does not notice.
constexpr int kFirstScreenEntries = 160;
constexpr qint64 kFirstScreenMilliseconds = 150;
// One slice between two rounds of the window's events.
constexpr qint64 kSliceMilliseconds = 25;

} // namespace

TMotiveLoader::TMotiveLoader(TThumbList &list, QObject *parent) : QObject(parent), m_list(list) {}

void TMotiveLoader::start(const QStringList &paths)
{
    cancel();
    m_maker = std::make_unique<TMotiveEntryMaker>();
    m_paths = paths;
    m_made.assign(std::size_t(paths.size()), false);
    m_pending.clear();
    for (int i = 0; i < paths.size(); ++i) {
        m_list.Insert(i, TMotiveEntryMaker::placeholder(paths.at(i)));
        m_pending.push_back(std::size_t(i));
    }
    QElapsedTimer clock;
    clock.start();
    while (isLoading() && m_next < std::size_t(kFirstScreenEntries) &&
           clock.elapsed() < kFirstScreenMilliseconds)
        makeEntry(m_next++);
    if (isLoading())
        scheduleSlice();
    else
        endLoading();
}

void TMotiveLoader::makeEntry(std::size_t pendingIndex)
{
    const std::size_t index = m_pending[pendingIndex];
    if (m_made[index])
        return; // asked for earlier
    m_made[index] = true;
    ++m_madeCount;
    std::unique_ptr<TThumb> made = m_maker->make(m_paths.at(qsizetype(index)));
    made->Selected = m_list.Thumbs(int(index))->Selected;
    m_list.Replace(int(index), std::move(made));
}

void TMotiveLoader::ensureLoaded(int index)
{
    if (!isLoading() || index < 0 || std::size_t(index) >= m_made.size() || m_made[index])
        return;
    // The pending entries are in list order: the one at `index` is found by its place.
    const auto at = std::lower_bound(m_pending.begin() + qsizetype(m_next), m_pending.end(),
                                     std::size_t(index));
    if (at != m_pending.end() && *at == std::size_t(index))
        makeEntry(std::size_t(at - m_pending.begin()));
}

void TMotiveLoader::finish()
{
    if (!isLoading())
        return;
    while (isLoading())
        makeEntry(m_next++);
    const int count = int(m_made.size());
    endLoading();
    emit progress(count, count);
}

void TMotiveLoader::cancel()
{
    ++m_generation;
    endLoading();
}

// Lets go of the libraries and the list of what was made.
void TMotiveLoader::endLoading()
{
    m_maker.reset();
    m_pending.clear();
    m_made.clear();
    m_paths.clear();
    m_next = 0;
    m_madeCount = 0;
}

void TMotiveLoader::scheduleSlice()
{
    if (m_scheduledFor == m_generation)
        return;
    m_scheduledFor = m_generation;
    const quint64 generation = m_generation;
    // A timer of no interval runs once the window's pending events are handled.
    QTimer::singleShot(0, this, [this, generation] {
        if (generation != m_generation)
            return;
        m_scheduledFor = 0;
        makeSlice();
    });
}

void TMotiveLoader::makeSlice()
{
    if (!isLoading())
        return;
    QElapsedTimer clock;
    clock.start();
    while (isLoading() && clock.elapsed() < kSliceMilliseconds)
        makeEntry(m_next++);
    const int done = int(m_madeCount);
    const int count = int(m_made.size());
    if (isLoading())
        scheduleSlice();
    else
        endLoading();
    emit progress(done, count);
}
