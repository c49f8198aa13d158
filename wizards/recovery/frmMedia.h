#pragma once

#include <QDialog>

#include <memory>

class QPushButton;

namespace zemassets {
class Resource;
}
namespace zemcommands {
class ToolBar;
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

namespace zemrecovery {

// "Medium for Recovery": picks the medium that replaces the current one among the media the
// server defines. Made for one GetMedium call; the resource is not owned.
class frmMedia final : public QDialog
{
    Q_OBJECT

public:
    explicit frmMedia(zemassets::Resource *resource, QWidget *parent = nullptr);
    ~frmMedia() override;

    // mode: the view's filter (0 all, 1 complete data, 2 incremental, 3 log media); medium
    // receives the choice (null when cancelled).
    bool GetMedium(std::shared_ptr<zemobjects::Database> database, qint32 mode,
                   std::shared_ptr<zemobjects::Medium> &medium);

    zemviews::ZEMDocMedia *docMedia = nullptr;
    zemcommands::ToolBar *tbrMedia = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdCancel = nullptr;

private:
    std::unique_ptr<zemwizcommon::PageCommandBar> m_bar;
    zemwizcommon::MediaSelection *m_selection = nullptr;
    bool m_canceled = true;
};

} // namespace zemrecovery
