/*
 * Turns the columns of a list into four comma texts and back. Init notes the column names and tags
 * each header with its index from 0; that tag ties a header to its entry in m_columns once columns
 * are hidden or moved. SetConfig parses the texts into m_columns and rebuilds the headers from
 * them, while GetConfig reads the headers back. Init has to come first, as both do nothing without
 * a list.
 */
#include "client/mainwindow/clsListviewConfig.h"

#include "client/mainwindow/modDBColumns.h"
#include "platform/controls/ListView.h"

#include <QStringList>

#include <cmath>

namespace zemclient {

void clsListviewConfig::Init(platform::controls::ListView *listView)
{
    m_listView = listView;
    m_columns.clear();
    if (!listView)
        return;
    auto &headers = listView->ColumnHeaders();
    for (int index = 1; index <= headers.Count(); ++index) {
        headers.Item(index).SetTag(index - 1);
        m_columns.push_back(Column{headers.Item(index).Text()});
    }
}

void clsListviewConfig::Reset()
{
    // Names are kept and the rest returns to its defaults, with the first column alone visible.
    for (size_t column = 0; column < m_columns.size(); ++column)
        m_columns[column] = Column{m_columns[column].name, column == 0};
}

void clsListviewConfig::SetConfig(const QString &sVisible, const QString &sPosition,
                                  const QString &sWidth, const QString &sSort)
{
    if (!m_listView)
        return;
    Reset();
    const qint32 count = qint32(m_columns.size());
    qsizetype at = 0;
    qint32 column = 0;
    // With three columns, "1,0" shows the first, hides the second and leaves the third to the loop
    // below. An empty text shows all.
    if (!sVisible.isEmpty()) {
        for (; column < count && at < sVisible.size(); ++column)
            m_columns[column].visible = modDBColumns::NextToken(sVisible, at) == QLatin1String("1");
    }
    // Columns the text does not reach are shown (a list that gained a column keeps it).
    for (; column < count; ++column)
        m_columns[column].visible = true;
    at = 0;
    for (column = 0; column < count && at < sPosition.size(); ++column) {
        const QString token = modDBColumns::NextToken(sPosition, at);
        // A hidden column drops its stored position and gets -1, as its width does below.
        m_columns[column].position = m_columns[column].visible ? modDBColumns::TokenNumber(token) : -1;
    }
    at = 0;
    for (column = 0; column < count && at < sWidth.size(); ++column) {
        const QString token = modDBColumns::NextToken(sWidth, at);
        m_columns[column].width = m_columns[column].visible ? modDBColumns::TokenNumber(token) : -1;
    }
    BuildColumns();
    qint32 key = 0;
    qint32 order = 0;
    modDBColumns::ParseSort(sSort, key, order);
    m_listView->SetSort(key, order);
}

// Clears the rows along with the headers, so the list has to be filled again after SetConfig.
void clsListviewConfig::BuildColumns()
{
    m_listView->ListItems().Clear();
    m_listView->ColumnHeaders().Clear();
    for (size_t column = 0; column < m_columns.size(); ++column) {
        Column &entry = m_columns[column];
        if (!entry.visible)
            continue;
        auto &header = m_listView->ColumnHeaders().Add(entry.name);
        header.SetTag(qint32(column));
        if (entry.width >= 0)
            header.SetWidth(entry.width);
        entry.subItem = header.SubItemIndex();
    }
    // Positions wait until the shown headers are all there, since one may lie beyond those added
    // so far. They count from 1; lower values leave a header where it was added.
    auto &headers = m_listView->ColumnHeaders();
    for (int index = 1; index <= headers.Count(); ++index) {
        const qint32 column = headers.Item(index).Tag().toInt();
        if (column >= 0 && column < qint32(m_columns.size()) && m_columns[column].position >= 1)
            headers.Item(index).SetPosition(m_columns[column].position);
    }
}

void clsListviewConfig::GetConfig(QString &sVisible, QString &sPosition, QString &sWidth,
                                  QString &sSort)
{
    if (!m_listView)
        return;
    Reset();
    // Reset leaves the first column visible, so it is cleared too: visibility then comes from the
    // headers alone.
    if (!m_columns.empty())
        m_columns[0].visible = false;
    auto &headers = m_listView->ColumnHeaders();
    for (int index = 1; index <= headers.Count(); ++index) {
        const auto &header = headers.Item(index);
        bool ok = false;
        const qint32 column = header.Tag().toInt(&ok);
        // A tag that is no number would read as 0 and overwrite the first column's entry.
        if (!ok || column < 0 || column >= qint32(m_columns.size()))
            continue;
        m_columns[column].visible = true;
        m_columns[column].position = header.Position();
        m_columns[column].width = qint32(std::lround(header.Width()));
        m_columns[column].subItem = header.SubItemIndex();
    }
    // A hidden column still takes its place in the texts, as 0, -1 and -1, so later columns keep
    // theirs.
    QStringList visible, position, width;
    for (const Column &entry : m_columns) {
        visible << (entry.visible ? QStringLiteral("1") : QStringLiteral("0"));
        position << QString::number(entry.position);
        width << QString::number(entry.width);
    }
    sVisible = visible.join(QLatin1Char(','));
    sPosition = position.join(QLatin1Char(','));
    sWidth = width.join(QLatin1Char(','));
    sSort = QString::number(m_listView->SortKey()) + QLatin1Char(',')
        + QString::number(m_listView->SortOrder());
}

} // namespace zemclient
