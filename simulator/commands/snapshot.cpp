// The snapshot of an instance (from 7.5): CREATE SNAPSHOT, RESTORE SNAPSHOT and DROP
// SNAPSHOT inside db_execute, on an instance in ADMIN or ONLINE. There is at most one
// snapshot; it is the row of SYSINFO.SNAPSHOTS (ID, CREATEDATE as YYYYMMDDHHMMSS, USEDSIZE).
// Without a "snapshot" profile attribute an instance from 7.5 starts with one.

#include "simulator/CommandRegistry.h"
#include "simulator/SimSession.h"
#include "simulator/commands/CatalogModel.h"
#include "simulator/commands/InstanceModel.h"

#include <sqlite3.h>

#include <string>

namespace zemsim {

namespace {

using model::Release;

constexpr int SqlNoRow = 100;
constexpr int SqlSyntax = -3005;
constexpr int SqlSnapshotExists = -6000;

int SnapshotCount(sqlite3 *db)
{
    sqlite3_stmt *prepared = nullptr;
    int count = 0;
    if (sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM SYSINFO.SNAPSHOTS", -1, &prepared, nullptr)
            == SQLITE_OK
        && sqlite3_step(prepared) == SQLITE_ROW)
        count = sqlite3_column_int(prepared, 0);
    sqlite3_finalize(prepared);
    return count;
}

void DefaultSnapshot(SimInstance &instance)
{
    sqlite3 *db = instance.Sql();
    if (!db || instance.values.count("snapshot") || !model::Reaches(instance, Release(7, 5, 0)))
        return;
    model::Exec(db, "INSERT INTO SYSINFO.SNAPSHOTS VALUES ('SNAP_0001', '20240112083000', 2048)");
}

} // namespace

std::optional<Reply> catalog::SnapshotStatement(CommandContext &context,
                                                const std::vector<Token> &tokens)
{
    if (tokens.size() != 2 || !tokens[1].Is("SNAPSHOT")
        || !(tokens[0].Is("CREATE") || tokens[0].Is("DROP") || tokens[0].Is("RESTORE")))
        return std::nullopt;
    SimInstance &instance = *context.Instance();
    if (!model::Reaches(instance, Release(7, 5, 0)))
        return Reply::SqlError(SqlSyntax, "Invalid SQL statement");
    if (!SubSessionOpen(context))
        return SubSessionMissing(context);
    const InstanceState *state = model::StateOf(context);
    if (!state || (*state != InstanceState::Admin && *state != InstanceState::Online))
        return model::NotInState(context, "ADMIN or ONLINE");
    sqlite3 *db = instance.Sql();
    const int count = SnapshotCount(db);
    if (tokens[0].Is("CREATE")) {
        if (count > 0)
            return Reply::SqlError(SqlSnapshotExists, "Snapshot already exists");
        model::Exec(db, "INSERT INTO SYSINFO.SNAPSHOTS VALUES ('SNAP_" + NowDigits() + "', '"
                            + NowDigits() + "', 0)");
        return Reply::Ok();
    }
    if (count == 0)
        return Reply::SqlError(SqlNoRow, "Row not found");
    model::Exec(db, tokens[0].Is("DROP") ? "DELETE FROM SYSINFO.SNAPSHOTS"
                                         : "UPDATE SYSINFO.SNAPSHOTS SET USEDSIZE = 0");
    return Reply::Ok();
}

// Runs after the SQL area, which creates SYSINFO.SNAPSHOTS.
ZEMSIM_AREA(sqlsnapshot)
{
    registry.AddInstanceSetup(&DefaultSnapshot);
}

} // namespace zemsim
