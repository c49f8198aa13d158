/*
 * Reads the server's list of console shows and fetches the text of a single show. OpenShows sends
 * show_list and turns each filled line into a Show that points back to its Shows, and through it
 * to the Database that runs the commands. Show::Refresh then asks for one show by name and joins
 * the parts of the reply into its text. Without a Database both return false and send nothing;
 * when a command fails, the session error is copied to the Database first.
 */
#include "objects/configuration/Shows.h"

#include "objects/session/Database.h"
#include "objects/session/ReplyParts_p.h"
#include "objects/session/Result.h"
#include "objects/session/SessionErrors_p.h"
#include "objects/session/State.h"

#include "platform/basic/Basic.h"

#include <utility>

namespace zemobjects {

namespace basic = platform::basic;

namespace {
// Keys must be in upper case, since DescriptionOf upper-cases the name before it compares.
constexpr std::pair<const char16_t *, const char16_t *> Descriptions[] = {
    {u"IO", u"Input/output activities (except during data backup)"},
    {u"AIO", u"Input/output activities during data backup"},
    {u"STORAGE", u"Configuration and current status of the various storage areas"},
    {u"TASKS", u"Task list"},
    {u"ACTIVE", u"Active tasks for [pager | server task| user task]"},
    {u"RUNNABLE", u"Runnable tasks (waiting for CPU)"},
    {u"MOVEINFO", u"Load balancing info"},
    {u"T_C", u"Task-specific information for [pager | server task | user task | task No. x]"},
    {u"T_CNT", u"Task-specific information for [Datawriter_Task|Server-Task|User-Task|Task Nr.x]"},
    {u"T_QUEUE", u"Task queue statistics"},
    {u"T_REG", u"Region statistics per task [region index, region name, #requests, #collisions]"},
    {u"T_STATE", u"Counter and region statistics per task"},
    {u"T_MOVE", u"Task load balancing info"},
    {u"VERSIONS", u"Current version of kernel and runtime environment"},
    {u"REGIONS", u"Information about critical sections used in the kernel"},
    {u"STATE", u"Operational state of database instance"},
    {u"RTE", u"Runtime environment"},
    {u"QUEUES", u"Queues of runnable tasks (waiting for CPU)"},
    {u"SUSPENDS", u"Information about suspend states"},
    {u"SLEEP", u"Idle time for each user kernel thread (UKT)"},
    {u"THRD_TIMES", u"CPU time for user kernel threads (UKTs) (for Microsoft Windows only)"},
    {u"PSE_STAT", u"PSE statistics"},
    {u"PSE_DATA", u"PSE data page array"},
    {u"ALL", u"All information provided by the console"},
};
} // namespace

zemobjects::Database *Show::Database() const
{
    return m_parent ? m_parent->Database() : nullptr;
}

bool Show::Refresh()
{
    // The state value is the one already held, so this check sends no command, and the last error
    // stays as it was.
    zemobjects::Database *database = Database();
    if (!database || database->State()->Value() == zemDBStateOffline)
        return false;
    Result result;
    if (!database->Command(QStringLiteral("show ") + m_name, &result)) {
        detail::CopySessionError(*database);
        return false;
    }
    bool more = result.GetContinue();
    // Leading empty lines and a header line of the server go.
    const auto nextFilledLine = [&result] {
        QString line;
        while (line.isEmpty() && !result.EndOfData())
            line = result.GetLine();
        return line;
    };
    QString first = nextFilledLine();
    // For the lines "", "", "SERVERDB: DB1", "", "first line" the first call gives the header and
    // the second gives "first line".
    if (first.left(8).toUpper() == u"SERVERDB")
        first = nextFilledLine();
    // Only the first line gets "\r\n"; the rest keeps the line ends of the server. A failed first
    // command returns above, so the old text stays until here.
    m_text = first + QStringLiteral("\r\n") + result.GetText(0);
    // A server that keeps saying CONTINUE must not keep the client reading for ever.
    for (int parts = 1; more && parts < detail::MaxReplyParts; ++parts) {
        // parts starts at 1 for the first reply, so at most MaxReplyParts - 1 of these are sent.
        if (!database->Command(QStringLiteral("show_next"), &result)) {
            detail::CopySessionError(*database);
            return false;
        }
        more = result.GetContinue();
        // Parts join without a separator, as a part may end inside a line: "third" and " fourth"
        // become "third fourth".
        m_text += result.GetText(0);
    }
    return true;
}

QString Shows::DescriptionOf(const QString &name)
{
    const QString upper = name.toUpper();
    for (const auto &[show, description] : Descriptions) {
        if (upper == show)
            return QString::fromUtf16(description);
    }
    return {};
}

void Shows::CleanUp()
{
    Clear();
    m_parent = nullptr;
}

void Shows::Remove(qint32 Index)
{
    // The local pointer keeps the show alive after the collection drops it, and a bad position
    // throws here, before anything changes.
    const std::shared_ptr<Show> show = m_items.Item(Index);
    show->CleanUp();
    m_items.Remove(show->Index());
}

void Shows::AddItem(std::shared_ptr<Show> show)
{
    show->SetParent(this);
    m_items.Add(std::move(show));
}

bool Shows::OpenShows()
{
    // Cleared before any check, so a failed call leaves an empty list and not the old one.
    Clear();
    if (!m_parent)
        return false;
    Result result;
    if (!m_parent->Command(QStringLiteral("show_list"), &result)) {
        detail::CopySessionError(*m_parent);
        return false;
    }
    while (!result.EndOfData()) {
        const QString name = result.GetLine();
        if (name.isEmpty())
            continue;
        auto show = std::make_shared<Show>();
        show->SetName(name);
        show->SetDescription(DescriptionOf(name));
        AddItem(show);
    }
    return true;
}

} // namespace zemobjects
