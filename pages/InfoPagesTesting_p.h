#pragma once

// Test helpers of the overview, activity and cache pages: simulator profiles of one instance,
// and the visible texts of a page's tables.

#include "objects/catalog/Snapshot.h"
#include "objects/configuration/LogMode.h"
#include "objects/session/Database.h"
#include "pages/Browser.h"
#include "pages/PagesTesting_p.h"
#include "platform/html/HtmlView.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

namespace zempages::testing {

// A server of the release with the instance DB1 (operator dbm/dbm): instance attributes and
// elements as the simulator's profile takes them.
inline QByteArray InstanceProfile(const QString &release, const QString &attributes = {},
                                  const QString &elements = {}, const QString &serverAttributes = {})
{
    return QStringLiteral(R"(<zemsim>
  <server name="localhost" release="%1" os="UNIX" sysname="Linux" %4>
    <instance name="DB1" pageSize="8192" %2>
      <operator name="dbm" password="dbm"/>
      %3
    </instance>
  </server>
</zemsim>)")
        .arg(release, attributes, elements, serverAttributes)
        .toUtf8();
}

// What the main program reads before it shows the overview besides the state.
inline void ReadOverviewObjects(zemobjects::Database &database)
{
    database.LogMode()->Refresh();
    database.Snapshot()->Refresh();
}

// The visible rows of the table's first body section (the hidden row template left out),
// each as its cell texts.
inline std::vector<QStringList> VisibleRows(platform::html::HtmlDocument *document, const QString &tableId)
{
    std::vector<QStringList> rows;
    const platform::html::HtmlElement table = document->Item(tableId);
    const std::vector<platform::html::HtmlElement> bodies = table.TBodies();
    if (bodies.empty())
        return rows;
    for (const platform::html::HtmlElement &row : bodies.front().Rows()) {
        if (row.StyleDisplay() == u"none")
            continue;
        QStringList cells;
        for (const platform::html::HtmlElement &cell : row.Cells())
            cells << cell.InnerText();
        rows.push_back(cells);
    }
    return rows;
}

// The first cells of those rows.
inline QStringList RowLabels(platform::html::HtmlDocument *document, const QString &tableId)
{
    QStringList labels;
    for (const QStringList &row : VisibleRows(document, tableId))
        labels << row.value(0);
    return labels;
}

} // namespace zempages::testing
