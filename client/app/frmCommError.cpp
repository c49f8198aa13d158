#include "client/app/frmCommError.h"

#include "client/app/DialogParts_p.h"
#include "common/clsHourglass.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace zemclient {

namespace {

const QString CaptionStart = QStringLiteral("Reconnect/Unregister database '");
const QString CaptionEnd = QStringLiteral("'?");
const QString InfoStart = QStringLiteral("The communication to the ZEM-Server was broken. "
                                         "Choose Reconnect to try reconnect to '");
const QString OnServerStart = QStringLiteral(" on server '");
const QString InfoEnd = QStringLiteral("Choose Unregister to unregister the instance.");
const QString ReconnectText = QStringLiteral("&Reconnect");
const QString UnregisterText = QStringLiteral("&Unregister");
const QString CancelText = QStringLiteral("&Cancel");
constexpr int IconSize = 32;
constexpr int TextWidth = 340;

} // namespace

frmCommError::frmCommError(QWidget *parent)
    : QDialog(parent, dialogparts::FixedDialogFlags)
{
    imgError = new QLabel(this);
    imgError->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(IconSize));
    imgError->setFixedSize(IconSize, IconSize);
    lblInfo = new QLabel(this);
    lblInfo->setWordWrap(true);
    lblInfo->setTextFormat(Qt::PlainText);
    lblInfo->setFixedWidth(TextWidth);
    cmdReconnect = new QPushButton(ReconnectText, this);
    cmdUnregister = new QPushButton(UnregisterText, this);
    cmdCancel = new QPushButton(CancelText, this);
    cmdReconnect->setDefault(true);
    cmdUnregister->setAutoDefault(false);
    cmdCancel->setAutoDefault(false);

    auto *top = new QHBoxLayout;
    top->addWidget(imgError, 0, Qt::AlignTop);
    top->addSpacing(8);
    top->addWidget(lblInfo);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdReconnect);
    buttons->addWidget(cmdUnregister);
    buttons->addWidget(cmdCancel);
    auto *layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addLayout(top);
    layout->addSpacing(8);
    layout->addLayout(buttons);

    connect(cmdReconnect, &QPushButton::clicked, this, [this] { Choose(ResultReconnect); });
    connect(cmdUnregister, &QPushButton::clicked, this, [this] { Choose(ResultUnregister); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { Choose(ResultCancel); });
}

qint32 frmCommError::CommError(const QString &sInstance, const QString &sServer,
                               const QString &sDatabase, QWidget *owner)
{
    frmCommError dialog(owner);
    dialog.Prepare(sInstance, sServer, sDatabase);
    zemcommon::clsHourglass &hourglass = zemcommon::Hourglass();
    hourglass.Break();
    dialog.exec();
    hourglass.Continue();
    return dialog.ResultCode();
}

void frmCommError::Prepare(const QString &sInstance, const QString &sServer,
                           const QString &sDatabase)
{
    m_result = ResultCancel;
    setWindowTitle(CaptionStart + sInstance + CaptionEnd);
    const QString where = sServer.isEmpty() ? QStringLiteral(". ")
                                            : OnServerStart + sServer + QStringLiteral("'. ");
    lblInfo->setText(InfoStart + sDatabase + u'\'' + where + InfoEnd);
    cmdReconnect->setFocus();
}

void frmCommError::Choose(qint32 result)
{
    m_result = result;
    hide();
    done(result == ResultCancel ? QDialog::Rejected : QDialog::Accepted);
}

} // namespace zemclient
