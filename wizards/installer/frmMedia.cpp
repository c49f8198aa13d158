/*
 * Runs a modal dialog around the media view and hands back the medium the user chose. GetMedium
 * prepares the view, the command bar and the preselection, blocks in exec(), reads the result and
 * then takes everything down again. MediaSelection links view and dialog: its Changed signal keeps
 * the OK button up to date, and its Accepted signal ends the dialog just as OK does. The
 * m_cancelled flag carries the outcome out of the modal loop.
 */
#include "wizards/installer/frmMedia.h"

#include "assets/Resource.h"
#include "commands/CommandList.h"
#include "commands/ToolBar.h"
#include "controls/label/Label.h"
#include "objects/backup/Medium.h"
#include "objects/session/Database.h"
#include "views/backup/ZEMDocMedia.h"
#include "wizards/common/MediaSelection.h"
#include "wizards/common/PageCommandBar.h"
#include "wizards/common/modDefaultConfig.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace zeminstaller {

namespace {
const QString CaptionText = QStringLiteral("Create / Select a Backup Template");
const QString OKText = QStringLiteral("&OK");
const QString CancelText = QStringLiteral("&Cancel");
constexpr int DialogBarBorder = 5;
} // namespace

frmMedia::frmMedia(zemassets::Resource *resource, QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(CaptionText);
    // With customised hints and only the title asked for, the window gets no close button; Cancel,
    // Esc or a choice ends it.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
    lblInfo = new zemlabel::Label(this);
    lblInfo->SetAppearance(zemlabel::aprFlat);
    lblInfo->SetAutoHeight(true);
    // Room for the bold information text of up to two lines.
    lblInfo->setMinimumHeight(lblInfo->fontMetrics().lineSpacing() * 2 + 6);
    docMedia = new zemviews::ZEMDocMedia(this);
    m_bar = std::make_unique<zemwizcommon::PageCommandBar>(this, resource, DialogBarBorder);
    tbrMedia = m_bar->ToolBar();
    cmdOK = new QPushButton(OKText, this);
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(CancelText, this);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblInfo);
    layout->addWidget(docMedia, 1);
    layout->addWidget(tbrMedia);
    layout->addLayout(buttons);
    // At 15 twips to the pixel, 6930 / 15 = 462 and 5115 / 15 = 341.
    resize(462, 341); // 6930 x 5115 twips

    connect(cmdOK, &QPushButton::clicked, this, &frmMedia::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    m_selection = new zemwizcommon::MediaSelection(docMedia, this);
    connect(m_selection, &zemwizcommon::MediaSelection::Changed, this, &frmMedia::UpdateOKButton);
    connect(m_selection, &zemwizcommon::MediaSelection::Accepted, this, &frmMedia::cmdOK_Click);
}

// Defined here because the header only forward-declares PageCommandBar, and unique_ptr needs the
// full type to delete it.
frmMedia::~frmMedia() = default;

zemcommands::CommandList *frmMedia::Commands() const
{
    return m_bar->Commands();
}

bool frmMedia::GetMedium(std::shared_ptr<zemobjects::Database> database, qint32 mode,
                         const QString &info, std::shared_ptr<zemobjects::Medium> &medium)
{
    // Cancelled until cmdOK_Click says otherwise, so Esc needs no handling of its own.
    m_cancelled = true;
    lblInfo->SetText(QStringLiteral("<b>") + info + QStringLiteral("</b>"));
    docMedia->Init();
    // Init lets a double click edit the medium; here it chooses it, as OK does.
    docMedia->SetEditOnDblClick(false);
    docMedia->SetPreferredUnit(zemwizcommon::modDefaultConfig::GetPreferredUnit());
    docMedia->SetDatabase(std::move(database));
    m_bar->Bind(docMedia);
    docMedia->SetMode(mode);
    docMedia->Show();
    m_selection->Clear();
    docMedia->SetSelectedMedium(medium.get());
    // Called directly so that the button is right at the start even if the preselection raised no
    // Changed signal.
    UpdateOKButton();
    // A zero timer fires only once exec() runs its event loop, when the dialog is being shown.
    QTimer::singleShot(0, lblInfo, &zemlabel::Label::Refresh); // laid out at its final width
    exec();
    // Read before the clean-up below empties the view. Cancelling also replaces a preselection
    // passed in by the caller with null.
    medium = m_cancelled ? nullptr : m_selection->Selected();
    docMedia->SetCommandList(nullptr);
    docMedia->CleanUp();
    m_bar->CleanUp();
    return !m_cancelled;
}

void frmMedia::UpdateOKButton()
{
    cmdOK->setEnabled(m_selection->Selected() != nullptr);
}

void frmMedia::cmdOK_Click()
{
    // Must come before accept(), which ends exec() and lets GetMedium read the flag.
    m_cancelled = false;
    accept();
}

} // namespace zeminstaller
