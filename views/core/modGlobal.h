#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

#include <vector>

namespace platform::com {
class PropertyBag;
}
namespace platform::controls {
class ListView;
}
namespace zemassets {
class Resource;
}

namespace zemviews {

class ZEMDocEventHandler;
class ZEMDocView;

// The library-wide state and the shared routines of the views. The two references are the
// host's (never created nor released here) and are kept per user-interface thread.
namespace modGlobal {

// Library start-up: creates the file-system object; a failure only shows its message.
void Main();

// The host's relay and image library; nullptr until the host sets them (ZEMDocState) and
// once they are gone.
ZEMDocEventHandler *EventHandler();
void SetEventHandler(ZEMDocEventHandler *handler);
zemassets::Resource *Resource();
void SetResource(zemassets::Resource *resource);

// Relay the busy state through the library-wide EventHandler; nothing without one.
void RaiseActionBegin();
void RaiseActionComplete(bool bRefresh = false);

// "Appearance" (1), "BorderStyle" (0) and "Enabled" (True), value by value; a value that
// cannot be read or set keeps the view's own.
void ReadViewProperties(const platform::com::PropertyBag &bag, ZEMDocView &view);
void WriteViewProperties(platform::com::PropertyBag &bag, const ZEMDocView &view);

// " | " tables of server replies. The column table (aStart, aWidth: 1-based, index 0 unused;
// the caller creates them with 11 entries, bounds 1 to 10) grows by 10 when needed.
using ColumnTable = QVector<qint16>;
constexpr int InitialColumnBound = 10;
// An empty header changes nothing. Otherwise replaces the list's columns by the header's.
void ParseResultHeader(platform::controls::ListView *oListView, const QString &sHeader,
                       ColumnTable &aStart, ColumnTable &aWidth, qint16 &nCount);
// Appends one list item per line of sRows, cut at the columns of the table.
void FillResultRows(platform::controls::ListView *oListView, const QString &sRows,
                    const ColumnTable &aStart, const ColumnTable &aWidth, qint16 nCount);
// The line that begins at the 1-based lPos (without its CR LF, cut at a NUL); moves lPos
// behind it. Beyond the end: an empty line, lPos unchanged.
QString NextResultLine(const QString &sText, qint32 &lPos);

// The same splitting without a list: the trimmed titles of the header's columns (empty
// header: no titles and the table unchanged), and the trimmed cells of each row line.
QStringList SplitResultHeader(const QString &sHeader, ColumnTable &aStart, ColumnTable &aWidth,
                              qint16 &nCount);
std::vector<QStringList> SplitResultRows(const QString &sRows, const ColumnTable &aStart,
                                         const ColumnTable &aWidth, qint16 nCount);

} // namespace modGlobal
} // namespace zemviews
