/*
 * Builds a modal, fixed-size box that shows the number and text of a last error and, where there
 * is one, the name of the database or server it belongs to. The constructor lays out all widgets
 * once with placeholder texts. FillError then writes number and text and hides the name row, and
 * FillName writes a name and shows the row again, so FillName has to come second. The Show methods
 * fill in that order, focus the button and block in exec until the box is closed.
 */
#include "wizards/common/frmZEMError.h"

#include "objects/session/Database.h"
#include "objects/session/LastError.h"
#include "objects/session/Server.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTextDocument>
#include <QVBoxLayout>

namespace zemwizcommon {

namespace {
const QString CaptionText = QStringLiteral("Error");
const QString DatabaseText = QStringLiteral("Database:");
const QString ErrorCodeText = QStringLiteral("Error Code:");
const QString DescriptionText = QStringLiteral("Description:");
// The value boxes hold these texts from construction until the first fill.
const QString NameDesign = QStringLiteral("<Name>");
const QString ErrorCodeDesign = QStringLiteral("<Error Code>");
const QString DescriptionDesign = QStringLiteral("<Description>");
const QString OKText = QStringLiteral("OK");
constexpr int IconSize = 32;

// A value that reads like a label but can be selected.
void LookLikeLabel(QWidget *box)
{
    // Text boxes paint their background in the Base colour and labels sit on the dialog's own, so
    // Base is set to the button colour to make the two match.
    box->setAutoFillBackground(true);
    QPalette palette = box->palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::Button));
    box->setPalette(palette);
}
} // namespace

// CustomizeWindowHint switches off the default title bar hints, which leaves just the ones listed
// here. The widgets get the dialog as parent and are deleted with it.
frmZEMError::frmZEMError(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint)
{
    setWindowTitle(CaptionText);
    setModal(true);

    auto *picture = new QLabel(this);
    picture->setPixmap(
        style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(IconSize, IconSize));
    picture->setAlignment(Qt::AlignTop);
    m_lblDatabase = new QLabel(DatabaseText, this);
    m_txtDatabase = new QLineEdit(NameDesign, this);
    auto *lblErrorCode = new QLabel(ErrorCodeText, this);
    m_txtErrorCode = new QLineEdit(ErrorCodeDesign, this);
    auto *lblDescription = new QLabel(DescriptionText, this);
    m_txtDescription = new QPlainTextEdit(DescriptionDesign, this);
    for (QLineEdit *box : {m_txtDatabase, m_txtErrorCode}) {
        box->setReadOnly(true);
        box->setFrame(false);
        LookLikeLabel(box);
    }
    m_txtDescription->setReadOnly(true);
    m_txtDescription->setFrameShape(QFrame::NoFrame);
    // Tab moves on to the button instead of counting as text input.
    m_txtDescription->setTabChangesFocus(true);
    // A text document has a margin by default; at zero the first line starts at the edge of the
    // box.
    m_txtDescription->document()->setDocumentMargin(0);
    m_txtDescription->setMinimumWidth(360);
    // The height stays at about five lines whatever the text is; a longer description scrolls.
    m_txtDescription->setFixedHeight(fontMetrics().lineSpacing() * 5);
    LookLikeLabel(m_txtDescription);
    lblDescription->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_cmdOK = new QPushButton(OKText, this);
    m_cmdOK->setDefault(true);

    auto *fields = new QGridLayout;
    fields->addWidget(m_lblDatabase, 0, 0);
    fields->addWidget(m_txtDatabase, 0, 1);
    fields->addWidget(lblErrorCode, 1, 0);
    fields->addWidget(m_txtErrorCode, 1, 1);
    fields->addWidget(lblDescription, 2, 0);
    fields->addWidget(m_txtDescription, 2, 1);
    fields->setColumnStretch(1, 1);
    auto *top = new QHBoxLayout;
    top->addWidget(picture, 0, Qt::AlignTop);
    top->addSpacing(8);
    top->addLayout(fields, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_cmdOK);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);

    setTabOrder(m_txtDatabase, m_txtErrorCode);
    setTabOrder(m_txtErrorCode, m_txtDescription);
    setTabOrder(m_txtDescription, m_cmdOK);

    connect(m_cmdOK, &QPushButton::clicked, this, &QDialog::accept);
}

// The name row is hidden on each call, so a dialog used twice does not show the name of an earlier
// error beside a new one.
void frmZEMError::FillError(const zemobjects::LastError &oError)
{
    m_txtErrorCode->setText(QString::number(oError.Number()));
    m_txtDescription->setPlainText(oError.Text());
    // Without a name given the design placeholder would show: the row goes.
    m_lblDatabase->hide();
    m_txtDatabase->hide();
    // A hidden row gives up its space in the grid, and the dialog takes the new size only when
    // asked to.
    adjustSize();
}

void frmZEMError::FillName(const QString &name)
{
    m_txtDatabase->setText(name);
    m_lblDatabase->show();
    m_txtDatabase->show();
    adjustSize();
}

void frmZEMError::ShowError(const zemobjects::LastError *oError)
{
    if (!oError)
        return;
    FillError(*oError);
    m_cmdOK->setFocus();
    exec();
}

void frmZEMError::ShowDatabaseError(zemobjects::Database *oDatabase)
{
    if (!oDatabase)
        return;
    // This hides the name row that the next call fills and shows again.
    FillError(*oDatabase->LastError());
    FillName(oDatabase->Name2());
    m_cmdOK->setFocus();
    exec();
}

void frmZEMError::ShowServerError(zemobjects::Server *oServer)
{
    if (!oServer)
        return;
    FillError(*oServer->LastError());
    FillName(oServer->Name());
    m_cmdOK->setFocus();
    exec();
}

} // namespace zemwizcommon
