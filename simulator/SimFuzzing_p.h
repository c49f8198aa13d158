#pragma once

// Helpers of the simulator's fuzz targets.

#include "simulator/CommandRegistry.h"
#include "simulator/commands/CatalogModel.h"
#include "simulator/Profile.h"
#include "simulator/SchemaImages.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zemsim::fuzzing {

// A broken command registry would make every input fail the same way.
inline void CheckRegistry()
{
    if (!CommandRegistry::Global().Errors().empty())
        std::abort();
}

// The demo servers, made afresh for each input so that no input sees what another changed.
// Their backups and restores run at once: a fuzzed command must not wait for a simulated
// duration.
inline Profile::ServerList DemoServers()
{
    std::string error;
    Profile::ServerList servers = Profile::Load(Profile::DemoText(), "demo.xml", error);
    if (servers.empty())
        std::abort();
    for (const auto &server : servers) {
        for (const auto &instance : server->instances)
            instance->values["backupMs"] = "0";
    }
    return servers;
}

// The demo servers of DemoServers(), loaded once (with every instance's dictionary built, which
// the first catalog command would otherwise build for every input anew) and put back as they
// were loaded before every input: loading builds every instance's SQL catalog statement by
// statement, which costs far more than the commands of an input. Put back are the servers,
// every field and area slot of their instances, and the contents of every schema of an
// instance's SQL database (on the same connection, so that its functions and limits stay); a
// database whose schemas the input did not change (their data versions tell) is left as it is.
// Whatever cannot be put back in place (a transaction or a temporary table left behind, a
// schema more or less, a removed instance that is still in use) makes it load afresh.
// A target that drives only the first servers keeps only those.
class DemoFixture
{
public:
    explicit DemoFixture(size_t servers = SIZE_MAX)
        : m_serverCount(servers)
    {
        Load();
    }
    DemoFixture(const DemoFixture &) = delete;
    DemoFixture &operator=(const DemoFixture &) = delete;

    // The servers as loaded.
    Profile::ServerList &Servers()
    {
        PutBack();
        Begin();
        m_used = true;
        return m_servers;
    }
    // Puts the servers back now, at the end of an input (once its sessions have gone), so that
    // the input frees what it allocated: else every input that made something would look to the
    // fuzzer like a leak and run twice.
    void PutBack()
    {
        if (m_used && !Restore())
            Load();
        m_used = false;
    }

private:
    struct DataVersion
    {
        int status = SQLITE_OK;
        unsigned int version = 0;
        bool operator==(const DataVersion &) const = default;
    };
    // Every field of an instance (SimInstance cannot be copied for its SQL connection).
    struct SavedInstance
    {
        std::shared_ptr<SimInstance> instance;
        SlotStore slotStore;
        std::string name, release, build, type, os, sysname, instroot, kernel;
        int pageSize = 0;
        InstanceState state = InstanceState::Online;
        std::vector<SimOperator> operators;
        std::vector<Fault> faults;
        std::map<std::string, std::string> values;
        SimServer *server = nullptr;
        std::vector<SchemaImage> schemas;
        std::string temp;
        std::vector<DataVersion> versions; // of every schema and temp, as put back
        long uses = 0; // holders of the instance as loaded
        bool open = false; // a transaction of the fixture runs on the connection
    };

    // Assigns only what differs: most inputs change little, and a copy allocates.
    template <class T>
    static void PutBackField(T &field, const T &saved)
    {
        if (!(field == saved))
            field = saved;
    }

    // Changes with every change of a schema's file, also one on the same connection; the list
    // changes with a schema attached or detached.
    static std::vector<DataVersion> DataVersions(sqlite3 *db)
    {
        std::vector<DataVersion> versions;
        for (int index = 0; const char *name = sqlite3_db_name(db, index); ++index) {
            DataVersion version;
            version.status = sqlite3_file_control(db, name, SQLITE_FCNTL_DATA_VERSION, &version.version);
            versions.push_back(version);
        }
        return versions;
    }
    // What the temporary schema holds (the views the instance set up), as text.
    static std::string TempObjects(sqlite3 *db)
    {
        std::string objects;
        sqlite3_stmt *statement = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT type, name, sql FROM temp.sqlite_master ORDER BY name",
                               -1, &statement, nullptr)
            == SQLITE_OK) {
            while (sqlite3_step(statement) == SQLITE_ROW) {
                for (int column = 0; column < 3; ++column) {
                    const auto *text
                        = reinterpret_cast<const char *>(sqlite3_column_text(statement, column));
                    objects += text ? text : "";
                    objects += '\0';
                }
            }
        } else {
            objects = "?";
        }
        sqlite3_finalize(statement);
        return objects;
    }

    void Load()
    {
        m_servers = DemoServers();
        if (m_servers.size() > m_serverCount)
            m_servers.resize(m_serverCount);
        for (const auto &server : m_servers) {
            for (const auto &instance : server->instances)
                catalog::EnsureDictionary(*instance);
        }
        m_savedServers.clear();
        m_savedInstances.clear();
        for (const auto &server : m_servers) {
            m_savedServers.push_back(*server);
            for (const auto &instance : server->instances) {
                SavedInstance saved{instance, *instance, instance->name, instance->release,
                                    instance->build, instance->type, instance->os,
                                    instance->sysname, instance->instroot, instance->kernel,
                                    instance->pageSize, instance->state, instance->operators,
                                    instance->faults, instance->values, instance->server, {}, {}, {}, 0};
                if (sqlite3 *db = instance->Sql()) {
                    saved.temp = TempObjects(db);
                    std::optional<std::vector<SchemaImage>> images = TakeSchemaImages(db);
                    if (!images)
                        std::abort();
                    saved.schemas = std::move(*images);
                    saved.versions = DataVersions(db);
                }
                m_savedInstances.push_back(std::move(saved));
            }
        }
        for (SavedInstance &saved : m_savedInstances)
            saved.uses = saved.instance.use_count();
        m_used = false;
    }

    // The input runs in a transaction on every SQL connection: its rollback puts the rows back
    // and keeps the parsed schemas (unless the input changed one). No command of the simulator
    // begins or ends a transaction itself, nor can a client statement.
    void Begin()
    {
        for (SavedInstance &saved : m_savedInstances) {
            if (saved.schemas.empty())
                continue;
            sqlite3 *db = saved.instance->Sql();
            saved.open = db && sqlite3_get_autocommit(db)
                         && sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
        }
    }

    bool Restore()
    {
        for (size_t i = 0; i < m_servers.size(); ++i) {
            SimServer &server = *m_servers[i];
            const SimServer &saved = m_savedServers[i];
            server.PutBack(saved);
            PutBackField(server.name, saved.name);
            PutBackField(server.release, saved.release);
            PutBackField(server.build, saved.build);
            PutBackField(server.os, saved.os);
            PutBackField(server.sysname, saved.sysname);
            PutBackField(server.instroot, saved.instroot);
            server.packetSize = saved.packetSize;
            server.port = saved.port;
            PutBackField(server.systemUsers, saved.systemUsers);
            PutBackField(server.instances, saved.instances);
            PutBackField(server.faults, saved.faults);
            PutBackField(server.values, saved.values);
            server.activeSessions = saved.activeSessions;
        }
        for (SavedInstance &saved : m_savedInstances) {
            SimInstance &instance = *saved.instance;
            // Held elsewhere: a session of the last input still runs on it.
            if (saved.instance.use_count() != saved.uses)
                return false;
            instance.PutBack(saved.slotStore);
            PutBackField(instance.name, saved.name);
            PutBackField(instance.release, saved.release);
            PutBackField(instance.build, saved.build);
            PutBackField(instance.type, saved.type);
            PutBackField(instance.os, saved.os);
            PutBackField(instance.sysname, saved.sysname);
            PutBackField(instance.instroot, saved.instroot);
            PutBackField(instance.kernel, saved.kernel);
            instance.pageSize = saved.pageSize;
            instance.state = saved.state;
            PutBackField(instance.operators, saved.operators);
            PutBackField(instance.faults, saved.faults);
            PutBackField(instance.values, saved.values);
            instance.server = saved.server;
            if (saved.schemas.empty())
                continue;
            sqlite3 *db = instance.Sql();
            if (!db)
                return false;
            if (std::exchange(saved.open, false) && !sqlite3_get_autocommit(db)) {
                if (sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr) != SQLITE_OK)
                    return false;
                saved.versions = DataVersions(db);
                continue;
            }
            // The transaction ended within the input: what it left is compared and copied back.
            if (!sqlite3_get_autocommit(db))
                return false;
            const std::vector<DataVersion> versions = DataVersions(db);
            if (versions == saved.versions)
                continue;
            // The temporary schema is at 1; unchanged, it holds what it held.
            if ((versions.size() < 2 || saved.versions.size() < 2 || versions[1] != saved.versions[1])
                && TempObjects(db) != saved.temp)
                return false;
            std::vector<std::string> names;
            for (const SchemaImage &schema : saved.schemas)
                names.push_back(schema.name);
            if (SchemaNames(db) != names || versions.size() != saved.versions.size())
                return false;
            for (const SchemaImage &schema : saved.schemas) {
                // A schema the input did not change keeps its parsed form.
                size_t index = 0;
                while (index < versions.size() && schema.name != sqlite3_db_name(db, int(index)))
                    ++index;
                if (index < versions.size() && versions[index] == saved.versions[index])
                    continue;
                if (!PutSchemaImage(db, schema))
                    return false;
            }
            saved.versions = DataVersions(db);
        }
        return true;
    }

    size_t m_serverCount = SIZE_MAX;
    Profile::ServerList m_servers;
    std::vector<SimServer> m_savedServers;
    std::vector<SavedInstance> m_savedInstances;
    bool m_used = false;
};

// The simulator's own test words (sim_*) sleep and fill on purpose.
inline bool IsTestWord(std::string_view command)
{
    const size_t start = command.find_first_not_of(' ');
    return start != std::string_view::npos && command.compare(start, 4, "sim_") == 0;
}

} // namespace zemsim::fuzzing
