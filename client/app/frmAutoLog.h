#pragma once

#include <QDialog>

#include <memory>

class QPushButton;

namespace platform::controls {
class SepLine;
}
namespace zemcommands {
class CommandList;
class ToolBar;
}
namespace zemlabel {
class Label;
}
namespace zemobjects {
class Database;
class Medium;
}
namespace zemviews {
class ZEMDocMedia;
}

namespace zemclient {

// Switches the automatic log backup of a connected instance on, with a log medium chosen from
// the instance's media, or off. The media list is the media view, with its own commands on
// the dialog's toolbar.
class frmAutoLog final : public QDialog
{
    Q_OBJECT

public:
    explicit frmAutoLog(QWidget *parent = nullptr);
    ~frmAutoLog() override;

    // Opens the dialog modally over owner; preferredUnit is the settings' PreferredUnit for
    // the sizes of the media list. True when the switch was made.
    static bool AutoLog(std::shared_ptr<zemobjects::Database> oDB, qint32 preferredUnit = 0,
                        QWidget *owner = nullptr);
    // Reads the instance's state, history and media and sets the dialog up; not shown.
    void Prepare(std::shared_ptr<zemobjects::Database> oDB, qint32 preferredUnit = 0);
    // 1 after a successful OK, 2 after Cancel, 0 otherwise.
    int ResultCode() const { return m_result; }
    zemobjects::Medium *SelectedMedium() const { return m_medium; }

    zemlabel::Label *lblInfo = nullptr;
    zemviews::ZEMDocMedia *docMedia = nullptr;
    zemcommands::ToolBar *tbrMedia = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdCancel = nullptr;

private:
    void PrepareOn();
    void PrepareOff(qint32 preferredUnit);
    void UpdateOKState();
    // The switch by the current state; false with the error shown.
    bool Switch();
    void cmdOK_Click();
    void cmdCancel_Click();
    void docMedia_MediumDblClick(zemobjects::Medium *medium);

    std::shared_ptr<zemobjects::Database> m_database;
    std::shared_ptr<zemcommands::CommandList> m_commands;
    platform::controls::SepLine *m_sepLine = nullptr;
    zemobjects::Medium *m_medium = nullptr;
    bool m_propertiesOpen = false;
    bool m_listShown = false;
    int m_result = 0;
};

} // namespace zemclient
