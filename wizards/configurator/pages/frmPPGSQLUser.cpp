// The database user property sheet.
#include "frmPPGSQLUser.h"

namespace zemconfigurator {

frmPPGSQLUser::frmPPGSQLUser(QWidget *parent) : PropertySheet(parent) {}

bool frmPPGSQLUser::NewSQLUser(std::shared_ptr<zemobjects::Database>,
                               std::shared_ptr<zemobjects::SQLUser>, qint32,
                               std::shared_ptr<zemobjects::SQLUser>, zemassets::Resource *,
                               QWidget *)
{
    return false;
}

bool frmPPGSQLUser::EditSQLUser(std::shared_ptr<zemobjects::Database>,
                                std::shared_ptr<zemobjects::SQLUser>,
                                std::shared_ptr<zemobjects::SQLUser>, zemassets::Resource *,
                                QWidget *)
{
    return false;
}

bool frmPPGSQLUser::CopySQLUser(std::shared_ptr<zemobjects::Database>,
                                std::shared_ptr<zemobjects::SQLUser>,
                                std::shared_ptr<zemobjects::SQLUser>, zemassets::Resource *,
                                QWidget *)
{
    return false;
}

} // namespace zemconfigurator
