#pragma once

#include "document/motiveentries.h"

#include <QObject>
#include <QStringList>

#include <memory>
#include <vector>

class TThumbList;

// Fills the motive list of a project being opened. Every motive gets a placeholder entry
// at once (its name, and whether its picture is gone); the first screen of entries is
// made at once too, the rest a slice at a time between the window's events, so that a
// project of thousands of motives shows and answers at once. An entry asked for before
// its turn is made on the spot.
//
// While entries are pending, the list must not be reordered: whoever changes it calls
// finish() first.
class TMotiveLoader : public QObject {
    Q_OBJECT
public:
    explicit TMotiveLoader(TThumbList &list, QObject *parent = nullptr);

    // Puts one entry per path into the (empty) list and makes the first screen of them.
    void start(const QStringList &paths);
    bool isLoading() const { return m_next < m_pending.size(); }
    // Makes the entry at `index` now, when it is still a placeholder.
    void ensureLoaded(int index);
    // Makes every pending entry now.
    void finish();
    // Forgets the pending entries (the list is about to be cleared).
    void cancel();

signals:
    // `done` of `count` entries are made; done == count: all of them.
    void progress(int done, int count);

private:
    void makeEntry(std::size_t pendingIndex);
    void makeSlice();
    void scheduleSlice();
    void endLoading();

    TThumbList &m_list;
    // For one loading only: the libraries it holds open are read afresh by the next.
    std::unique_ptr<TMotiveEntryMaker> m_maker;
    QStringList m_paths;                // of the motives being loaded, in page order
    std::vector<std::size_t> m_pending; // list indexes still holding a placeholder
    std::vector<bool> m_made;           // by list index
    std::size_t m_next = 0;             // next in m_pending to make
    std::size_t m_madeCount = 0;
    quint64 m_generation = 1;   // a slice of a cancelled loading does nothing
    quint64 m_scheduledFor = 0; // the loading whose next slice is posted; 0: none
};
