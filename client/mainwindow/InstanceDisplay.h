#pragma once

#include <QString>

#include <array>
#include <optional>

namespace zemobjects {
class Database;
}
namespace zemsettings {
class Database;
}

namespace zemclient::InstanceDisplay {

// The logical columns of the instance list.
enum Column {
    ColName = 0,
    ColState,
    ColData,
    ColLog,
    ColSessions,
    ColCacheHitRate,
    ColAutoLog,
    ColServer,
    ColDatabase,
    ColRunDirectory,
    ColVersion,
    ColBuild,
    ColKernel,
    ColOperatingSystem,
    ColWarning,
    ColSystemname,
    ColumnCount
};

// How an instance row is drawn from its entry and, when there is one, its live session.
struct Row
{
    int imageState = 1; // 1 not connected, 2 grey, 3 red, 4 yellow, 5 green
    int instanceType = 0;
    bool hotStandby = false;
    // A column without a value is left as it is.
    std::array<std::optional<QString>, ColumnCount> cells;
    bool warningIcon = false;
};

// The image state of a state value: 2 gives 3, 3 and 4 give 4, 5 gives 5, others 2.
int ImageStateOf(int stateValue);
// "000" followed by the three thresholds, each as three digits.
QString FillingValue(qint32 percent, qint32 cold, qint32 medium, qint32 hot);

Row DrawRow(const zemsettings::Database &entry, zemobjects::Database *live);

// The image of the tree node and of the status bar: by state when there is a session.
struct Image
{
    int imageState = 1;
    int instanceType = 0;
    bool hotStandby = false;
};
Image NodeImage(const zemsettings::Database &entry, zemobjects::Database *live);
Image StatusImage(const zemsettings::Database &entry, zemobjects::Database *live);

} // namespace zemclient::InstanceDisplay
