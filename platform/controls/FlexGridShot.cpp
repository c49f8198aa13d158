// Not part of the library: renders a flex grid with two fixed header rows (the upper one
// merged), a fixed name column and some bold, italic and struck-through cells, unscrolled and
// scrolled to its bottom right, to PNGs to look at.
// Usage: zemflexgridshot top.png scrolled.png

#include "platform/controls/FlexGrid.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: zemflexgridshot top.png scrolled.png\n");
        return 2;
    }
    using namespace platform::controls;
    FlexGrid grid;
    const QStringList groups = {"Volume", "Storage", "Storage", "Size", "Size", "Modified"};
    const QStringList headers = {"Name", "Location", "Type", "Size (MB)", "Used (%)", "On"};
    grid.SetCols(static_cast<int>(headers.size()));
    grid.SetRows(102);
    grid.SetFixedRows(2);
    for (int col = 0; col < grid.Cols(); ++col) {
        grid.SetTextMatrix(0, col, groups[col]);
        grid.SetTextMatrix(1, col, headers[col]);
        grid.SetColWidth(col, col == 1 ? 2400 : 1300);
    }
    grid.SetColAlignment(3, flexAlignRightCenter);
    grid.SetColAlignment(4, flexAlignRightCenter);
    grid.SetMergeCells(flexMergeFree);
    grid.SetMergeRow(0, true);
    for (int row = 2; row < grid.Rows(); ++row) {
        const int n = row - 1;
        grid.SetTextMatrix(row, 0, QStringLiteral("DATA%1").arg(n, 3, 10, QLatin1Char('0')));
        grid.SetTextMatrix(row, 1, QStringLiteral("/var/lib/zem/prod/data%1").arg(n));
        grid.SetTextMatrix(row, 2, n % 7 == 0 ? QStringLiteral("LOG") : QStringLiteral("DATA"));
        grid.SetTextMatrix(row, 3, QString::number(512 * (1 + n % 5)));
        grid.SetTextMatrix(row, 4, QString::number((n * 37) % 100));
        grid.SetTextMatrix(row, 5, QStringLiteral("2026-12-%1 02:00").arg(1 + n % 16, 2, 10,
                                                                          QLatin1Char('0')));
    }
    // Log volumes in bold, a nearly full one in italics, a dropped one struck through.
    for (int row = 2; row < grid.Rows(); ++row) {
        grid.SetRow(row);
        for (int col = 1; col < grid.Cols(); ++col) {
            grid.SetCol(col);
            if ((row - 1) % 7 == 0)
                grid.SetCellFontBold(true);
            if (col == 4 && grid.TextMatrix(row, 4).toInt() > 90)
                grid.SetCellFontItalic(true);
            if (row == 4)
                grid.SetCellFontStrikeThrough(true);
        }
    }
    grid.SetRow(2);
    grid.SetCol(1);
    grid.resize(420, 220);
    grid.show();
    QApplication::processEvents();
    bool ok = grid.grab().save(QString::fromLocal8Bit(argv[1]));
    grid.SetRow(95);
    grid.SetCol(3);
    grid.SetTopRow(101);
    grid.SetLeftCol(grid.Cols() - 1);
    QApplication::processEvents();
    ok = grid.grab().save(QString::fromLocal8Bit(argv[2])) && ok;
    return ok ? 0 : 1;
}
