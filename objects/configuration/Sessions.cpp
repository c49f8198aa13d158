/*
 * Fills the list of connected sessions from the users section and ends the ticked ones. Refresh
 * empties the list, loads the section through an Info reader, stores the position and width of
 * each column, and cuts every line by them before AddItem files the entry under its task id. Kill
 * then works on that list alone, without reading the section again. The reader is created on first
 * use and kept until CleanUp.
 */
#include "objects/configuration/Sessions.h"

#include "objects/configuration/ItemIndex_p.h"
#include "objects/session/Database.h"
#include "objects/session/Info.h"
#include "objects/session/SessionErrors_p.h"

#include "platform/basic/Basic.h"

namespace zemobjects {

namespace basic = platform::basic;

zemobjects::Database *Session::Database() const
{
    return m_parent ? m_parent->Database() : nullptr;
}

// The kind of the argument decides: the text "12" means task id 12, while the number 3 means the
// third entry.
std::shared_ptr<Session> Sessions::Item(const QVariant &Index) const
{
    return detail::IsPosition(Index) ? m_items.Item(Index.toInt()) : m_items.Item(Index.toString());
}

bool Sessions::Exists(const QVariant &Index) const
{
    return detail::IsPosition(Index) ? m_items.Exists(Index.toInt())
                                     : m_items.Exists(Index.toString());
}

void Sessions::Remove(const QVariant &Index)
{
    const std::shared_ptr<Session> session = Item(Index);
    // Cuts the link to this list first, since a caller may still hold the entry after it is
    // removed.
    session->CleanUp();
    m_items.Remove(session->Index());
}

void Sessions::CleanUp()
{
    Clear();
    if (m_usersInfo) {
        m_usersInfo->CleanUp();
        m_usersInfo.reset();
    }
    m_parent = nullptr;
}

std::shared_ptr<Info> Sessions::GetUsersInfo()
{
    if (!m_usersInfo) {
        m_usersInfo = std::make_shared<Info>();
        m_usersInfo->SetParent(m_parent);
        m_usersInfo->SetInfoType(zemInfoUsers);
    }
    return m_usersInfo;
}

void Sessions::AddItem(std::shared_ptr<Session> session)
{
    const QString key = session->TaskID();
    // An entry without a task id has no key and could not be killed, so it is dropped silently.
    if (key.isEmpty() || m_items.Exists(key))
        return;
    session->SetParent(this);
    m_items.Add(std::move(session), key);
}

QString Sessions::ColumnText(const QString &line, int number) const
{
    // A position below 1 marks a column that the header did not describe.
    if (number < 1 || number > int(m_columns.size()) || m_columns[size_t(number - 1)].position < 1)
        return {};
    const Column &column = m_columns[size_t(number - 1)];
    return basic::Trim(basic::Mid(line, column.position, column.width));
}

bool Sessions::Refresh()
{
    // Clearing comes before any check, so a failed refresh leaves an empty list and no outdated
    // entries.
    Clear();
    if (!m_parent)
        return false;
    const std::shared_ptr<Info> info = GetUsersInfo();
    if (!info->Refresh())
        return false;
    // Starts from blank columns, so no layout of an earlier read remains.
    m_columns.assign(10, Column{});
    info->BeginReadColumns();
    while (!info->EndOfReadColumns()) {
        qint16 number = 0;
        qint16 position = 0;
        qint16 width = 0;
        ZEMInfoColumnTypeConstants type = zemInfoColTypeUnknown;
        info->ReadColumn(number, type, position, width);
        if (number < 1)
            continue;
        // Grows in steps of ten: column 12 takes the table from 10 to 20 entries.
        while (number > qint16(m_columns.size()))
            m_columns.resize(m_columns.size() + 10);
        m_columns[size_t(number - 1)] = Column{position, width};
    }
    info->BeginReadLines();
    while (!info->EndOfReadLines()) {
        const QString line = info->ReadLine();
        auto session = std::make_shared<Session>();
        session->SetName(ColumnText(line, 1));
        session->SetTerminalID(ColumnText(line, 2));
        session->SetTaskID(ColumnText(line, 3));
        session->SetSessionID(ColumnText(line, 4));
        session->SetNode(ColumnText(line, 5));
        session->SetCatalogCacheSize(ColumnText(line, 6));
        AddItem(session);
    }
    return true;
}

bool Sessions::Kill()
{
    if (!m_parent)
        return false;
    const int count = m_items.Count();
    // The second bound reads the count anew, so a list that shrinks during a command is not read
    // past its end.
    for (int position = 1; position <= count && position <= m_items.Count(); ++position) {
        const std::shared_ptr<Session> session = m_items.Item(position);
        if (!session->Checked())
            continue;
        if (!m_parent->Command(QStringLiteral("db_cons kill ") + session->TaskID())) {
            detail::CopySessionError(*m_parent);
            return false;
        }
    }
    return true;
}

} // namespace zemobjects
