#pragma once

#include <QString>
#include <QStringView>

#include <array>

namespace zemobjects {

// Start and width of the "|"-separated columns of one kind of history line, found from the
// first line of that kind in a read. Columns that the line does not reach keep the values
// they had. Positions are 1-based; a column that was never found has start 0 and reads empty.
template <int Columns> class ColumnLayout final
{
public:
    void Set(QStringView line)
    {
        const qsizetype length = line.size();
        qsizetype start = 1;
        for (int column = 0; column < Columns; ++column) {
            const qsizetype bar = line.indexOf(u'|', start - 1);
            m_start[column] = start;
            if (bar < 0) {
                m_width[column] = length + 1 - start;
                return;
            }
            m_width[column] = bar + 1 - start;
            start = bar + 2;
            if (bar + 1 >= length)
                return;
        }
    }
    // Column (1-based) as cut out of the line; empty for a column outside the layout or a
    // start beyond the end of the line.
    QStringView Field(QStringView line, int column) const
    {
        if (column < 1 || column > Columns)
            return {};
        const qsizetype start = m_start[column - 1];
        const qsizetype width = m_width[column - 1];
        if (start < 1 || start > line.size() || width <= 0)
            return {};
        return line.mid(start - 1, width);
    }

private:
    std::array<qsizetype, Columns> m_start{};
    std::array<qsizetype, Columns> m_width{};
};

using HistoryLineLayout = ColumnLayout<15>;
using MediumLineLayout = ColumnLayout<8>;

} // namespace zemobjects
