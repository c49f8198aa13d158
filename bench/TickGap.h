#pragma once

// A timer ticking every few milliseconds in the event loop of this thread and the longest gap
// between two of its ticks (from the start to the stop, both counted): how long the loop was
// kept from running.

#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <functional>

namespace bench {

class TickGap final
{
public:
    // onTick runs at every tick.
    explicit TickGap(int tickMs, std::function<void()> onTick = {})
    {
        m_ticker.setInterval(tickMs);
        QObject::connect(&m_ticker, &QTimer::timeout, [this, onTick = std::move(onTick)] {
            Note();
            if (onTick)
                onTick();
        });
    }
    void Start()
    {
        m_clock.start();
        m_last = 0;
        m_ticker.start();
    }
    // The milliseconds since the start.
    qint64 Stop()
    {
        m_ticker.stop();
        Note();
        return m_last;
    }
    qint64 LongestMs() const { return m_longest; }

private:
    void Note()
    {
        const qint64 now = m_clock.elapsed();
        m_longest = std::max(m_longest, now - m_last);
        m_last = now;
    }

    QTimer m_ticker;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_longest = 0;
};

} // namespace bench
