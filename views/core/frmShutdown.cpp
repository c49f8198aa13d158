/*
 * Asks how a database instance is to be shut down and turns the answer into two flags. Shutdown
 * presets the flags to cancelled, puts the name into the text, runs the dialog and changes the
 * flags only for OK or Quick. The buttons end the dialog through Finish, Esc and the close box
 * through reject.
 */
#include "views/core/frmShutdown.h"

#include "views/core/clsHourglass.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace zemviews {

namespace {
const QString CaptionText = QStringLiteral("Confirm Database Shut Down");
const QString OKText = QStringLiteral("&OK");
const QString QuickText = QStringLiteral("&Quick");
const QString CancelText = QStringLiteral("&Cancel");
const QString QuestionText = QStringLiteral("Are you sure you want to shut down the database instance '");
// The leading quote closes the one that QuestionText opens before the name.
const QString HintsText = QStringLiteral(
    "'?\r\n\r\nTo wait until all running transactions are finished choose 'OK'. \r\n"
    "To break off all running transactions choose 'Quick'.");
constexpr int IconSize = 32;
} // namespace

frmShutdown::frmShutdown(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                          | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setWindowTitle(CaptionText);
    setModal(true);

    m_image1 = new QLabel(this);
    m_image1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(IconSize, IconSize));
    m_image1->setFixedSize(IconSize, IconSize);
    m_lblInfo = new QLabel(this);
    m_lblInfo->setWordWrap(true);
    // With plain text, a name that contains tags is shown as it is typed; QLabel would otherwise
    // detect rich text by itself.
    m_lblInfo->setTextFormat(Qt::PlainText);
    m_lblInfo->setMinimumWidth(320);
    m_cmdOK = new QPushButton(OKText, this);
    m_cmdQuick = new QPushButton(QuickText, this);
    m_cmdCancel = new QPushButton(CancelText, this);
    m_cmdOK->setDefault(true);
    // Keeps Enter on OK even while Quick or Cancel has the focus.
    m_cmdQuick->setAutoDefault(false);
    m_cmdCancel->setAutoDefault(false);

    auto *top = new QHBoxLayout;
    top->addWidget(m_image1, 0, Qt::AlignTop);
    top->addSpacing(12);
    top->addWidget(m_lblInfo, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_cmdOK);
    buttons->addWidget(m_cmdQuick);
    buttons->addWidget(m_cmdCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addSpacing(12);
    layout->addLayout(buttons);
    // Ties the dialog to its size hint, so it follows the text that SetName sets later.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(m_cmdOK, &QPushButton::clicked, this, [this] { Finish(ResultOK); });
    connect(m_cmdQuick, &QPushButton::clicked, this, [this] { Finish(ResultQuick); });
    connect(m_cmdCancel, &QPushButton::clicked, this, [this] { Finish(ResultCancel); });
}

void frmShutdown::SetName(const QString &sName)
{
    m_lblInfo->setText(QuestionText + sName + HintsText);
}

void frmShutdown::Finish(int result)
{
    m_result = result;
    // Compared with ResultCancel because both OK (0) and Quick (1) count as accepted.
    done(result == ResultCancel ? QDialog::Rejected : QDialog::Accepted);
}

void frmShutdown::reject()
{
    m_result = ResultCancel;
    QDialog::reject();
}

void frmShutdown::Shutdown(const QString &sName, bool &bQuick, bool &bCancel, QWidget *owner)
{
    // Set before the dialog opens, so an end without OK or Quick leaves the caller with a cancel.
    bCancel = true;
    bQuick = false;
    frmShutdown dialog(owner ? owner : QApplication::activeWindow());
    dialog.SetName(sName);
    Hourglass().Break();
    dialog.exec();
    Hourglass().Continue();
    if (dialog.Result() == ResultOK) {
        bCancel = false;
    } else if (dialog.Result() == ResultQuick) {
        bQuick = true;
        bCancel = false;
    }
}

} // namespace zemviews
