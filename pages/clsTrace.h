#pragma once

#include <QString>

#include <array>
#include <cstdint>
#include <functional>

namespace zempages {

// A timing trace: each line carries the milliseconds since StartLogging; sections opened by
// Push and closed by Pop are indented and report their duration. Every line is appended to
// the file and on disk when the call returns. Failures return false with LastError set.
class clsTrace final
{
public:
    // Milliseconds of a steady clock unless another source is given (tests).
    explicit clsTrace(std::function<uint32_t()> clock = {});

    bool StartLogging(const QString &fileName);
    bool Text(const QString &text);
    bool Push(const QString &text);
    bool Pop(const QString &text);
    bool StopLogging();
    QString LastError() const { return m_lastError; }

    // "00,000,000" with the locale's thousands separator.
    static QString Stamp(qint64 milliseconds);

private:
    static constexpr int MaxDepth = 1025;

    uint32_t Elapsed();
    bool WriteLine(const QString &line);

    std::function<uint32_t()> m_clock;
    QString m_fileName;
    QString m_lastError;
    uint32_t m_start = 0;
    bool m_started = false; // a first line was written
    std::array<qint32, MaxDepth> m_sections{};
    int m_depth = 0;
    qint32 m_elapsed = 0;
    qint32 m_sectionTime = 0;
};

} // namespace zempages
