#pragma once

#include <QDialog>

#include <array>

class QLabel;
class QPushButton;
class QRadioButton;

namespace zemassets {
class Resource;
}
namespace zemobjects {
class SQLUser;
}

namespace zemconfigurator {

// The question before a database user or user group is dropped, with the choice between the
// cascading default and the restricted drop. Modal; the resource is not owned.
class frmSQLUserDelete final : public QDialog
{
    Q_OBJECT

public:
    explicit frmSQLUserDelete(zemassets::Resource *resource = nullptr, QWidget *parent = nullptr);

    // Asks about the entry; false when cancelled (bRestrict unchanged), else true with the
    // choice in bRestrict. A true bRestrict on entry preselects the restricted drop.
    static bool Delete(const zemobjects::SQLUser &oSQLUser, bool &bRestrict,
                       zemassets::Resource *resource = nullptr, QWidget *parent = nullptr);
    // The same on this dialog, shown modally.
    bool Ask(const zemobjects::SQLUser &oSQLUser, bool &bRestrict);

    QLabel *imgIcon = nullptr;
    QLabel *lblInfo = nullptr;
    // 0 the default (cascading), 1 restrict.
    std::array<QRadioButton *, 2> optCascade{};
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdCancel = nullptr;

private:
    bool m_cancelled = true;
    bool m_restrict = false;
};

} // namespace zemconfigurator
