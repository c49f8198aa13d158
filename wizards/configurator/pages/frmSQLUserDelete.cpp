/*
 * Asks whether a database user or user group may be dropped, and whether with the cascading
 * default or restricted; the drop itself is left to the caller. The constructor builds the whole
 * dialog except the question text. Ask then fills in that text, preselects an option and blocks in
 * exec(). The OK handler passes the answer back through m_cancelled and m_restrict, which Ask
 * reads once exec() has returned.
 */
#include "wizards/configurator/pages/frmSQLUserDelete.h"

#include "assets/Resource.h"
#include "assets/ResourceConstants.h"
#include "objects/catalog/SQLUser.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace zemconfigurator {

namespace {

const QString CaptionText = QStringLiteral("Confirm Database User Delete");
// Has no trailing space because the pieces Ask appends start with one: for user ABC the text ends
// in "delete database user 'ABC'?".
const QString QuestionText = QStringLiteral("Are you sure you want to delete database");
const QString FrameText = QStringLiteral("Cascade Option");
const QString DefaultText = QStringLiteral("&Default");
const QString DefaultNote = QStringLiteral(
    "All synonyms and tables of the user, as well as all indexes, privileges, view tables, "
    "etc. based on these objects, are deleted together with the sql user.");
const QString RestrictText = QStringLiteral("&Restrict");
const QString RestrictNote = QStringLiteral(
    "If the database user is the owner of synonyms or tables, the deletion fails.");
const QString OKText = QStringLiteral("&OK");
const QString CancelText = QStringLiteral("&Cancel");
constexpr int IconSize = 32;
constexpr int NoteWidth = 360;

QLabel *NewNote(const QString &text, QWidget *parent)
{
    auto *note = new QLabel(text, parent);
    note->setWordWrap(true);
    note->setMinimumWidth(NoteWidth);
    return note;
}

} // namespace

frmSQLUserDelete::frmSQLUserDelete(zemassets::Resource *resource, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint)
{
    setWindowTitle(CaptionText);
    setModal(true);

    imgIcon = new QLabel(this);
    imgIcon->setFixedSize(IconSize, IconSize);
    // Without a resource the icon stays empty, but its fixed size still keeps the space free.
    if (resource)
        imgIcon->setPixmap(resource->MessageDialogImage(zemassets::zemResMsgImgQuestion,
                                                        IconSize, devicePixelRatioF()));
    lblInfo = new QLabel(this);
    lblInfo->setWordWrap(true);
    // The text contains a user or group name, so plain text keeps Qt from reading characters such
    // as < in it as markup.
    lblInfo->setTextFormat(Qt::PlainText);
    lblInfo->setMinimumWidth(NoteWidth);
    auto *frame = new QGroupBox(FrameText, this);
    // Both buttons need the same parent: Qt makes radio buttons exclusive among siblings, so
    // checking one clears the other.
    optCascade[0] = new QRadioButton(DefaultText, frame);
    optCascade[1] = new QRadioButton(RestrictText, frame);
    optCascade[0]->setChecked(true);
    cmdOK = new QPushButton(OKText, this);
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(CancelText, this);
    // Keeps Cancel from becoming the default button when it gets the focus, so OK remains the
    // default.
    cmdCancel->setAutoDefault(false);

    auto *options = new QVBoxLayout(frame);
    options->addWidget(optCascade[0]);
    options->addWidget(NewNote(DefaultNote, frame));
    options->addSpacing(6);
    options->addWidget(optCascade[1]);
    options->addWidget(NewNote(RestrictNote, frame));
    auto *question = new QHBoxLayout;
    question->addWidget(imgIcon, 0, Qt::AlignTop);
    question->addSpacing(8);
    question->addWidget(lblInfo, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(question);
    layout->addSpacing(6);
    layout->addWidget(frame);
    layout->addSpacing(6);
    layout->addLayout(buttons);
    // Ties the dialog's size to the layout's size hint, so it adapts when Ask sets a long name
    // that wraps.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    setTabOrder(optCascade[0], optCascade[1]);
    setTabOrder(optCascade[1], cmdOK);
    setTabOrder(cmdOK, cmdCancel);

    // Only this handler clears m_cancelled. Cancel, Escape and the close box leave it true, so
    // they all count as a refusal.
    connect(cmdOK, &QPushButton::clicked, this, [this] {
        m_cancelled = false;
        m_restrict = optCascade[1]->isChecked();
        accept();
    });
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

bool frmSQLUserDelete::Ask(const zemobjects::SQLUser &oSQLUser, bool &bRestrict)
{
    // Reset on each call, because an OK from an earlier Ask on the same dialog would otherwise
    // still count.
    m_cancelled = true;
    if (oSQLUser.ItemType() == zemobjects::zemSQLUserItemTypeGroup)
        lblInfo->setText(QuestionText + QStringLiteral(" user group '") + oSQLUser.Groupname()
                         + QStringLiteral("'?"));
    else
        lblInfo->setText(QuestionText + QStringLiteral(" user '") + oSQLUser.UserName()
                         + QStringLiteral("'?"));
    optCascade[bRestrict ? 1 : 0]->setChecked(true);
    optCascade[bRestrict ? 1 : 0]->setFocus();
    exec();
    if (m_cancelled)
        return false;
    // Written only after OK, so a cancelled question leaves the caller's value as it was.
    bRestrict = m_restrict;
    return true;
}

bool frmSQLUserDelete::Delete(const zemobjects::SQLUser &oSQLUser, bool &bRestrict,
                              zemassets::Resource *resource, QWidget *parent)
{
    frmSQLUserDelete dialog(resource, parent);
    return dialog.Ask(oSQLUser, bRestrict);
}

} // namespace zemconfigurator
