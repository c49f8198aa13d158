#pragma once

#include "views/core/PropertySheet.h"

#include <memory>

namespace zemassets {
class Resource;
}
namespace zemobjects {
class Database;
class SQLUser;
} // namespace zemobjects

namespace zemconfigurator {

// The property sheet of a database user, user group or user in a group: the General and
// Extended tabs. New and copy create the entry on OK, edit alters it; each entry point returns
// true only when the sheet closed after a successful OK.
class frmPPGSQLUser final : public zemviews::PropertySheet
{
    Q_OBJECT

public:
    // itemType: 0 user, 1 user group, 2 user in the group sqlUserGroup (null at the top level).
    static bool NewSQLUser(std::shared_ptr<zemobjects::Database> oDB,
                           std::shared_ptr<zemobjects::SQLUser> oSQLUser, qint32 lItemType,
                           std::shared_ptr<zemobjects::SQLUser> oSQLUsergroup,
                           zemassets::Resource *resource, QWidget *parent = nullptr);
    static bool EditSQLUser(std::shared_ptr<zemobjects::Database> oDB,
                            std::shared_ptr<zemobjects::SQLUser> oSQLUser,
                            std::shared_ptr<zemobjects::SQLUser> oSQLUsergroup,
                            zemassets::Resource *resource, QWidget *parent = nullptr);
    static bool CopySQLUser(std::shared_ptr<zemobjects::Database> oDB,
                            std::shared_ptr<zemobjects::SQLUser> oSQLUser,
                            std::shared_ptr<zemobjects::SQLUser> oSrcSQLUser,
                            zemassets::Resource *resource, QWidget *parent = nullptr);

private:
    explicit frmPPGSQLUser(QWidget *parent = nullptr);
};

} // namespace zemconfigurator
