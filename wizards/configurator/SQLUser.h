#pragma once

#include <QString>

#include <memory>

namespace zemobjects {
class Database;
}

namespace zemconfigurator {

// The database administrator's logon of the database-user task.
class SQLUser final
{
public:
    std::shared_ptr<zemobjects::Database> Database;
    QString Username;
    QString Password;
};

} // namespace zemconfigurator
