// The external backup ids of a medium whose tool keeps its backups: backup_ext_ids_get
// <medium>[ <database>[ <server>]] fetches the list of the medium's tool into the session,
// backup_ext_ids_list and backup_ext_ids_listnext read it in pages ("CONTINUE" or "END", then
// one "<state>|<id>|<label>|<stamp>" line per id), backup_ext_ids_forget drops it.
//
// The ids are the <extid> children of the medium's profile element. A page holds what fits
// into the packet, and at most the instance attribute extIdsPerPage lines when it is given.

#include "simulator/CommandRegistry.h"
#include "simulator/SimSession.h"
#include "simulator/SimText.h"
#include "simulator/commands/InstanceModel.h"
#include "simulator/commands/MediaModel.h"

#include <string>
#include <vector>

namespace zemsim {

namespace {

constexpr int ErrNoMedium = -24985;

// The list a session fetched, and how far it has been read.
struct FetchedIds
{
    bool fetched = false;
    bool listing = false; // a list reply said CONTINUE
    std::vector<std::string> lines;
    size_t next = 0;
};

FetchedIds &FetchedOf(CommandContext &context)
{
    return context.Session().Slot<FetchedIds>("extids");
}

Reply NotFetched(CommandContext &context)
{
    return model::ParamError(context.Word() + ": no external backup ids were fetched");
}

Reply Request(CommandContext &context)
{
    SimInstance *instance = context.Instance();
    if (!instance)
        return model::NoInstance(context);
    const auto words = SplitArguments(context.Arguments());
    if (words.empty() || words.size() > 3 || context.Arguments().find('"') != std::string::npos)
        return model::ParamError("usage: backup_ext_ids_get <medium> [<database> [<server>]]");
    const media::Definition *definition = media::MediaOf(*instance).Find(words[0]);
    if (!definition)
        return Reply::Error(ErrNoMedium, "ERR_MENOTFOUND", "medium \"" + words[0] + "\" not found");
    if (EqualsNoCase(definition->toolType, "NONE"))
        return model::ParamError("medium \"" + words[0] + "\" has no external backup tool");
    FetchedIds &fetched = FetchedOf(context);
    fetched = FetchedIds{};
    fetched.fetched = true;
    for (const media::ExternalId &id : definition->externalIds)
        fetched.lines.push_back(id.state + "|" + id.id + "|" + id.label + "|" + id.stamp);
    return Reply::Ok();
}

Reply Page(CommandContext &context, FetchedIds &fetched)
{
    const long long perPage = model::Number(*context.Instance(), "extIdsPerPage", 0);
    const size_t budget = context.PacketSize() > 32 ? context.PacketSize() - 32 : 0;
    std::string body;
    size_t used = 0;
    size_t taken = 0;
    while (fetched.next < fetched.lines.size() && (perPage <= 0 || taken < size_t(perPage))) {
        const std::string &line = fetched.lines[fetched.next];
        const size_t length = Utf16Length(line) + 1;
        if (taken > 0 && used + length > budget)
            break;
        body += line + '\n';
        used += length;
        ++taken;
        ++fetched.next;
    }
    fetched.listing = fetched.next < fetched.lines.size();
    return Reply::Ok((fetched.listing ? "CONTINUE\n" : "END\n") + body);
}

Reply List(CommandContext &context)
{
    if (!context.Instance())
        return model::NoInstance(context);
    if (!Trim(context.Arguments()).empty())
        return model::ParamError("usage: backup_ext_ids_list");
    FetchedIds &fetched = FetchedOf(context);
    if (!fetched.fetched)
        return NotFetched(context);
    fetched.next = 0;
    return Page(context, fetched);
}

Reply ListNext(CommandContext &context)
{
    if (!context.Instance())
        return model::NoInstance(context);
    FetchedIds &fetched = FetchedOf(context);
    if (!fetched.fetched || !fetched.listing)
        return NotFetched(context);
    return Page(context, fetched);
}

Reply Forget(CommandContext &context)
{
    if (!context.Instance())
        return model::NoInstance(context);
    FetchedIds &fetched = FetchedOf(context);
    if (!fetched.fetched)
        return NotFetched(context);
    fetched = FetchedIds{};
    return Reply::Ok();
}

} // namespace

ZEMSIM_AREA(extids)
{
    registry.Add("backup_ext_ids_get", &Request);
    registry.Add("backup_ext_ids_list", &List);
    registry.Add("backup_ext_ids_listnext", &ListNext);
    registry.Add("backup_ext_ids_forget", &Forget);
}

} // namespace zemsim
