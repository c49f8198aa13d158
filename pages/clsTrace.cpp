/*
 * Writes a trace whose lines share one time base, the clock value taken by StartLogging. Text,
 * Push, Pop and StopLogging each take the elapsed time once, build a line and hand it to
 * WriteLine, which opens and closes the file for that line. Push and Pop share a stack of start
 * times, and its depth also sets the indentation.
 */
#include "pages/clsTrace.h"

#include <QFile>
#include <QLocale>

#include <chrono>

namespace zempages {

namespace {
const QString Blanks11 = QString(11, u' ');
// As wide as a section duration in brackets plus a blank, so the > of Push stands exactly above
// the < of Pop.
const QString Blanks13 = QString(13, u' ');
} // namespace

clsTrace::clsTrace(std::function<uint32_t()> clock)
    : m_clock(std::move(clock))
{
    if (!m_clock) {
        m_clock = [] {
            using namespace std::chrono;
            // The cast keeps the low 32 bits; that is enough because only differences of clock
            // values are used.
            return uint32_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
        };
    }
}

QString clsTrace::Stamp(qint64 milliseconds)
{
    const QString separator = QLocale().groupSeparator();
    QString digits = QString::number(milliseconds < 0 ? -milliseconds : milliseconds).rightJustified(8, u'0');
    // Inserts from the right, so the positions still to come do not shift: 1200 is padded to
    // 00001200, then becomes 00001,200 and 00,001,200.
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3)
        digits.insert(at, separator);
    return milliseconds < 0 ? u'-' + digits : digits;
}

uint32_t clsTrace::Elapsed()
{
    // Unsigned subtraction stays right when the clock wraps past zero between the start and now.
    // The signed result holds about 24 days of milliseconds.
    m_elapsed = qint32(m_clock() - m_start);
    return uint32_t(m_elapsed);
}

bool clsTrace::StartLogging(const QString &fileName)
{
    m_fileName = fileName;
    m_start = m_clock();
    m_elapsed = 0;
    return WriteLine(u'[' + Stamp(0) + u']' + Blanks11 + QStringLiteral("Beginning"));
}

bool clsTrace::Text(const QString &text)
{
    // Before the first written line this is a silent success, so callers need not check whether
    // tracing is on. Push and Pop do not have this exception.
    if (!m_started)
        return true;
    Elapsed();
    return WriteLine(u'[' + Stamp(m_elapsed) + u']' + Blanks11 + QString(m_depth, u' ') + text);
}

bool clsTrace::Push(const QString &text)
{
    if (m_depth >= MaxDepth) {
        m_lastError = QStringLiteral("Subscript out of range");
        return false;
    }
    Elapsed();
    m_sections[size_t(m_depth)] = m_elapsed;
    if (!WriteLine(u'[' + Stamp(m_elapsed) + u']' + Blanks13 + QStringLiteral("> ")
                   + QString(m_depth, u' ') + text))
        return false;
    // Raised only after the line is written, so a failed Push opens no section and must not be
    // matched by a Pop.
    ++m_depth;
    return true;
}

bool clsTrace::Pop(const QString &text)
{
    if (m_depth <= 0) {
        m_lastError = QStringLiteral("Subscript out of range");
        return false;
    }
    Elapsed();
    // The line uses the lowered depth to line up with its Push, but the member changes only after
    // the write, so a failed Pop leaves the section open.
    const int depth = m_depth - 1;
    const qint32 sectionTime = m_elapsed - m_sections[size_t(depth)];
    if (!WriteLine(u'[' + Stamp(m_elapsed) + QStringLiteral("][") + Stamp(sectionTime)
                   + QStringLiteral("] < ") + QString(depth, u' ') + text))
        return false;
    m_depth = depth;
    m_sectionTime = sectionTime;
    return true;
}

bool clsTrace::StopLogging()
{
    if (!m_started)
        return true;
    Elapsed();
    return WriteLine(u'[' + Stamp(m_elapsed) + u']' + Blanks11 + QStringLiteral("Ending"));
}

bool clsTrace::WriteLine(const QString &line)
{
    if (m_fileName.isEmpty()) {
        m_lastError = QStringLiteral("Bad file name or number");
        return false;
    }
    QFile file(m_fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) {
        m_lastError = file.errorString();
        return false;
    }
    // The file is not opened in text mode, so the line end is written out here and stays as it is
    // on every platform.
    const QByteArray bytes = (line + QStringLiteral("\r\n")).toLocal8Bit();
    if (file.write(bytes) != bytes.size()) {
        m_lastError = file.errorString();
        return false;
    }
    m_started = true;
    m_lastError.clear();
    return true;
}

} // namespace zempages
