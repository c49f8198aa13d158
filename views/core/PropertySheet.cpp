#include "views/core/PropertySheet.h"

#include "platform/win/SysColors.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace zemviews {

namespace {
const QString OKText = QStringLiteral("OK");
const QString CancelText = QStringLiteral("Cancel");
const QString HelpText = QStringLiteral("&Help");
const QString ApplyText = QStringLiteral("&Apply");
} // namespace

PropertySheet::PropertySheet(QWidget *parent)
    : QDialog(parent)
{
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setModal(true);

    m_tabs = new QTabWidget(this);
    m_cmdOK = new QPushButton(OKText, this);
    m_cmdCancel = new QPushButton(CancelText, this);
    m_cmdHelp = new QPushButton(HelpText, this);
    m_cmdApply = new QPushButton(ApplyText, this);
    m_cmdOK->setDefault(true);
    m_cmdOK->setAutoDefault(true);
    for (QPushButton *button : {m_cmdCancel, m_cmdHelp, m_cmdApply})
        button->setAutoDefault(false);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_cmdOK);
    buttons->addWidget(m_cmdCancel);
    buttons->addWidget(m_cmdApply);
    buttons->addWidget(m_cmdHelp);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs, 1);
    layout->addLayout(buttons);

    connect(m_cmdOK, &QPushButton::clicked, this, &PropertySheet::OnOK);
    connect(m_cmdCancel, &QPushButton::clicked, this, &PropertySheet::reject);
    connect(m_cmdApply, &QPushButton::clicked, this, [this] { ApplyClicked(); });
    connect(m_cmdHelp, &QPushButton::clicked, this, [this] { HelpClicked(); });
    connect(m_tabs, &QTabWidget::currentChanged, this, [this](int index) {
        if (index >= 0)
            PageSwitched(index + 1);
    });

    ApplyButtonState(m_cmdOK, m_okState);
    ApplyButtonState(m_cmdCancel, m_cancelState);
    ApplyButtonState(m_cmdHelp, m_helpState);
    ApplyButtonState(m_cmdApply, m_applyState);
}

PropertySheet::~PropertySheet() = default;

void PropertySheet::ApplyButtonState(QPushButton *button, int state)
{
    button->setVisible(state != ButtonHidden);
    button->setEnabled(state == ButtonUsable);
}

void PropertySheet::SetButtonHelpState(int state)
{
    m_helpState = state;
    ApplyButtonState(m_cmdHelp, state);
}

void PropertySheet::SetButtonOKState(int state)
{
    m_okState = state;
    ApplyButtonState(m_cmdOK, state);
}

void PropertySheet::SetButtonCancelState(int state)
{
    m_cancelState = state;
    ApplyButtonState(m_cmdCancel, state);
}

void PropertySheet::SetButtonApplyState(int state)
{
    m_applyState = state;
    ApplyButtonState(m_cmdApply, state);
}

int PropertySheet::AddPage(QWidget *container, const QString &caption)
{
    if (!container)
        return 0;
    container->setAutoFillBackground(true);
    QPalette palette = container->palette();
    palette.setColor(QPalette::Window, platform::win::GetSysColor(platform::win::COLOR_BTNFACE));
    container->setPalette(palette);
    return m_tabs->addTab(container, caption) + 1;
}

void PropertySheet::RemovePage(int position)
{
    if (position >= 1 && position <= m_tabs->count())
        m_tabs->removeTab(position - 1);
}

void PropertySheet::ShowPage(int position)
{
    if (position >= 1 && position <= m_tabs->count())
        m_tabs->setCurrentIndex(position - 1);
}

int PropertySheet::PageCount() const
{
    return m_tabs->count();
}

int PropertySheet::CurrentPage() const
{
    return m_tabs->currentIndex() + 1;
}

void PropertySheet::OnOK()
{
    if (m_okState != ButtonUsable)
        return;
    if (!OKClicked())
        return;
    m_canceled = false;
    accept();
}

void PropertySheet::reject()
{
    m_canceled = true;
    CancelClicked();
    QDialog::reject();
}

void PropertySheet::closeEvent(QCloseEvent *event)
{
    // The close box ends the dialog as canceled; reject() does the rest.
    QDialog::closeEvent(event);
}

} // namespace zemviews
