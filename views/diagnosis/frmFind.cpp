/*
 * Asks for a search text and two options in a fixed-size modal dialog. The static Find puts the
 * caller's values into a fresh dialog, runs it, and copies the answers back when m_resultCode is
 * 1. That code, not the return value of exec, carries the outcome: cmdFind_Click sets 1, reject
 * sets 2. txtFind_Change keeps the Find Next button in step with the text.
 */
#include "views/diagnosis/frmFind.h"

#include "platform/basic/Basic.h"
#include "platform/win/Twips.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace zemviews {

namespace {

const QString FormCaption = QStringLiteral("Find");
const QString FindWhatCaption = QStringLiteral("&Find what:");
const QString WholeWordCaption = QStringLiteral("Find &Whole Word Only");
const QString MatchCaseCaption = QStringLiteral("&Match Case");
const QString FindNextCaption = QStringLiteral("&Find Next");
const QString CancelCaption = QStringLiteral("&Cancel");

constexpr int FormWidth = 5340; // twips
constexpr int InputWidth = 2775;
constexpr int ButtonWidth = 1215;

int Px(int twips)
{
    return platform::win::TwipsToPixelsX(twips);
}

} // namespace

frmFind::frmFind(QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                         | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint)
{
    setWindowTitle(FormCaption);
    setModal(true);

    lblFind = new QLabel(FindWhatCaption, this);
    txtFind = new QLineEdit(this);
    chkWholeWord = new QCheckBox(WholeWordCaption, this);
    chkMatchCase = new QCheckBox(MatchCaseCaption, this);
    cmdFind = new QPushButton(FindNextCaption, this);
    cmdCancel = new QPushButton(CancelCaption, this);
    // The buddy link lets the label's mnemonic move the focus into the text field.
    lblFind->setBuddy(txtFind);
    txtFind->setMinimumWidth(Px(InputWidth));
    cmdFind->setMinimumWidth(Px(ButtonWidth));
    cmdCancel->setMinimumWidth(Px(ButtonWidth));
    cmdFind->setDefault(true);
    // Matches the still empty field; from here on txtFind_Change decides.
    cmdFind->setEnabled(false);

    auto *grid = new QGridLayout(this);
    grid->setHorizontalSpacing(Px(120));
    grid->setVerticalSpacing(Px(90));
    grid->addWidget(lblFind, 0, 0);
    grid->addWidget(txtFind, 0, 1);
    auto *checks = new QVBoxLayout;
    checks->setSpacing(Px(60));
    checks->addWidget(chkWholeWord);
    checks->addWidget(chkMatchCase);
    checks->addStretch();
    grid->addLayout(checks, 1, 1);
    auto *buttons = new QVBoxLayout;
    buttons->setSpacing(Px(105));
    buttons->addWidget(cmdFind);
    buttons->addWidget(cmdCancel);
    buttons->addStretch();
    // Spans both grid rows, so the buttons stand beside the input and the check boxes.
    grid->addLayout(buttons, 0, 2, 2, 1);
    grid->setColumnStretch(1, 1);
    setMinimumWidth(Px(FormWidth));
    // Has to follow the layout and the minimum width, because the fixed size is the larger of the
    // two.
    setFixedSize(sizeHint().expandedTo(minimumSize()));

    txtFind->installEventFilter(this);
    connect(txtFind, &QLineEdit::textChanged, this, [this] { txtFind_Change(); });
    connect(cmdFind, &QPushButton::clicked, this, [this] { cmdFind_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { reject(); });
}

bool frmFind::Find(QString &searchText, bool &wholeWord, bool &matchCase, QWidget *owner)
{
    frmFind dialog(owner);
    dialog.m_resultCode = 2;
    dialog.txtFind->setText(searchText);
    dialog.txtFind_Change(); // also when the text did not change
    dialog.chkWholeWord->setChecked(wholeWord);
    dialog.chkMatchCase->setChecked(matchCase);
    dialog.exec();
    if (dialog.m_resultCode != 1)
        return false;
    // Not empty at this point, since Find Next is disabled while the trimmed text is empty.
    searchText = platform::basic::Trim(dialog.txtFind->text());
    wholeWord = dialog.chkWholeWord->isChecked();
    matchCase = dialog.chkMatchCase->isChecked();
    return true;
}

// Esc and the close box end up here through QDialog, as the Cancel button does through its
// connection.
void frmFind::reject()
{
    m_resultCode = 2;
    QDialog::reject();
}

bool frmFind::eventFilter(QObject *watched, QEvent *event)
{
    // The zero timer runs after the pending mouse press is handled, which would otherwise clear
    // the selection. With txtFind as its context the call is dropped if the field is destroyed
    // first.
    if (watched == txtFind && event->type() == QEvent::FocusIn) // after the click placed the caret
        QTimer::singleShot(0, txtFind, [edit = txtFind] { edit->selectAll(); });
    return QDialog::eventFilter(watched, event);
}

void frmFind::cmdFind_Click()
{
    // Set before accept, which ends the exec that Find waits in.
    m_resultCode = 1;
    accept();
}

void frmFind::txtFind_Change()
{
    // A text of blanks leaves the button disabled; " a " enables it.
    cmdFind->setEnabled(!platform::basic::Trim(txtFind->text()).isEmpty());
}

} // namespace zemviews
