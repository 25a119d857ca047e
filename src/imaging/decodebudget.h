#pragma once

#include <QtGlobal>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>

// A counting gate for decode memory. A decode reserves its estimated peak before it
// allocates anything and gives it back when done; while the budget is taken it waits its
// turn (first come, first served, so a large decode is not starved by small ones).
class TDecodeBudget {
public:
    enum class Outcome {
        Granted,
        TooLarge, // more than the whole budget: it could never be granted
        TimedOut, // others held the budget for the whole wait
    };

    explicit TDecodeBudget(qint64 total) : m_total(total) {}
    TDecodeBudget(const TDecodeBudget &) = delete;
    TDecodeBudget &operator=(const TDecodeBudget &) = delete;

    // The budget of the whole process (ProcessDecodeBudget). It is never destroyed, so a
    // worker still decoding at exit never meets a destroyed gate.
    static TDecodeBudget &Process();

    Outcome Reserve(qint64 bytes, std::chrono::milliseconds wait);
    void Release(qint64 bytes);

    qint64 Total() const { return m_total; }
    qint64 InUse() const;
    // The most reserved at once since the last ResetPeak.
    qint64 Peak() const;
    void ResetPeak();

private:
    const qint64 m_total;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    qint64 m_inUse = 0;
    qint64 m_peak = 0;
    quint64 m_nextTicket = 0;
    std::deque<quint64> m_waiting; // tickets of the requests waiting, oldest first
};

// A reservation held for one decode: released when it goes out of scope.
class TDecodeReservation {
public:
    // How long a decode waits for others before it gives up.
    static constexpr std::chrono::milliseconds Wait{30000};

    TDecodeReservation(TDecodeBudget &budget, qint64 bytes)
        : m_budget(budget), m_bytes(bytes), m_outcome(budget.Reserve(bytes, Wait))
    {
    }
    ~TDecodeReservation()
    {
        if (granted())
            m_budget.Release(m_bytes);
    }
    TDecodeReservation(const TDecodeReservation &) = delete;
    TDecodeReservation &operator=(const TDecodeReservation &) = delete;

    bool granted() const { return m_outcome == TDecodeBudget::Outcome::Granted; }
    TDecodeBudget::Outcome outcome() const { return m_outcome; }

private:
    TDecodeBudget &m_budget;
    qint64 m_bytes;
    TDecodeBudget::Outcome m_outcome;
};
