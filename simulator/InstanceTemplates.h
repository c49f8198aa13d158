#pragma once

#include "simulator/SchemaImages.h"

#include <sqlite3.h>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zemsim {

class SimInstance;

// Instances set up once and copied: a new instance made of plain fields only (no slots, values
// or faults yet, as db_create makes one) whose fields other than its name and operators (which
// no setup reads) equal those of one set up before gets a copy of that one's set-up fields,
// slots and SQL catalog on a connection of its own, in place of running every setup again; it
// keeps its name and operators, and the renames change what the setups made of the other name.
// Up to Capacity sets of fields are kept, the least recently used one giving way.
class InstanceTemplates final
{
public:
    static constexpr size_t Capacity = 64;
    using SetUp = std::function<void(SimInstance &)>;
    using ConnectionSetUp = std::function<void(sqlite3 *)>;
    // Makes what the setups made of the name from follow the instance's own name.
    using Rename = std::function<void(SimInstance &, const std::string &from)>;

    // Sets up instance: from a copy where one fits, else with setUp (and keeps the result
    // when the instance can be copied). connect is what every connection of an instance
    // needs that its SQL data does not hold (the SQL functions).
    void Apply(SimInstance &instance, const SetUp &setUp, const ConnectionSetUp &connect,
               const Rename &rename);

private:
    struct Template
    {
        std::unique_ptr<SimInstance> instance;
        std::vector<SchemaImage> schemas; // main first
        std::vector<std::string> temp; // statements that make the temporary objects
        std::array<int, SQLITE_LIMIT_WORKER_THREADS + 1> limits{};
        unsigned long long used = 0; // the use count at its last use
    };

    // The fields a setup can read, as text; nullopt for an instance with more than those.
    static std::optional<std::string> Key(const SimInstance &instance);
    static std::unique_ptr<Template> Make(const SimInstance &instance, const SetUp &setUp);
    static void Copy(const Template &from, SimInstance &instance, const ConnectionSetUp &connect,
                     const Rename &rename);
    static void CopyCatalog(const Template &from, sqlite3 *db, const ConnectionSetUp &connect);

    std::mutex m_mutex;
    std::map<std::string, std::unique_ptr<Template>> m_templates;
    unsigned long long m_uses = 0;
};

} // namespace zemsim
