/*
 * Brings a server's stored instances in line with what the server reported. Entries that are not
 * in the report go first, then repeated ones, and last the reported instances are added or
 * updated.
 */
#include "client/mainwindow/ServerSyncRules.h"

#include "settings/Database.h"
#include "settings/Databases.h"
#include "settings/Server.h"

#include <algorithm>

namespace zemclient {

namespace {

bool Reported(const std::vector<ReportedInstance> &reported, const QString &name)
{
    return std::any_of(reported.begin(), reported.end(), [&name](const ReportedInstance &r) {
        return r.name.compare(name, Qt::CaseInsensitive) == 0;
    });
}

} // namespace

void ApplyServerReport(zemsettings::Server &server, const std::vector<ReportedInstance> &reported)
{
    auto databases = server.Databases();
    if (!databases)
        return;
    // An empty report removes nothing, so the stored entries stay.
    if (!reported.empty()) {
        for (qint32 position = 1; position <= databases->Count();) {
            // After a removal the next entry moves into this position, so the position advances
            // only past an entry that is kept.
            if (!Reported(reported, databases->Item(position)->Name()))
                databases->Remove(position);
            else
                ++position;
        }
    }
    // More entries than reports means repeats: with A and B reported and A, a, B stored, 2 < 3 and
    // the second entry goes.
    if (qint32(reported.size()) < databases->Count()) {
        for (const ReportedInstance &instance : reported) {
            const auto same = [&](qint32 position) {
                return databases->Item(position)->Name().compare(instance.name, Qt::CaseInsensitive)
                    == 0;
            };
            qint32 first = 1;
            while (first <= databases->Count() && !same(first))
                ++first;
            // When nothing matched, first is Count() + 1 and this loop does not run.
            for (qint32 position = first + 1; position <= databases->Count();) {
                if (same(position))
                    databases->Remove(position);
                else
                    ++position;
            }
        }
    }
    for (const ReportedInstance &instance : reported) {
        // Such an instance is neither added nor updated, but an existing entry stays, because
        // Reported ignores the version.
        if (instance.versionNumber < LowestSyncedVersion)
            continue;
        auto entry = databases->ItemByName(instance.name);
        if (!entry)
            entry = databases->Add(instance.servername + QLatin1Char(':')
                                       + QString::number(instance.port),
                                   instance.databaseName, QString(), QString());
        if (!entry)
            continue;
        entry->SetVersion(instance.versionText);
        entry->SetPath(instance.instRoot);
    }
}

} // namespace zemclient
