/*
 * Spares new instances the cost of their setup by running it once on a model and copying the
 * outcome. Apply turns the instance's fields into a key, finds the template under it or has Make
 * build one, and lets Copy transfer fields, SQL catalog and limits before the rename runs. Where
 * no key or no template can be made, the setup runs on the instance itself. The map of templates
 * and the use counter are shared by all callers and guarded by one mutex.
 */
#include "simulator/InstanceTemplates.h"

#include "simulator/SimInstance.h"
#include "simulator/SimText.h"

#include <algorithm>

namespace zemsim {

namespace {

// The length in front keeps neighbouring fields apart: "ab" and "c" give "2:ab1:c", while "a" and
// "bc" give "1:a2:bc". Without it both pairs would share one key and so one template.
void Append(std::string &key, const std::string &field)
{
    key += std::to_string(field.size());
    key += ':';
    key += field;
}

// A query that cannot be prepared gives an empty list, and a NULL cell an empty text, so two calls
// over the same rows keep their positions in step.
std::vector<std::string> Column(sqlite3 *db, const char *query, int column)
{
    std::vector<std::string> texts;
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v2(db, query, -1, &statement, nullptr) == SQLITE_OK) {
        while (sqlite3_step(statement) == SQLITE_ROW) {
            const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(statement, column));
            texts.emplace_back(text ? text : "");
        }
    }
    sqlite3_finalize(statement);
    return texts;
}

// The fields of from that a setup reads or writes; the server, name and operators stay the
// instance's own.
void CopyFields(const SimInstance &from, SimInstance &to)
{
    // Assigns only the SlotStore base part, which leaves the other members to the lines below. A
    // new field that a setup reads or writes has to be added here, and to Key if it can differ
    // before the setup.
    static_cast<SlotStore &>(to) = from;
    to.release = from.release;
    to.build = from.build;
    to.pageSize = from.pageSize;
    to.type = from.type;
    to.os = from.os;
    to.sysname = from.sysname;
    to.instroot = from.instroot;
    to.kernel = from.kernel;
    to.state = from.state;
    to.faults = from.faults;
    to.values = from.values;
}

} // namespace

std::optional<std::string> InstanceTemplates::Key(const SimInstance &instance)
{
    // Slots, values and faults are not part of the key, so an instance that already has some must
    // not share a template.
    if (instance.HasSlots() || !instance.values.empty() || !instance.faults.empty())
        return std::nullopt;
    std::string key;
    for (const std::string *field : {&instance.release, &instance.build, &instance.type,
                                     &instance.os, &instance.sysname, &instance.instroot,
                                     &instance.kernel})
        Append(key, *field);
    Append(key, std::to_string(instance.pageSize));
    Append(key, std::to_string(int(instance.state)));
    return key;
}

std::unique_ptr<InstanceTemplates::Template>
InstanceTemplates::Make(const SimInstance &instance, const SetUp &setUp)
{
    auto made = std::make_unique<Template>();
    made->instance = std::make_unique<SimInstance>();
    SimInstance &model = *made->instance;
    CopyFields(instance, model);
    model.name = instance.name;
    model.operators = instance.operators;
    model.server = instance.server;
    setUp(model);
    // The server is lent to the model for the setup only. The template stays in the map for later
    // instances, which may belong to other servers.
    model.server = nullptr;
    sqlite3 *db = model.Sql();
    // Autocommit is off while a transaction is open; such a catalog is not taken as a template.
    if (!db || !sqlite3_get_autocommit(db))
        return nullptr;
    std::optional<std::vector<SchemaImage>> images = TakeSchemaImages(db);
    if (!images)
        return nullptr;
    made->schemas = std::move(*images);
    // Temporary views and triggers are made again; a temporary table's rows would need more.
    const std::vector<std::string> types
        = Column(db, "SELECT type FROM temp.sqlite_master WHERE sql IS NOT NULL ORDER BY rowid", 0);
    const std::vector<std::string> statements
        = Column(db, "SELECT sql FROM temp.sqlite_master WHERE sql IS NOT NULL ORDER BY rowid", 0);
    const std::string create = "CREATE ";
    for (size_t at = 0; at < types.size() && at < statements.size(); ++at) {
        if ((types[at] != "view" && types[at] != "trigger")
            || statements[at].compare(0, create.size(), create) != 0)
            return nullptr;
        // SQLite stores the text of a temporary object without its TEMP word, so "CREATE VIEW V AS
        // ..." has to become "CREATE TEMP VIEW V AS ..." to land in the temp schema again.
        made->temp.push_back("CREATE TEMP " + statements[at].substr(create.size()));
    }
    // A new value of -1 makes sqlite3_limit report the current limit without changing it.
    for (int limit = 0; limit < int(made->limits.size()); ++limit)
        made->limits[size_t(limit)] = sqlite3_limit(db, limit, -1);
    return made;
}

void InstanceTemplates::Copy(const Template &from, SimInstance &instance, const ConnectionSetUp &connect,
                             const Rename &rename)
{
    CopyFields(*from.instance, instance);
    if (sqlite3 *db = instance.Sql())
        CopyCatalog(from, db, connect);
    if (instance.name != from.instance->name)
        rename(instance, from.instance->name);
}

void InstanceTemplates::CopyCatalog(const Template &from, sqlite3 *db, const ConnectionSetUp &connect)
{
    connect(db);
    // Statements first: each would read the schemas copied before it. One transaction for
    // all of them writes the temporary schema once.
    if (!from.temp.empty()) {
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        for (const std::string &statement : from.temp)
            sqlite3_exec(db, statement.c_str(), nullptr, nullptr, nullptr);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    // Each schema has to be attached before its image can be put into it; main exists on every
    // connection.
    for (const SchemaImage &schema : from.schemas) {
        if (schema.name != "main")
            sqlite3_exec(db, ("ATTACH DATABASE ':memory:' AS " + SqlName(schema.name)).c_str(),
                         nullptr, nullptr, nullptr);
    }
    for (const SchemaImage &schema : from.schemas)
        PutSchemaImage(db, schema);
    // Set last, so that the steps above still run under the limits the connection came with.
    for (int limit = 0; limit < int(from.limits.size()); ++limit)
        sqlite3_limit(db, limit, from.limits[size_t(limit)]);
}

void InstanceTemplates::Apply(SimInstance &instance, const SetUp &setUp, const ConnectionSetUp &connect,
                              const Rename &rename)
{
    const std::optional<std::string> key = Key(instance);
    if (!key) {
        setUp(instance);
        return;
    }
    // Held through Make and Copy as well, so no other thread can evict the template while it is
    // read. The mutex is not recursive: a setup that called Apply on the same object would lock
    // up.
    const std::lock_guard lock(m_mutex);
    auto found = m_templates.find(*key);
    if (found == m_templates.end()) {
        std::unique_ptr<Template> made = Make(instance, setUp);
        // Nothing is remembered about a failed Make, so the next instance with this key tries it
        // again before its own setup.
        if (!made) {
            setUp(instance);
            return;
        }
        // Evicting before the insertion keeps the map at 64 entries or fewer, and the new
        // template, whose use count is still 0, cannot be the one chosen.
        if (m_templates.size() >= Capacity)
            m_templates.erase(std::min_element(m_templates.begin(), m_templates.end(),
                                               [](const auto &a, const auto &b) {
                                                   return a.second->used < b.second->used;
                                               }));
        found = m_templates.emplace(*key, std::move(made)).first;
    }
    found->second->used = ++m_uses;
    Copy(*found->second, instance, connect, rename);
}

} // namespace zemsim
