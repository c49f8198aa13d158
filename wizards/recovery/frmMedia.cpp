/*
 * Lets the user pick one medium from a media view in a modal dialog. The constructor builds the
 * view, its tool bar and the buttons and wires them up; GetMedium then loads the view, runs the
 * dialog and hands back the choice. OK and the selection's Accepted signal share one handler that
 * clears m_canceled, the flag GetMedium reads after exec.
 */
#include "wizards/recovery/frmMedia.h"

#include "commands/CommandList.h"
#include "commands/ToolBar.h"
#include "objects/backup/Medium.h"
#include "objects/session/Database.h"
#include "views/backup/ZEMDocMedia.h"
#include "wizards/common/MediaSelection.h"
#include "wizards/common/PageCommandBar.h"
#include "wizards/common/modDefaultConfig.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace zemrecovery {

namespace {
constexpr int DialogBarBorder = 5;
} // namespace

frmMedia::frmMedia(zemassets::Resource *resource, QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Medium for Recovery"));
    // No control box: the dialog closes through its buttons (and Esc).
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
    docMedia = new zemviews::ZEMDocMedia(this);
    m_bar = std::make_unique<zemwizcommon::PageCommandBar>(this, resource, DialogBarBorder);
    tbrMedia = m_bar->ToolBar();
    cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(docMedia, 1);
    layout->addWidget(tbrMedia);
    layout->addLayout(buttons);
    resize(462, 320);

    // The flag is cleared before accept ends exec; Cancel and Esc go through reject and leave it
    // true.
    const auto ok = [this] {
        m_canceled = false;
        accept();
    };
    connect(cmdOK, &QPushButton::clicked, this, ok);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    m_selection = new zemwizcommon::MediaSelection(docMedia, this);
    connect(m_selection, &zemwizcommon::MediaSelection::Changed, this,
            [this] { cmdOK->setEnabled(m_selection->Selected() != nullptr); });
    connect(m_selection, &zemwizcommon::MediaSelection::Accepted, this, ok);
}

// Defined here, where PageCommandBar is a complete type, because the unique_ptr in m_bar needs
// that to delete it. m_bar is destroyed before the child widgets, which the base class deletes
// later.
frmMedia::~frmMedia() = default;

bool frmMedia::GetMedium(std::shared_ptr<zemobjects::Database> database, qint32 mode,
                         std::shared_ptr<zemobjects::Medium> &medium)
{
    // Starts as cancelled, so that only the accept handler can turn the result into a choice.
    m_canceled = true;
    docMedia->Init();
    // Init lets a double click edit the medium; here it chooses it, as OK does.
    docMedia->SetEditOnDblClick(false);
    docMedia->SetPreferredUnit(zemwizcommon::modDefaultConfig::GetPreferredUnit());
    docMedia->SetDatabase(std::move(database));
    m_bar->Bind(docMedia);
    docMedia->SetMode(mode);
    docMedia->Show();
    // The row the view shows selected is the choice, so OK does not wait for a second click.
    m_selection->Clear();
    m_selection->TakeViewSelection();
    // Set directly, so the button is right at opening even if taking over the selection raised no
    // Changed signal.
    cmdOK->setEnabled(m_selection->Selected() != nullptr);
    exec();
    // Taken before the view is cleaned up; the shared pointer keeps the medium alive after that.
    medium = m_canceled ? nullptr : m_selection->Selected();
    docMedia->SetCommandList(nullptr);
    docMedia->CleanUp();
    m_bar->CleanUp();
    return !m_canceled;
}

} // namespace zemrecovery
