/*
 * Converts release strings and state words to typed values and back, finds operators by name and
 * opens the instance's SQLite database on demand. ReleaseNumberOf parses the parts again without
 * checks because IsRelease has accepted them first. The database handle comes from the first
 * successful Sql() call and is closed by the destructor.
 */
#include "simulator/SimInstance.h"

#include "simulator/SimText.h"

#include <sqlite3.h>

namespace zemsim {

SimInstance::~SimInstance()
{
    if (m_sql)
        sqlite3_close_v2(m_sql);
}

bool SimInstance::IsRelease(std::string_view release)
{
    int parts = 0;
    size_t pos = 0;
    while (pos <= release.size()) {
        const size_t dot = std::min(release.find('.', pos), release.size());
        const auto number = ParseInteger(release.substr(pos, dot - pos));
        // ParseInteger takes a sign, so "+7" has to be refused here. An empty part, as after the
        // dot in "7.", gives no number and returns before release[pos] could read past the end.
        if (!number || *number < 0 || *number > 255 || release[pos] == '-' || release[pos] == '+')
            return false;
        ++parts;
        pos = dot + 1;
    }
    return parts >= 2 && parts <= 4;
}

uint32_t SimInstance::ReleaseNumberOf(std::string_view release)
{
    if (!IsRelease(release))
        return 0;
    uint32_t number = 0;
    int parts = 0;
    size_t pos = 0;
    while (pos <= release.size()) {
        const size_t dot = std::min(release.find('.', pos), release.size());
        number = (number << 8) | static_cast<uint32_t>(*ParseInteger(release.substr(pos, dot - pos)));
        ++parts;
        pos = dot + 1;
    }
    // Missing parts count as zero: "7.6" gives 7 * 256 + 6 = 1798, shifted by 16 to 117833728.
    // IsRelease allows 2 to 4 parts, so the shift stays between 0 and 16.
    return number << (8 * (4 - parts));
}

std::string SimInstance::StateWordOf(InstanceState state)
{
    switch (state) {
    case InstanceState::Offline:
        return "OFFLINE";
    case InstanceState::Admin:
        return "ADMIN";
    case InstanceState::Online:
        return "ONLINE";
    case InstanceState::Standby:
        return "STANDBY";
    case InstanceState::StoppedIncorrectly:
        return "STOPPED INCORRECTLY";
    }
    return "UNKNOWN";
}

std::optional<InstanceState> SimInstance::StateFromWord(std::string_view word)
{
    const std::string upper = ToUpper(Trim(word));
    if (upper == "OFFLINE")
        return InstanceState::Offline;
    if (upper == "ADMIN" || upper == "COLD")
        return InstanceState::Admin;
    if (upper == "ONLINE" || upper == "WARM")
        return InstanceState::Online;
    if (upper == "STANDBY")
        return InstanceState::Standby;
    if (upper == "STOPPED INCORRECTLY")
        return InstanceState::StoppedIncorrectly;
    return std::nullopt;
}

// The pointer leads into the operators vector, so adding or removing entries can invalidate it.
SimOperator *SimInstance::FindOperator(std::string_view operatorName)
{
    for (auto &entry : operators) {
        if (EqualsNoCase(entry.name, operatorName))
            return &entry;
    }
    return nullptr;
}

sqlite3 *SimInstance::Sql()
{
    if (!m_sql && sqlite3_open_v2(":memory:", &m_sql, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                                  nullptr) != SQLITE_OK) {
        // SQLite usually hands out a handle even when opening fails, so it is closed here; the
        // reset to null lets the next call try again.
        sqlite3_close_v2(m_sql);
        m_sql = nullptr;
    }
    return m_sql;
}

} // namespace zemsim
