#include "wizards/installer/frmMedia.h"

#include "assets/Resource.h"
#include "commands/CommandItems.h"
#include "commands/CommandList.h"
#include "commands/ToolBar.h"
#include "controls/label/Label.h"
#include "objects/backup/Medium.h"
#include "objects/session/Database.h"
#include "views/backup/ZEMDocMedia.h"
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
} // namespace

frmMedia::frmMedia(zemassets::Resource *resource, QWidget *parent)
    : QDialog(parent)
    , m_commands(std::make_shared<zemcommands::CommandList>())
{
    setWindowTitle(CaptionText);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
    lblInfo = new zemlabel::Label(this);
    lblInfo->SetAppearance(zemlabel::aprFlat);
    lblInfo->SetAutoHeight(true);
    // Room for the bold information text of up to two lines.
    lblInfo->setMinimumHeight(lblInfo->fontMetrics().lineSpacing() * 2 + 6);
    docMedia = new zemviews::ZEMDocMedia(this);
    docMedia->SetEditOnDblClick(false);
    tbrMedia = new zemcommands::ToolBar(this);
    tbrMedia->SetBorderStyle(5);
    tbrMedia->SetStyleFlat(true);
    tbrMedia->SetShowCaptions(false);
    tbrMedia->SetStyleList(false);
    cmdOK = new QPushButton(OKText, this);
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(CancelText, this);
    if (resource)
        m_commands->SetImageList(resource->ImageList16());

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblInfo);
    layout->addWidget(docMedia, 1);
    layout->addWidget(tbrMedia);
    layout->addLayout(buttons);
    resize(462, 341); // 6930 x 5115 twips

    connect(cmdOK, &QPushButton::clicked, this, &frmMedia::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(docMedia, &zemviews::ZEMDocMedia::NothingClick, this, [this] {
        m_selected = nullptr;
        UpdateOKButton();
    });
    connect(docMedia, &zemviews::ZEMDocMedia::MediumClick, this,
            [this](zemobjects::Medium *) {
                m_selected = docMedia->SelectedMedium();
                UpdateOKButton();
            });
    connect(docMedia, &zemviews::ZEMDocMedia::MediumDblClick, this,
            [this](zemobjects::Medium *) {
                m_selected = docMedia->SelectedMedium();
                UpdateOKButton();
                cmdOK_Click();
            });
    connect(docMedia, &zemviews::ZEMDocMedia::MediumPropertiesOpen, this,
            &frmMedia::UpdateOKButton);
    connect(docMedia, &zemviews::ZEMDocMedia::MediumPropertiesClose, this,
            &frmMedia::UpdateOKButton);
}

frmMedia::~frmMedia() = default;

bool frmMedia::GetMedium(std::shared_ptr<zemobjects::Database> database, qint32 mode,
                         const QString &info, std::shared_ptr<zemobjects::Medium> &medium)
{
    m_cancelled = true;
    lblInfo->SetText(QStringLiteral("<b>") + info + QStringLiteral("</b>"));
    docMedia->Init();
    docMedia->SetPreferredUnit(zemwizcommon::modDefaultConfig::GetPreferredUnit());
    docMedia->SetDatabase(std::move(database));
    zemcommands::CommandItems *items = m_commands->CommandItems();
    if (items && items->Count() == 0) {
        docMedia->SetCommandList(m_commands);
        tbrMedia->SetCommandList(m_commands.get());
        tbrMedia->AddCommandItems(m_commands->CommandItems());
    }
    docMedia->SetMode(mode);
    docMedia->Show();
    m_selected = nullptr;
    docMedia->SetSelectedMedium(medium.get());
    UpdateOKButton();
    QTimer::singleShot(0, lblInfo, &zemlabel::Label::Refresh); // laid out at its final width
    exec();
    medium = m_cancelled ? nullptr : m_selected;
    docMedia->SetCommandList(nullptr);
    docMedia->CleanUp();
    tbrMedia->CleanUp();
    m_commands->CleanUp();
    return !m_cancelled;
}

void frmMedia::UpdateOKButton()
{
    cmdOK->setEnabled(m_selected != nullptr);
}

void frmMedia::cmdOK_Click()
{
    m_cancelled = false;
    accept();
}

} // namespace zeminstaller
