// Info sections of an ONLINE instance: "info <SECTION>[ -d][ -w <where>]" and "info_next".
// Each reply is the paging line, with -d the description line, the header, a separator and
// the data lines; long sections are paged under the packet size, every page with the header
// and separator and only the first with the description. Both run inside the SQL session
// (sql_connect). The where-clause is accepted and not applied, except by the catalog lists
// (CatalogModel.h).
//
// STATE lines are "<label> = <value>" in the fixed order the clients read (16 lines below
// 7.2, 30 from 7.2). Profile attributes of <instance>: dataPages, permDataPages, dataMaxPages
// (else the data volumes' sizes where the profile or a volume command gave them),
// logPages, logMaxPages, sessions, maxUserTasks, dataCacheHitRate, badIndexes, autosave,
// commandMonitoring, databaseMonitoring, kernelTrace (ON|OFF), dataFull, logFull (YES|NO),
// badVolumes ("<name>:BAD|REINTEGRATION,..."), logOverwrite, logWriter (ON|OFF), userRows
// (rows of USERS), and "info.<SECTION>" with "|"-separated lines ("\n" between them) that
// replace a section's data.

#include "simulator/CommandRegistry.h"
#include "simulator/PagedList.h"
#include "simulator/SimSession.h"
#include "simulator/SimText.h"
#include "simulator/commands/CatalogModel.h"
#include "simulator/commands/InfoSections.h"
#include "simulator/commands/InstanceModel.h"

#include <cstdio>
#include <string>
#include <vector>

namespace zemsim {

namespace {

using model::Release;

constexpr uint32_t Release72 = Release(7, 2, 0);
// InfoCommand, catalog::InfoList and InfoNext all pass this one key, so info_next continues a
// catalog list and a section of this file alike. A command that stored its list under another key
// could not be continued by info_next.
const std::string PagedKey = "info";

struct Section
{
    // One letter per header column: N marks columns printed as numbers, S the rest. USERS has six
    // columns and so "SSNNSN". A column added to a header needs its letter here.
    std::string description;
    // The length of the header also sets the length of the separator line in InfoCommand.
    std::string header;
    std::vector<std::string> lines;
};

// Whole-number percentage, cut and not rounded. With the defaults 6400 of 25600 pages give 25,
// while 4800 give 18 and 1600 give 6, so the shares of perm and temp data need not add up to the
// filling. A zero or negative whole yields 0 instead of a division by zero.
std::string Percent(long long part, long long whole)
{
    return std::to_string(whole > 0 ? part * 100 / whole : 0);
}

// Pads the label to 36 characters so that the equals signs line up. A longer label is not cut but
// pushes its sign to the right, and the whole line ends at 255 characters because of the buffer.
std::string Line(const std::string &label, const std::string &value)
{
    char text[256];
    std::snprintf(text, sizeof text, "%-36s= %s", label.c_str(), value.c_str());
    return text;
}

std::string OnOff(bool value)
{
    return value ? "ON" : "OFF";
}

std::string YesNo(bool value)
{
    return value ? "YES" : "NO";
}

Section StateSection(const SimInstance &instance)
{
    using model::Flag;
    using model::Number;
    // Three steps: an explicit dataMaxPages wins, then definedDataPages, then 25600. The
    // percentages and the area sizes below all rest on this one value.
    const long long dataMax
        = Number(instance, "dataMaxPages", Number(instance, "definedDataPages", 25600));
    const long long data = Number(instance, "dataPages", 6400);
    // Without a value of its own, perm data is three quarters of the used pages: 6400 gives 4800
    // and leaves 1600 for temp. Temp is always the remainder, so a profile has to keep
    // permDataPages at or below dataPages.
    const long long perm = Number(instance, "permDataPages", data * 3 / 4);
    const long long temp = data - perm;
    const long long logMax = Number(instance, "logMaxPages", 3000);
    const long long log = Number(instance, "logPages", 300);
    const long long sessionsMax = Number(instance, "maxUserTasks", 50);
    const long long sessions = Number(instance, "sessions", 2);
    Section section{"SS", "Name                                | Value", {}};
    auto &lines = section.lines;
    // A dataPercent value replaces only the filling line; the perm and temp percentages are still
    // computed from the pages. Sizes in KB are pages times the page size in bytes over 1024, so
    // 300 log pages of 8192 bytes show as 2400.
    lines = {
        Line("Database Name", instance.name),
        Line("Server Node", instance.server ? "localhost" : ""),
        Line("Kernel Version", "Kernel " + instance.release),
        Line("Used Data Area (Pages)", std::to_string(data)),
        Line("Used Perm Data (Pages)", std::to_string(perm)),
        Line("Used Temp Data (Pages)", std::to_string(temp)),
        Line("Data Area Filling (%)",
             model::Value(instance, "dataPercent", Percent(data, dataMax))),
        Line("Perm Data (%)", Percent(perm, dataMax)),
        Line("Temp Data (%)", Percent(temp, dataMax)),
        Line("Used Log Area (KB)", std::to_string(log * instance.pageSize / 1024)),
        Line("Used Log Area (Pages)", std::to_string(log)),
        Line("Log Area Filling (%)", Percent(log, logMax)),
        Line("Active Sessions", std::to_string(sessions)),
        Line("Sessions (%)", Percent(sessions, sessionsMax)),
        Line("Data Cache Hit Rate (%)", std::to_string(Number(instance, "dataCacheHitRate", 99))),
        Line("Converter Cache Hit Rate (%)", "100"),
    };
    if (!model::Reaches(instance, Release72))
        return section;
    // These lines are only appended, which keeps the first 16 at the same positions for every
    // release. Database Full and Log Full come from their flags and not from the page counts, so a
    // profile that fills an area completely must set the flag as well.
    lines.insert(
        lines.end(),
        {
            Line("Data Area Size (KB)", std::to_string(dataMax * instance.pageSize / 1024)),
            Line("Log Area Size (KB)", std::to_string(logMax * instance.pageSize / 1024)),
            Line("Data Area Size (Pages)", std::to_string(dataMax)),
            Line("Log Area Size (Pages)", std::to_string(logMax)),
            Line("Max Sessions", std::to_string(sessionsMax)),
            Line("Database Full", YesNo(Flag(instance, "dataFull", false))),
            Line("Connect Possible", YesNo(true)),
            Line("Command Monitoring", OnOff(Flag(instance, "commandMonitoring", false))),
            Line("Database Monitoring", OnOff(Flag(instance, "databaseMonitoring", true))),
            Line("Kernel Trace", OnOff(Flag(instance, "kernelTrace", false))),
            Line("Autosave", OnOff(Flag(instance, "autosave", false))),
            Line("Bad Indexes", std::to_string(Number(instance, "badIndexes", 0))),
            Line("Log Full", YesNo(Flag(instance, "logFull", false))),
            Line("Bad Volumes", std::to_string(Number(instance, "badVolumeCount", 0))),
        });
    return section;
}

Section BadVolumesSection(const SimInstance &instance)
{
    // The header is as wide as the rows: the titles' positions are the columns.
    Section section{"SS", "Name                | Status       ", {}};
    const std::string list = model::Value(instance, "badVolumes", "");
    size_t start = 0;
    // Walks the comma-separated list: "A:BAD,B:REINTEGRATION" gives two rows, and blanks around an
    // entry are trimmed. An empty list never enters the loop and leaves the section with its
    // header alone.
    while (start < list.size()) {
        size_t end = list.find(',', start);
        if (end == std::string::npos)
            end = list.size();
        const std::string entry = Trim(list.substr(start, end - start));
        const size_t colon = entry.find(':');
        // An entry without a colon is dropped silently. The first colon splits, so a volume name
        // cannot contain one.
        if (colon != std::string::npos) {
            char text[128];
            std::snprintf(text, sizeof text, "%-20s| %s", entry.substr(0, colon).c_str(),
                          entry.substr(colon + 1).c_str());
            section.lines.push_back(text);
        }
        // For the last entry end is the list's size, so this moves start beyond it and ends the
        // loop.
        start = end + 1;
    }
    return section;
}

Section LogSection(const SimInstance &instance)
{
    // SET LOG AUTO OVERWRITE in logmode.cpp writes the same instance value, just as SET LOG WRITER
    // writes logWriter.
    const bool overwrite = model::Flag(instance, "logOverwrite", false);
    // A full log area takes nothing more: the writer stands until the log is saved.
    const bool writer
        = model::Flag(instance, "logWriter", true) && !model::Flag(instance, "logFull", false);
    return {"SS",
            "Name                                | Value",
            {Line("Log Mode", model::Value(instance, "logModeInfo", "SINGLE")),
             Line("Log Automatic Overwrite", OnOff(overwrite)), Line("Log Writing", OnOff(writer)),
             Line("Log Segment Size (Pages)",
                  std::to_string(model::Number(instance, "logSegmentSize", 1000)))}};
}

Section UsersSection(const SimInstance &instance)
{
    Section section{
        "SSNNSN",
        "Session Name | Terminal ID   | Task ID | Session ID | Node      | Catalog Cache",
        {}};
    const long long rows = model::Number(instance, "userRows", 3);
    // The rows are made up from their number alone: row 1 is DBM on term1 with task 11, session
    // 1001 and cache 65, row 2 is APPUSER on term2 with 12, 1002 and 66. A userRows of zero or
    // less gives no rows.
    for (long long row = 1; row <= rows; ++row) {
        char text[160];
        // The field widths follow the column titles above, so a change to one needs the same
        // change to the other.
        std::snprintf(text, sizeof text, "%-13s| %-14s| %7lld | %10lld | %-10s| %lld",
                      row == 1 ? "DBM" : "APPUSER", ("term" + std::to_string(row)).c_str(),
                      10 + row, 1000 + row, "localhost", 64 + row);
        section.lines.push_back(text);
    }
    return section;
}

// Fixed rows for the sections that have no model of their own, for example "IO Entries" with 1 and
// "IO Accesses" with 1024.
Section GenericSection(const std::string &name)
{
    Section section{"SN", "Name                                | Value", {}};
    section.lines.push_back(Line(name + " Entries", "1"));
    section.lines.push_back(Line(name + " Accesses", "1024"));
    return section;
}

// Expects the name in upper case, since it compares exactly. For an unknown name it returns false
// before the profile is asked, so an "info.<SECTION>" value can replace the data of a known
// section but not create a new one.
bool SectionOf(const SimInstance &instance, const std::string &name, Section &section)
{
    if (name == "STATE")
        section = StateSection(instance);
    else if (name == "BADDEVSPACES")
        section = BadVolumesSection(instance);
    else if (name == "LOG")
        section = LogSection(instance);
    else if (name == "USERS")
        section = UsersSection(instance);
    else if (name == "DEVSPACES" || name == "IO" || name == "CACHES" || name == "DATA"
             || name == "LOCKS" || name == "VERSIONS" || name == "OMSCACHES" || name == "OMSMON"
             || name == "CLSCON")
        section = GenericSection(name);
    else
        return false;
    // The profile's lines replace only the data. Description and header stay, so the lines must
    // fit the columns of the built-in section. An empty value counts as none and keeps the
    // built-in rows.
    const std::string own = model::Value(instance, "info." + name, "");
    if (!own.empty()) {
        section.lines.clear();
        size_t start = 0;
        // The comparison includes the end position, so a value ending in a newline yields a last
        // empty line: "a\n" becomes "a" and "". Without a trailing newline start ends up one past
        // the size and the loop stops.
        while (start <= own.size()) {
            size_t end = own.find('\n', start);
            if (end == std::string::npos)
                end = own.size();
            section.lines.push_back(own.substr(start, end - start));
            start = end + 1;
        }
    }
    return true;
}

Reply InfoCommand(CommandContext &context)
{
    if (auto refusal = model::RefusalUnlessOnline(context))
        return *refusal;
    const auto arguments = context.SplitArguments();
    if (arguments.empty())
        return Reply::Error(ErrParam, "ERR_PARAM", "usage: info <section> [-d] [-w <where>]");
    bool describe = false;
    // Index 0 is the section name. Reading stops at -w, so a -d has to stand before it; after it,
    // -d is taken as part of the where-clause.
    for (size_t i = 1; i < arguments.size(); ++i) {
        if (arguments[i] == "-d")
            describe = true;
        else if (arguments[i] == "-w")
            break; // the rest is the where-clause
        else
            return Reply::Error(ErrParam, "ERR_PARAM", "unknown option \"" + arguments[i] + "\"");
    }
    const std::string name = ToUpper(arguments[0]);
    // The catalog lists come first and get the whole context; an empty result means the name is
    // not one of theirs and the sections of this file are tried.
    if (auto list = catalog::InfoList(context, name, PagedKey))
        return *list;
    Section section;
    if (!SectionOf(*context.Instance(), name, section))
        return Reply::Error(ErrParam, "ERR_PARAM", "unknown info section \"" + name + "\"");
    // The width must be taken before the next statement moves the header away, since a moved-from
    // string has no dependable size.
    const size_t width = section.header.size();
    PagedList list(std::move(section.lines), {std::move(section.header), std::string(width, '-')},
                   true);
    // Set only as the head of the first page, while header and separator go to the list itself and
    // are repeated.
    if (describe)
        list.SetFirstPageHead({section.description});
    return StartPagedReply(context, PagedKey, std::move(list));
}

Reply InfoNext(CommandContext &context)
{
    if (!context.Instance())
        return model::NoInstance(context);
    // The error passed here is the answer for when no list is stored under the key, as when
    // info_next comes without an info before it.
    return NextPagedReply(context, PagedKey,
                          Reply::Error(ErrParam, "ERR_PARAM", "no info section is being read"));
}

} // namespace

// Gives other code the USERS rows without header or paging. It goes through SectionOf and not
// UsersSection so that an "info.USERS" value of the profile counts here too. The result can be
// ignored because USERS is a known name.
std::vector<std::string> info::UsersLines(const SimInstance &instance)
{
    Section section;
    SectionOf(instance, "USERS", section);
    return section.lines;
}

ZEMSIM_AREA(info)
{
    // The wrapper checks for the SQL session, which is why neither handler does so itself.
    registry.Add("info", model::Inside(model::SubSession::Sql, &InfoCommand));
    registry.Add("info_next", model::Inside(model::SubSession::Sql, &InfoNext));
}

} // namespace zemsim
