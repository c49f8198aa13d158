#pragma once

#include <QDialog>

#include <memory>

class QPushButton;

namespace zemassets {
class Resource;
}
namespace zemobjects {
class Database;
class Medium;
} // namespace zemobjects

namespace zemrecovery {

class ctlExternalIDs;

// "Specification of the Backup": picks the external backup id of a replacing medium among the
// ids Backup.ExternalIDs holds. Made for one call; the resource is not owned.
class frmExternalIDs final : public QDialog
{
    Q_OBJECT

public:
    explicit frmExternalIDs(zemassets::Resource *resource, QWidget *parent = nullptr);

    // True on OK, with the position of the first ticked id (0: none).
    bool SelectExternalIDs(std::shared_ptr<zemobjects::Database> database,
                           std::shared_ptr<zemobjects::Medium> medium, qint32 &lItemIndex);

    ctlExternalIDs *ctlIDs = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdCancel = nullptr;

private:
    qint32 m_itemIndex = 0;
};

} // namespace zemrecovery
