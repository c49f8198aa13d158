#pragma once

#include "views/diagnosis/CatalogView_p.h"

namespace platform::controls {
class ListItem;
class ListView;
} // namespace platform::controls

namespace zemviews {

// The volumes of the instance whose status is BAD or REINTEGRATION, as the server's result
// table lists them; the marked BAD volumes are reintegrated one after the other.
class ZEMDocBadDevSpaces final : public CatalogView
{
    Q_OBJECT

public:
    enum Commands { cmdReintegrate = 0, cmdSep1, cmdMarkAll, cmdMarkNone };

    explicit ZEMDocBadDevSpaces(QWidget *parent = nullptr);

    QPixmap Picture() const override;
    QString Caption() const override;
    void Init() override;
    // Reads the list again; does nothing without a Database.
    void Refresh() override { RefreshVolumes(); }
    void Show() override { RefreshVolumes(); }
    // The Refresh with its result: false without a Database, else true whatever the read gave.
    bool RefreshVolumes();
    void Reset() override;

    platform::controls::ListView *lvwBadDevSpaces() const { return m_list; }
    qint32 MarkedCount() const { return m_marked; }

protected:
    std::vector<ViewCommand> CommandTable() const override;
    void UpdateCommands() override;
    void DispatchCommand(qint32 key) override;

private:
    void FillVolumeList();
    void ShowVolumeInfo();
    void MarkAllBad(bool bMark);
    void ReintegrateMarked();
    void OnItemCheck(platform::controls::ListItem *item);

    platform::controls::ListView *m_list = nullptr; // child
    qint32 m_marked = 0;
};

} // namespace zemviews
