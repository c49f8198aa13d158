/*
 * Keeps the host's event handler and image library for each thread without owning them, and cuts "
 * | " tables from server replies into columns and rows. SplitResultHeader measures the columns and
 * fills the table; SplitResultRows applies it to the lines that NextResultLine delivers.
 * ParseResultHeader and FillResultRows put the results into a list view. The header must come
 * first; later chunks of rows can then use the same table.
 */
#include "views/core/modGlobal.h"

#include "assets/Resource.h"
#include "platform/basic/Basic.h"
#include "platform/com/PropertyBag.h"
#include "platform/controls/ListView.h"
#include "views/core/ZEMDocEventHandler.h"
#include "views/core/ZEMDocView.h"
#include "views/core/modScripting.h"

#include <QPointer>

namespace zemviews::modGlobal {

namespace {

// Neither member keeps its object alive: the QPointer turns null when the handler is destroyed,
// and the weak_ptr expires with the resource's handle.
struct LibraryState
{
    QPointer<ZEMDocEventHandler> eventHandler;
    std::weak_ptr<zemassets::Resource *const> resource; // the host's; expires with it
};

LibraryState &State()
{
    thread_local LibraryState state;
    return state;
}

const QString Separator = QStringLiteral(" | ");

// Cell of the 1-based start and width without its blanks (tabs stay); empty when the line is
// too short.
QString Cell(QStringView line, qint32 start, qint32 width)
{
    // A cell that begins inside the line but runs past its end gives what is there, as mid() stops
    // at the end.
    if (width <= 0 || start < 1 || start > line.size())
        return QString();
    return platform::basic::Trim(line.mid(start - 1, width));
}

} // namespace

void Main()
{
    modScripting::CreateFileSystem();
}

ZEMDocEventHandler *EventHandler()
{
    return State().eventHandler;
}

void SetEventHandler(ZEMDocEventHandler *handler)
{
    State().eventHandler = handler;
}

zemassets::Resource *Resource()
{
    // The lock lasts only for this call, so the returned pointer does not prolong the resource's
    // life; fetch it anew for each use.
    const auto held = State().resource.lock();
    return held ? *held : nullptr;
}

void SetResource(zemassets::Resource *resource)
{
    State().resource = resource ? resource->Handle() : std::weak_ptr<zemassets::Resource *const>();
}

void RaiseActionBegin()
{
    if (ZEMDocEventHandler *handler = EventHandler())
        handler->RaiseActionBegin();
}

void RaiseActionComplete(bool bRefresh)
{
    if (ZEMDocEventHandler *handler = EventHandler())
        handler->RaiseActionComplete(bRefresh);
}

void ReadViewProperties(const platform::com::PropertyBag &bag, ZEMDocView &view)
{
    bool ok = false;
    // toInt sets ok afresh each time, so one unreadable value does not block the next.
    const int appearance = bag.ReadProperty(QStringLiteral("Appearance"), 1).toInt(&ok);
    if (ok)
        view.SetAppearance(static_cast<qint16>(appearance));
    const int borderStyle = bag.ReadProperty(QStringLiteral("BorderStyle"), 0).toInt(&ok);
    if (ok)
        view.SetBorderStyle(static_cast<qint16>(borderStyle));
    const QVariant enabled = bag.ReadProperty(QStringLiteral("Enabled"), true);
    if (enabled.canConvert<bool>())
        view.SetEnabled(enabled.toBool());
}

void WriteViewProperties(platform::com::PropertyBag &bag, const ZEMDocView &view)
{
    // The last argument is the default, and a value equal to it is not stored. It must match the
    // default in ReadViewProperties, or a left-out value would come back changed.
    bag.WriteProperty(QStringLiteral("Appearance"), static_cast<int>(view.Appearance()), 1);
    bag.WriteProperty(QStringLiteral("BorderStyle"), static_cast<int>(view.BorderStyle()), 0);
    bag.WriteProperty(QStringLiteral("Enabled"), view.Enabled(), true);
}

QStringList SplitResultHeader(const QString &sHeader, ColumnTable &aStart, ColumnTable &aWidth,
                              qint16 &nCount)
{
    QStringList titles;
    if (sHeader.isEmpty())
        return titles;
    // Positions are 16-bit: a longer header is read up to its first 32767 characters.
    const QStringView header = QStringView(sHeader).left(32767);
    // Reset only after the test for an empty header, so that such a header keeps the previous
    // count.
    nCount = 0;
    qsizetype start = 1;
    for (;;) {
        const qsizetype found = header.indexOf(Separator, start - 1);
        // For "A | B" the separator is at index 1: the first width is 1 + 1 - 1 = 1 and the next
        // start 1 + 1 + 3 = 5. The last column takes the rest, 5 - 5 + 1 = 1.
        const qsizetype width = found >= 0 ? found + 1 - start : header.size() - start + 1;
        titles.append(platform::basic::Trim(header.mid(start - 1, width)));
        ++nCount;
        if (aStart.size() < 2)
            aStart.resize(InitialColumnBound + 1);
        if (aWidth.size() < aStart.size())
            aWidth.resize(aStart.size());
        // Index 0 is unused, so 11 entries hold 10 columns; the eleventh raises the size to 21 and
        // keeps the earlier entries.
        if (nCount > aStart.size() - 1) {
            aStart.resize(aStart.size() + 10);
            aWidth.resize(aStart.size());
        }
        aStart[nCount] = static_cast<qint16>(start);
        aWidth[nCount] = static_cast<qint16>(width);
        if (found < 0)
            break;
        start = found + 1 + Separator.size();
    }
    return titles;
}

std::vector<QStringList> SplitResultRows(const QString &sRows, const ColumnTable &aStart,
                                         const ColumnTable &aWidth, qint16 nCount)
{
    std::vector<QStringList> rows;
    // Limits the count to what both tables hold. An empty table gives -1, and each line then
    // becomes a single cell.
    const qsizetype columns = std::min<qsizetype>(nCount, std::min(aStart.size(), aWidth.size()) - 1);
    qint32 position = 1;
    // Ends when position reaches the last character: "x\ny" gives one row, "x\nyz" two.
    while (position < sRows.size()) {
        const QString line = NextResultLine(sRows, position);
        QStringList cells;
        cells.reserve(std::max<qsizetype>(columns, 1));
        cells.append(columns >= 1 ? Cell(line, 1, aWidth[1]) : platform::basic::Trim(line));
        for (qsizetype column = 2; column <= columns; ++column)
            cells.append(Cell(line, aStart[column], aWidth[column]));
        rows.push_back(std::move(cells));
    }
    return rows;
}

QString NextResultLine(const QString &sText, qint32 &lPos)
{
    if (lPos < 1)
        lPos = 1;
    if (lPos > sText.size())
        return QString();
    const qsizetype feed = sText.indexOf(u'\n', lPos - 1);
    QStringView line;
    if (feed < 0) {
        line = QStringView(sText).mid(lPos - 1);
        lPos = static_cast<qint32>(sText.size()) + 1;
    } else if (feed == 0) {
        // A line feed at index 0 has no character before it to test for a carriage return.
        lPos = 2;
    } else {
        qsizetype length = feed + 1 - lPos;
        // The length test keeps an empty line from going negative when the carriage return lies
        // before lPos.
        if (sText.at(feed - 1) == u'\r' && length > 0)
            --length;
        line = QStringView(sText).mid(lPos - 1, length);
        lPos = static_cast<qint32>(feed) + 2;
    }
    // Cut only after lPos has moved on, so the text behind the NUL is skipped with its line and
    // not read as a new one.
    const qsizetype nul = line.indexOf(QChar(u'\0'));
    if (nul >= 0)
        line = line.left(nul);
    return line.toString();
}

void ParseResultHeader(platform::controls::ListView *oListView, const QString &sHeader,
                       ColumnTable &aStart, ColumnTable &aWidth, qint16 &nCount)
{
    // Fills the table even without a list view; only the column headers are then left out.
    const QStringList titles = SplitResultHeader(sHeader, aStart, aWidth, nCount);
    if (titles.isEmpty() || !oListView)
        return;
    oListView->ColumnHeaders().Clear();
    for (const QString &title : titles)
        oListView->ColumnHeaders().Add(title);
}

void FillResultRows(platform::controls::ListView *oListView, const QString &sRows,
                    const ColumnTable &aStart, const ColumnTable &aWidth, qint16 nCount)
{
    if (!oListView)
        return;
    const std::vector<QStringList> rows = SplitResultRows(sRows, aStart, aWidth, nCount);
    platform::controls::ListView::RedrawLock lock(oListView);
    for (const QStringList &cells : rows) {
        // The first cell is the item's own text, so a cell's index equals its sub-item number.
        platform::controls::ListItem &item = oListView->ListItems().Add(QString(), cells.value(0));
        for (qsizetype column = 1; column < cells.size(); ++column)
            item.SetSubItems(static_cast<int>(column), cells.at(column));
    }
}

} // namespace zemviews::modGlobal
