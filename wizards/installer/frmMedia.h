#pragma once

#include <QDialog>

#include <memory>

class QPushButton;

namespace zemassets {
class Resource;
}
namespace zemcommands {
class CommandList;
class ToolBar;
} // namespace zemcommands
namespace zemlabel {
class Label;
}
namespace zemobjects {
class Database;
class Medium;
} // namespace zemobjects
namespace zemviews {
class ZEMDocMedia;
}
namespace zemwizcommon {
class MediaSelection;
class PageCommandBar;
} // namespace zemwizcommon

namespace zeminstaller {

// Lets the user create or pick the backup medium of one kind on the instance being built.
// Made for one GetMedium call; the resource is not owned.
class frmMedia final : public QDialog
{
    Q_OBJECT

public:
    explicit frmMedia(zemassets::Resource *resource, QWidget *parent = nullptr);
    ~frmMedia() override;

    // mode: a view mode (1 complete data media, 3 log media); info: plain text shown above the
    // list; medium: the preselection in, the choice out (null when cancelled).
    bool GetMedium(std::shared_ptr<zemobjects::Database> database, qint32 mode,
                   const QString &info, std::shared_ptr<zemobjects::Medium> &medium);

    zemlabel::Label *lblInfo = nullptr;
    zemviews::ZEMDocMedia *docMedia = nullptr;
    zemcommands::ToolBar *tbrMedia = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdCancel = nullptr;
    zemcommands::CommandList *Commands() const;

private:
    void UpdateOKButton();
    void cmdOK_Click();

    std::unique_ptr<zemwizcommon::PageCommandBar> m_bar;
    zemwizcommon::MediaSelection *m_selection = nullptr;
    bool m_cancelled = true;
};

} // namespace zeminstaller
