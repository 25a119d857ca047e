/*
 * Grants and takes back shares of a fixed byte total under one mutex. Reserve queues a ticket and
 * sleeps until it is the oldest and its bytes fit; Release lowers the count and wakes the
 * sleepers. A granted caller must later release the same number of bytes.
 */
#include "imaging/decodebudget.h"

#include "imaging/limits.h"

#include <algorithm>

TDecodeBudget &TDecodeBudget::Process()
{
    static auto *budget = new TDecodeBudget(ProcessDecodeBudget);
    return *budget;
}

TDecodeBudget::Outcome TDecodeBudget::Reserve(qint64 bytes, std::chrono::milliseconds wait)
{
    bytes = std::max<qint64>(bytes, 0);
    // Refused before queuing, as it would otherwise block later requests for its whole wait.
    if (bytes > m_total)
        return Outcome::TooLarge;
    std::unique_lock lock(m_mutex);
    const quint64 ticket = m_nextTicket++;
    m_waiting.push_back(ticket);
    const bool granted = m_changed.wait_for(
        lock, wait, [&] { return m_waiting.front() == ticket && m_inUse + bytes <= m_total; });
    // Granted or given up, the request leaves the queue and the next one may go.
    m_waiting.erase(std::find(m_waiting.begin(), m_waiting.end(), ticket));
    if (granted) {
        m_inUse += bytes;
        m_peak = std::max(m_peak, m_inUse);
    }
    // Wakes all, since only the holder of the oldest ticket can proceed.
    m_changed.notify_all();
    return granted ? Outcome::Granted : Outcome::TimedOut;
}

void TDecodeBudget::Release(qint64 bytes)
{
    {
        std::lock_guard lock(m_mutex);
        m_inUse -= std::max<qint64>(bytes, 0);
    }
    m_changed.notify_all();
}

qint64 TDecodeBudget::InUse() const
{
    std::lock_guard lock(m_mutex);
    return m_inUse;
}

qint64 TDecodeBudget::Peak() const
{
    std::lock_guard lock(m_mutex);
    return m_peak;
}

void TDecodeBudget::ResetPeak()
{
    std::lock_guard lock(m_mutex);
    m_peak = m_inUse;
}
