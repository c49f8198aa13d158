/*
 * Puts the ctlExternalIDs list into a modal dialog and returns the position picked there.
 * SelectExternalIDs fills the list and runs the dialog; the OK handler stores the selection in
 * m_itemIndex, from where it goes to the caller.
 */
#include "wizards/recovery/frmExternalIDs.h"

#include "objects/backup/Medium.h"
#include "objects/session/Database.h"
#include "wizards/recovery/ctlExternalIDs.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace zemrecovery {

frmExternalIDs::frmExternalIDs(zemassets::Resource *resource, QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Specification of the Backup"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                   | Qt::MSWindowsFixedSizeDialogHint);
    ctlIDs = new ctlExternalIDs(resource, this);
    cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(ctlIDs, 1);
    layout->addLayout(buttons);
    resize(560, 300);
    // The list decides through its signal when OK can be pressed; the dialog does no check of its
    // own.
    connect(ctlIDs, &ctlExternalIDs::SetButtons, cmdOK, &QPushButton::setEnabled);
    connect(cmdOK, &QPushButton::clicked, this, [this] {
        // Read before accept, which ends exec, so that m_itemIndex is set when SelectExternalIDs
        // goes on.
        ctlIDs->GetSelection(m_itemIndex);
        accept();
    });
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

bool frmExternalIDs::SelectExternalIDs(std::shared_ptr<zemobjects::Database> database,
                                       std::shared_ptr<zemobjects::Medium> medium,
                                       qint32 &lItemIndex)
{
    ctlIDs->Show(std::move(database), std::move(medium), true);
    // After Cancel the caller's lItemIndex keeps its value.
    if (exec() != QDialog::Accepted)
        return false;
    lItemIndex = m_itemIndex;
    return true;
}

} // namespace zemrecovery
