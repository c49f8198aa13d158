// Fuzz target for the splitting of " | " tables in server replies: the first line of the input
// is the header, the rest the rows; every line is also walked with NextResultLine.

#include "views/core/modGlobal.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    namespace g = zemviews::modGlobal;
    const QString text
        = QString::fromUtf8(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    qint32 pos = 1;
    const QString header = g::NextResultLine(text, pos);
    const QString rows = text.mid(pos - 1);
    g::ColumnTable start(g::InitialColumnBound + 1);
    g::ColumnTable width(g::InitialColumnBound + 1);
    qint16 count = 0;
    const QStringList titles = g::SplitResultHeader(header, start, width, count);
    if (count < 0 || titles.size() != qsizetype(count) || start.size() <= count
        || width.size() <= count)
        __builtin_trap();
    for (const QStringList &cells : g::SplitResultRows(rows, start, width, count)) {
        if (cells.size() > qsizetype(count) + 1)
            __builtin_trap();
    }
    qint32 walk = 1;
    for (int lines = 0; walk <= text.size() && lines < 100000; ++lines) {
        const qint32 before = walk;
        g::NextResultLine(text, walk);
        if (walk <= before)
            __builtin_trap();
    }
    return 0;
}
