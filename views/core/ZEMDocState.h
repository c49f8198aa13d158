#pragma once

#include "views/core/ZEMDocView.h"

#include <memory>

namespace platform::com {
class PropertyBag;
}
namespace zemassets {
class Resource;
}
namespace zemcommon {
class clsSize;
}
namespace zemstatus {
class Filling;
class State;
}

namespace zemviews {

class ZEMDocEventHandler;

enum ZEMDocStateCommands {
    cmdStateOffline = 0,
    cmdStateAdmin = 1,
    cmdStateOnline = 2,
    cmdStateOnlineUntilSep = 3,
    cmdStateOnlineUntil = 4,
};

// The operational state of one instance with its fillings, and the commands that switch it
// between OFFLINE, ADMIN and ONLINE. Raises its own ActionBegin, ActionComplete and Change
// instead of the library relay. Also the door to the library-wide EventHandler and Resource.
class ZEMDocState final : public ZEMDocView
{
    Q_OBJECT

public:
    explicit ZEMDocState(QWidget *parent = nullptr);
    ~ZEMDocState() override;

    // The library-wide references (modGlobal); setting them replaces them for every view.
    ZEMDocEventHandler *EventHandler() const;
    void SetEventHandler(ZEMDocEventHandler *handler);
    zemassets::Resource *Resource() const;
    void SetResource(zemassets::Resource *resource);

    QPixmap Picture() const override;
    QString Caption() const override;
    void SetDatabase(std::shared_ptr<zemobjects::Database> database) override;
    void SetCommandList(std::shared_ptr<zemcommands::CommandList> commandList) override;

    // A system colour number (0x8000000F button face by default) or an RGB value.
    uint32_t BackColor() const { return m_backColor; }
    void SetBackColor(uint32_t value);
    // 0 KB, 1 MB, 2 GB, 3 pages.
    qint16 PreferredUnit() const { return m_preferredUnit; }
    void SetPreferredUnit(qint16 value);
    qint32 Padding() const;
    void SetPadding(qint32 value);
    bool ShowCaption() const;
    void SetShowCaption(bool value);

    void Init() override;
    // Runs a state command; true when the change succeeded.
    bool Command(qint32 CmdID);
    void Refresh() override;
    void Show() override;
    void Reset() override;
    void CleanUp() override {}

    void ReadProperties(const platform::com::PropertyBag &bag);
    void WriteProperties(platform::com::PropertyBag &bag) const;

    // Library-internal, for tests and renderings.
    zemstatus::State *StateDisplay() const { return m_dbiState; }
    zemstatus::Filling *FillingDisplay() const { return m_dbiFilling; }

protected:
    std::vector<ViewCommand> CommandTable() const override;
    void DispatchCommand(qint32 key) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

signals:
    void Change();
    void ActionBegin();
    void ActionComplete();

private:
    void DisplayState();
    void ShowInstanceIcon(bool bWait);
    void UpdateStateCommands(bool bBusy);
    bool SwitchOffline();
    bool SwitchAdmin();
    bool SwitchDown(bool toAdmin);
    bool SwitchOnline(bool bUntil);
    void RefreshState();
    // After a state command: the new state, or the error of one that ran and failed; Change
    // when the state moved from before; then ActionComplete.
    void CompleteAction(zemobjects::Database &database, bool ran, bool done, qint32 before);
    void ConfirmAutoLogOff(bool &bCancel);
    void ConfirmShutdown(bool &bCancel, bool &bQuick);
    void ArrangeControls();
    QString SizeText(qint64 pages);

    zemstatus::State *m_dbiState = nullptr; // children
    zemstatus::Filling *m_dbiFilling = nullptr;
    std::unique_ptr<zemcommon::clsSize> m_size; // created on first use
    uint32_t m_backColor = 0x8000000F;
    qint16 m_preferredUnit = 0;
};

} // namespace zemviews
