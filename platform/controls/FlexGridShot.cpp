// Not part of the library: renders a flex grid with a fixed header row and name column,
// unscrolled and scrolled to its bottom right, to PNGs to look at.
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
    using platform::controls::FlexGrid;
    FlexGrid grid;
    const QStringList headers = {"Volume", "Location", "Type", "Size (MB)", "Used (%)",
                                 "Modified"};
    grid.SetCols(static_cast<int>(headers.size()));
    grid.SetRows(101);
    for (int col = 0; col < grid.Cols(); ++col) {
        grid.SetTextMatrix(0, col, headers[col]);
        grid.SetColWidth(col, col == 1 ? 2400 : 1300);
    }
    for (int row = 1; row < grid.Rows(); ++row) {
        grid.SetTextMatrix(row, 0, QStringLiteral("DATA%1").arg(row, 3, 10, QLatin1Char('0')));
        grid.SetTextMatrix(row, 1, QStringLiteral("/var/lib/zem/prod/data%1").arg(row));
        grid.SetTextMatrix(row, 2, row % 7 == 0 ? QStringLiteral("LOG") : QStringLiteral("DATA"));
        grid.SetTextMatrix(row, 3, QString::number(512 * (1 + row % 5)));
        grid.SetTextMatrix(row, 4, QString::number((row * 37) % 100));
        grid.SetTextMatrix(row, 5, QStringLiteral("2026-12-%1 02:00").arg(1 + row % 16, 2, 10,
                                                                          QLatin1Char('0')));
    }
    grid.resize(420, 220);
    grid.show();
    QApplication::processEvents();
    bool ok = grid.grab().save(QString::fromLocal8Bit(argv[1]));
    grid.SetRow(95);
    grid.SetCol(3);
    grid.SetTopRow(100);
    grid.SetLeftCol(grid.Cols() - 1);
    QApplication::processEvents();
    ok = grid.grab().save(QString::fromLocal8Bit(argv[2])) && ok;
    return ok ? 0 : 1;
}
