/*
 * Sends typed commands to the database server and records each command and its reply in a
 * read-only, coloured protocol. Input comes from an editable combo with the history or from a
 * plain line field, one of them shown at a time. Return and the Execute command both end in
 * ExecuteCommand, which echoes the text, turns some commands away and passes the rest to
 * SendCommand. Echo and history receive the text only after MaskCommand has run over it. Sending
 * is bracketed by SetBusyState, which also carries the input focus across the time the view is
 * disabled.
 */
#include "views/diagnosis/ZEMDocCommand.h"

#include "assets/Resource.h"
#include "commands/Button.h"
#include "commands/CommandItems.h"
#include "commands/CommandList.h"
#include "commands/Popup.h"
#include "objects/session/CommandMask.h"
#include "objects/session/Database.h"
#include "objects/session/Result.h"
#include "platform/basic/Basic.h"
#include "platform/com/AutomationError.h"
#include "platform/controls/RichTextBox.h"
#include "platform/win/Keys.h"
#include "platform/win/MsgBox.h"
#include "platform/win/SysColors.h"
#include "platform/win/Twips.h"
#include "views/core/modGlobal.h"
#include "views/diagnosis/CommandHistory.h"
#include "views/diagnosis/TextKeys.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

#include <algorithm>
#include <array>

namespace zemviews {

namespace {

const QString ViewCaption = QStringLiteral("Command Line");
const QString ExecuteCaption = QStringLiteral("Execute");
const QString SaveAsCaption = QStringLiteral("&Save As");
const QString CopyCaption = QStringLiteral("&Copy");
const QString FindCaption = QStringLiteral("&Find");
const QString FindNextCaption = QStringLiteral("&Find Next");
const QString ClearCaption = QStringLiteral("Clear");
const QString HelpCaption = QStringLiteral("Help");
const QString EchoSeparator = QStringLiteral("> ");
const QString LineBreak = QStringLiteral("\r\n");
const QString RefusedText = QStringLiteral("ERROR");
const QString RefusedReason = QStringLiteral(" - Command not allowed.");
const QString MaskedReason
    = QStringLiteral(" - The hidden part (...) of this command must be typed again.");
const QString OkText = QStringLiteral("OK");
const QString HelpPrefix = QStringLiteral("help ");
const QString SaveTitle = QStringLiteral("Save \"%1\"");
const QString SaveFilter = QStringLiteral("Text Commands(*.txt)|*.txt|All Commands|*.*");
const QString ErrorTitle = QStringLiteral("Error");
const QString MaskText = QStringLiteral("...");

constexpr int PictureImage = 102; // zemResImg16COMMAND
constexpr int ImageOk = 100;
constexpr int ImageFileSave = 36;
constexpr int ImageCopy = 25;
constexpr int ImageSearch = 111;
constexpr int ImageSearchNext = 113;
constexpr int ImageDelete = 23;
constexpr int ImageHelp = 22; // zemResImg16BACKUP_MT_UNKNOWN

constexpr int CommandBarHeight = 516; // twips
constexpr int InputLeft = 120;
constexpr int InputMargins = 360;
constexpr int ButtonGap = 60;
constexpr int ButtonWidth = 375;
constexpr int ButtonHeight = 345;
// In characters, not twips: SwitchInput cuts the text to this length when it goes back to the
// combo.
constexpr int ComboTextLimit = 256;

// The keys that can be enabled, without separators; UpdateCommands walks this list, so a new
// command has to be added here too.
constexpr std::array<qint32, 7> CommandKeys = {cmdCommandExecute, cmdCommandSaveAs,
                                               cmdCommandCopy,    cmdCommandFind,
                                               cmdCommandFindNext, cmdCommandClear,
                                               cmdCommandHelp};
// The context menu in display order, separators included. Execute and Help are left out, as they
// have buttons beside the input.
constexpr std::array<qint32, 7> PopupKeys = {cmdCommandSaveAs,  cmdCommandSep2,  cmdCommandCopy,
                                             cmdCommandFind,    cmdCommandFindNext,
                                             cmdCommandSep3,    cmdCommandClear};
// Has to be in capitals, because IsRefused compares with the upper-cased input.
constexpr std::array<QStringView, 4> RefusedWords = {u"RELEASE", u"BYE", u"QUIT", u"EXIT"};

ViewCommand Separator()
{
    ViewCommand row;
    row.separator = true;
    return row;
}

// The whole text has to equal one of the words in any case, so both quit and Quit match. The
// callers trim the input first.
bool IsRefused(const QString &text)
{
    const QString upper = text.toUpper();
    return std::find(RefusedWords.begin(), RefusedWords.end(), upper) != RefusedWords.end();
}

// A command as the history keeps it, with its secret replaced by the mask: masking it again
// with any value in place of the mask gives the same text.
bool IsMaskedForm(const QString &text)
{
    if (!text.contains(MaskText))
        return false;
    QString probe = text;
    probe.replace(MaskText, QStringLiteral("x"));
    // A text that merely contains the three dots, and in which MaskCommand finds nothing to hide,
    // comes back with x in their place and so differs from the original.
    return zemobjects::MaskCommand(probe) == text;
}

} // namespace

ZEMDocCommand::ZEMDocCommand(QWidget *parent)
    : DiagnosisView(parent)
    , m_txtResult(new platform::controls::RichTextBox(this))
    , m_picCommand(new QWidget(this))
    , m_cmbCommand(new QComboBox(m_picCommand))
    , m_txtCommand(new QLineEdit(m_picCommand))
    , m_btnExecute(new zemcommands::Button(m_picCommand))
    , m_btnHelp(new zemcommands::Button(m_picCommand))
    , m_pop(new zemcommands::Popup(this))
    , m_search(m_txtResult)
{
    m_txtResult->setObjectName(QStringLiteral("txtResult"));
    m_picCommand->setObjectName(QStringLiteral("picCommand"));
    m_cmbCommand->setObjectName(QStringLiteral("cmbCommand"));
    m_txtCommand->setObjectName(QStringLiteral("txtCommand"));
    m_btnExecute->setObjectName(QStringLiteral("btnExecute"));
    m_btnHelp->setObjectName(QStringLiteral("btnHelp"));

    m_txtResult->SetFont(DefaultProtocolFont());
    // The window background of the other text views: the protocol colours read on it.
    m_txtResult->SetBackColor(platform::win::GetSysColor(platform::win::COLOR_WINDOW));
    // The protocol records what was sent and answered; nobody types into it.
    m_txtResult->SetLocked(true);
    m_picCommand->setFixedHeight(platform::win::TwipsToPixelsY(CommandBarHeight));
    m_cmbCommand->setEditable(true);
    // Keeps the combo from adding typed text to its list by itself. SendCommand inserts the
    // entries, and only in masked form.
    m_cmbCommand->setInsertPolicy(QComboBox::NoInsert);
    m_cmbCommand->setMaxVisibleItems(16);
    // The hidden state of this field is the switch between the two inputs: VisibleInput,
    // VisibleInputText and SwitchInput all read it, so it must start hidden.
    m_txtCommand->hide();
    // The view's focus is its input's: typing goes there as soon as the view is shown.
    setFocusProxy(m_cmbCommand);
    for (zemcommands::Button *button : {m_btnExecute, m_btnHelp}) {
        button->SetCommandItemCaption(false);
        button->setFixedSize(platform::win::TwipsToPixelsX(ButtonWidth),
                             platform::win::TwipsToPixelsY(ButtonHeight));
    }

    // An editable combo takes its typing in an inner line edit, so both are watched along with the
    // plain field; otherwise Return and the function keys would be missed there.
    for (QObject *input : {static_cast<QObject *>(m_cmbCommand),
                           static_cast<QObject *>(m_cmbCommand->lineEdit()),
                           static_cast<QObject *>(m_txtCommand)})
        input->installEventFilter(this);
    // Watched for its resize events alone, which lay out the inputs and buttons.
    m_picCommand->installEventFilter(this);
    connect(m_txtResult, &platform::controls::RichTextBox::MouseUp, this,
            [this](int button, int, int, int) {
                // Button 2 is the right one. The menu is filled only by SetCommandList, so a click
                // before that, or after the list was withdrawn, opens nothing. Menus count from 1.
                if (button == 2 && CommandList() && m_pop->PopupMenus()
                    && m_pop->PopupMenus()->Count() > 0)
                    m_pop->Show(1);
            });
}

ZEMDocCommand::~ZEMDocCommand() = default;

QPixmap ZEMDocCommand::Picture() const
{
    zemassets::Resource *resource = modGlobal::Resource();
    return resource ? resource->Image16(PictureImage) : QPixmap();
}

QString ZEMDocCommand::Caption() const
{
    return ViewCaption;
}

// Binds the buttons and the context menu to the host's commands. A null list empties the menu and
// stops there, so nothing can be chosen from it once the view is detached.
void ZEMDocCommand::SetCommandList(std::shared_ptr<zemcommands::CommandList> commandList)
{
    DiagnosisView::SetCommandList(commandList);
    if (!commandList) {
        if (m_pop->PopupMenus())
            m_pop->PopupMenus()->Clear();
        return;
    }
    zemcommands::CommandItems *items = commandList->CommandItems();
    if (!items)
        return;
    const std::pair<zemcommands::Button *, qint32> bindings[] = {
        {m_btnExecute, cmdCommandExecute}, {m_btnHelp, cmdCommandHelp}};
    for (const auto &[button, key] : bindings) {
        button->SetCommandList(commandList.get());
        button->SetCommandItem(items->Item(key));
        button->Refresh();
        // The buttons show the picture alone: the caption comes as the tip.
        button->setToolTip(items->Item(key)->ToolTipText());
    }
    m_pop->SetCommandList(commandList);
    // The view opens: the input takes the focus once the host has finished showing it,
    // whatever the host gave the focus back to.
    QTimer::singleShot(0, this, [this] {
        // Checked again when the timer fires, since by then the list may have been withdrawn or
        // the view hidden or disabled.
        if (CommandList() && isVisible() && isEnabled())
            VisibleInput()->setFocus(Qt::OtherFocusReason);
    });
    if (zemcommands::PopupMenus *menus = m_pop->PopupMenus()) {
        // Emptied first, so that setting a list a second time does not add a second menu.
        menus->Clear();
        const auto menu = menus->Add();
        for (const qint32 key : PopupKeys)
            menu->MenuItems()->Add(key);
    }
}

// Only stores the history; the combo shows its entries after the next Refresh. Without a history,
// Refresh leaves the combo alone and SendCommand records nothing.
void ZEMDocCommand::SetCommandHistory(std::shared_ptr<zemviews::CommandHistory> history)
{
    m_history = std::move(history);
}

QFont ZEMDocCommand::ProtocolFont() const
{
    return m_txtResult->Font();
}

void ZEMDocCommand::SetProtocolFont(const QFont &font)
{
    m_txtResult->SetFont(font);
}

void ZEMDocCommand::Init()
{
    // Keeps long reply lines on one line instead of wrapping them at the window edge, so that
    // tables in the output stay aligned.
    m_txtResult->SetRightMargin(platform::controls::RichTextNoWrapMargin);
}

void ZEMDocCommand::Refresh()
{
    if (!m_history)
        return;
    // Clearing an editable combo also empties its edit text, so what the user has typed is saved
    // here and put back after the fill.
    const QString typed = m_cmbCommand->currentText();
    m_cmbCommand->clear();
    // From the highest index down to 1, so three entries appear as 3, 2, 1. This agrees with
    // SendCommand, which puts a new entry at the top.
    for (qint32 index = m_history->Count(); index >= 1; --index)
        m_cmbCommand->addItem(m_history->Command(index));
    m_cmbCommand->setEditText(typed);
}

// Empties protocol and combo but not the history object, so a later Refresh lists the earlier
// commands again.
void ZEMDocCommand::Reset()
{
    DiagnosisView::Reset();
    m_txtResult->SetText(QString());
    m_cmbCommand->clear();
    m_cmbCommand->setEditText(QString());
}

void ZEMDocCommand::CleanUp()
{
    m_btnExecute->CleanUp();
    m_btnHelp->CleanUp();
    m_pop->CleanUp();
}

std::vector<ViewCommand> ZEMDocCommand::CommandTable() const
{
    // The rows carry no key of their own, so their position matters and separators count: a row
    // put in between shifts all that follow.
    return {
        {false, ExecuteCaption, ImageOk},
        Separator(),
        {false, SaveAsCaption, ImageFileSave},
        Separator(),
        {false, CopyCaption, ImageCopy},
        {false, FindCaption, ImageSearch},
        {false, FindNextCaption, ImageSearchNext},
        Separator(),
        {false, ClearCaption, ImageDelete},
        Separator(),
        {false, HelpCaption, ImageHelp},
    };
}

// Everything stays enabled, even without a Database; ExecuteCommand and RequestHelp check for one
// themselves and return quietly.
void ZEMDocCommand::UpdateCommands()
{
    for (const qint32 key : CommandKeys)
        SetCommandEnabled(key, true);
}

void ZEMDocCommand::DispatchCommand(qint32 key)
{
    switch (key) {
    case cmdCommandExecute:
        ExecuteCommand(platform::basic::Trim(VisibleInputText()));
        break;
    case cmdCommandSaveAs:
        SaveAs();
        break;
    case cmdCommandCopy:
        m_search.CopyText();
        break;
    case cmdCommandFind:
        m_search.FindText(this);
        break;
    case cmdCommandFindNext:
        m_search.FindNext();
        break;
    case cmdCommandClear:
        ClearProtocol();
        break;
    case cmdCommandHelp:
        RequestHelp();
        break;
    default:
        break;
    }
}

// Expects trimmed text. Nothing happens without a Database or with empty input; otherwise the
// command is echoed before it is judged, so a refused one also shows in the protocol above its
// reason.
void ZEMDocCommand::ExecuteCommand(const QString &text)
{
    if (!Database() || text.isEmpty())
        return;
    Echo(text);
    // Refused as masked only if the text is both an exact, case-sensitive entry of the list and in
    // masked form. Sending such an entry would pass the dots to the server in place of the secret.
    // A command with dots that is not in the list goes through.
    const bool masked
        = m_cmbCommand->findText(text, Qt::MatchFixedString | Qt::MatchCaseSensitive) >= 0
          && IsMaskedForm(text);
    if (IsRefused(text) || masked) {
        m_txtResult->AppendText(RefusedText, FailureColor);
        m_txtResult->AppendText((masked ? MaskedReason : RefusedReason) + LineBreak, FailureColor);
        m_txtResult->SetSelStart(m_txtResult->TextLength());
        // Returns before SendCommand, so a refused command reaches neither the server nor the
        // history.
        return;
    }
    SendCommand(text);
}

// Asks the server for help on the text in the combo: with backup typed, the request is "help
// backup". It goes to the Database directly and not through SendCommand, so help requests do not
// enter the history.
void ZEMDocCommand::RequestHelp()
{
    if (!Database())
        return;
    const QString request = HelpPrefix + platform::basic::Trim(m_cmbCommand->currentText());
    Echo(request);
    zemobjects::Result result;
    SetBusyState(true);
    const bool done = Database()->Command(request, &result);
    ShowReply(!done, result);
    SetBusyState(false);
}

void ZEMDocCommand::SendCommand(const QString &text)
{
    zemobjects::Result result;
    m_txtResult->SetSelStart(m_txtResult->TextLength());
    SetBusyState(true);
    // The Database is tested again here; without one the command counts as failed and the still
    // empty result is shown.
    const bool done = Database() && Database()->Command(text, &result);
    ShowReply(!done, result);
    // Only commands the server accepted are kept, so a mistyped one does not fill the history. The
    // same masked text goes to the history and to the top of the combo, which saves a full
    // Refresh.
    if (done && m_history) {
        // A password never enters the history in clear.
        const QString entry = zemobjects::MaskCommand(text);
        m_history->Add(entry);
        m_cmbCommand->insertItem(0, entry);
    }
    SetBusyState(false);
}

// Writes a failed reply in the failure colour alone; a successful one gets an OK line first and
// then the data in the normal text colour. The caret ends behind the last character, ready for the
// next entry.
void ZEMDocCommand::ShowReply(bool failed, const zemobjects::Result &result)
{
    if (failed) {
        m_txtResult->AppendText(result.Data(), FailureColor);
    } else {
        m_txtResult->AppendText(OkText + LineBreak, OkColor);
        m_txtResult->AppendText(result.Data(),
                                platform::win::GetSysColor(platform::win::COLOR_WINDOWTEXT));
    }
    m_txtResult->SetSelStart(m_txtResult->TextLength());
}

// Puts the database name before the command, so with the name DEMO a line begins "DEMO> ". Without
// a Database the name is empty and the line begins with the separator.
void ZEMDocCommand::Echo(const QString &text)
{
    const QString name = Database() ? Database()->Name() : QString();
    m_txtResult->AppendText(name + EchoSeparator + zemobjects::MaskCommand(text) + LineBreak,
                            EchoColor);
}

// Has to be called in pairs, true before and false after a request. The focus is noted before
// SetBusy, because disabling the view takes it away and it could no longer be read afterwards.
void ZEMDocCommand::SetBusyState(bool busy)
{
    QWidget *input = VisibleInput();
    if (busy)
        m_inputHadFocus = input->hasFocus() || m_cmbCommand->lineEdit()->hasFocus();
    SetBusy(busy);
    // Focus goes back only if the input had it before, so a command started from elsewhere does
    // not pull it over. A disabled widget cannot take focus, hence the check of isEnabled.
    if (!busy && m_inputHadFocus && isEnabled()) {
        m_inputHadFocus = false;
        input->setFocus(); // disabling the view took the focus away
    }
}

void ZEMDocCommand::SaveAs()
{
    m_dlgSave.SetDialogTitle(SaveTitle.arg(Caption()));
    m_dlgSave.SetFileName(QString());
    m_dlgSave.SetFilter(SaveFilter);
    m_dlgSave.SetFilterIndex(1);
    m_dlgSave.SetFlags(platform::controls::cdlOFNHideReadOnly);
    // Makes Cancel arrive as an AutomationError with the number cdlCancel. The handler below ends
    // quietly on that number and shows a message for any other.
    m_dlgSave.SetCancelError(true);
    try {
        m_dlgSave.ShowSave();
    } catch (const platform::com::AutomationError &error) {
        if (error.Number() == platform::controls::cdlCancel)
            return;
        platform::win::MsgBox(error.Description(), platform::win::vbExclamation, ErrorTitle);
        return;
    }
    // The write can fail after a valid choice in the dialog; the text box then holds the reason in
    // LastError.
    if (!m_txtResult->SaveFile(m_dlgSave.FileName()))
        platform::win::MsgBox(m_txtResult->LastError(), platform::win::vbExclamation, ErrorTitle);
}

void ZEMDocCommand::ClearProtocol()
{
    m_txtResult->SetText(QString());
    m_cmbCommand->setEditText(QString());
    // The combo is hidden while the plain field is in use, and a hidden widget cannot take the
    // focus.
    if (m_cmbCommand->isVisible())
        m_cmbCommand->setFocus();
}

// Changes between the combo and the plain line field, carrying over text and caret or selection.
// The focus proxy has to move as well, or focus given to the view would go to the hidden input.
void ZEMDocCommand::SwitchInput()
{
    if (m_txtCommand->isHidden()) {
        QLineEdit *edit = m_cmbCommand->lineEdit();
        // Without a selection selectionStart is -1, so the caret position is used, and the length
        // of 0 then just places the caret.
        const int start = edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
        const int length = static_cast<int>(edit->selectedText().size());
        m_cmbCommand->hide();
        m_txtCommand->setText(m_cmbCommand->currentText());
        m_txtCommand->setSelection(start, length);
        m_txtCommand->show();
        setFocusProxy(m_txtCommand);
        m_txtCommand->setFocus();
    } else {
        const int start = m_txtCommand->hasSelectedText() ? m_txtCommand->selectionStart()
                                                          : m_txtCommand->cursorPosition();
        const int length = static_cast<int>(m_txtCommand->selectedText().size());
        m_txtCommand->hide();
        // Shortens on the way back only: 300 characters in the plain field return as the first
        // 256.
        m_cmbCommand->setEditText(m_txtCommand->text().left(ComboTextLimit));
        m_cmbCommand->lineEdit()->setSelection(start, length);
        m_cmbCommand->show();
        setFocusProxy(m_cmbCommand);
        m_cmbCommand->setFocus();
    }
}

QString ZEMDocCommand::VisibleInputText() const
{
    // Asks isHidden and not isVisible: the latter is false for both inputs while the view itself
    // is not on screen, which would pick the wrong one.
    return m_txtCommand->isHidden() ? m_cmbCommand->currentText() : m_txtCommand->text();
}

QWidget *ZEMDocCommand::VisibleInput() const
{
    return m_txtCommand->isHidden() ? static_cast<QWidget *>(m_cmbCommand) : m_txtCommand;
}

// Returns true for a key it has used up, which keeps it from the input widget. The shift state has
// to match exactly, so Shift+Return is passed on and does not execute.
bool ZEMDocCommand::InputKeyDown(int keyCode, int shift)
{
    if (keyCode == TextKeys::Return && shift == 0) {
        ExecuteCommand(platform::basic::Trim(VisibleInputText()));
        return true;
    }
    if (keyCode == TextKeys::F2 && shift == 0) {
        SwitchInput();
        return true;
    }
    if (keyCode == TextKeys::F3 && shift == 0) {
        if (CommandList() && CommandEnabled(cmdCommandFindNext))
            m_search.FindNext();
        // Also true when the command is disabled: the key is then swallowed without effect.
        return true;
    }
    if (keyCode == TextKeys::F && shift == TextKeys::CtrlMask) {
        if (CommandList() && CommandEnabled(cmdCommandFind))
            m_search.FindText(this);
        return true;
    }
    return false;
}

bool ZEMDocCommand::eventFilter(QObject *watched, QEvent *event)
{
    // Handled first and left at once, because the code below takes every other watched object for
    // an input.
    if (watched == m_picCommand) {
        if (event->type() == QEvent::Resize)
            ArrangeCommandBar();
        return DiagnosisView::eventFilter(watched, event);
    }
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto *key = static_cast<QKeyEvent *>(event);
        // Enter on the number block counts as Return, and the keypad bit is removed from the
        // modifiers below so that the key still passes as unshifted.
        const int code = key->key() == Qt::Key_Enter ? TextKeys::Return
                                                     : platform::win::VirtualKeyFromQt(key->key());
        if (InputKeyDown(code, platform::win::ShiftMaskFromQt(key->modifiers()
                                                                   & ~Qt::KeypadModifier)))
            return true;
        break;
    }
    case QEvent::FocusIn: {
        // After a mouse click has placed the caret.
        QLineEdit *edit = watched == m_txtCommand ? m_txtCommand : m_cmbCommand->lineEdit();
        // The line edit is the timer's context, so the call is dropped if the edit is destroyed
        // before it runs.
        QTimer::singleShot(0, edit, [edit] { edit->selectAll(); });
        break;
    }
    default:
        break;
    }
    return DiagnosisView::eventFilter(watched, event);
}

// Puts the bar of fixed height at the bottom and gives the protocol the rest: at a height of 300
// with a bar of 34 the protocol gets 266. Below the bar's height the protocol shrinks to 0 instead
// of going negative. A changed bar width raises the resize event that runs ArrangeCommandBar.
void ZEMDocCommand::resizeEvent(QResizeEvent *event)
{
    DiagnosisView::resizeEvent(event);
    const int barHeight = m_picCommand->height();
    m_txtResult->setGeometry(0, 0, width(), std::max(height() - barHeight, 0));
    m_picCommand->setGeometry(0, std::max(height() - barHeight, 0), width(), barHeight);
}

void ZEMDocCommand::ArrangeCommandBar()
{
    const int comboHeight = m_cmbCommand->sizeHint().height();
    const int top = (m_picCommand->height() - comboHeight) / 2;
    const int left = platform::win::TwipsToPixelsX(InputLeft);
    // The 360 twips of InputMargins are the left edge of 120, two gaps of 60 and 120 at the right.
    // At 15 twips a pixel and a bar of 400 pixels, the input gets 400 - 25 - 25 - 24 = 326,
    // Execute starts at 338 and Help at 367, which leaves 8 at the right.
    const int inputWidth = std::max(m_picCommand->width() - m_btnExecute->width()
                                        - m_btnHelp->width()
                                        - platform::win::TwipsToPixelsX(InputMargins),
                                    0);
    m_cmbCommand->setGeometry(left, top, inputWidth, comboHeight);
    // Both inputs get the same rectangle, so that SwitchInput exchanges them in place without a
    // new layout.
    m_txtCommand->setGeometry(left, top, inputWidth, comboHeight);
    const int gap = platform::win::TwipsToPixelsX(ButtonGap);
    m_btnExecute->move(left + inputWidth + gap, top);
    m_btnHelp->move(m_btnExecute->x() + m_btnExecute->width() + gap, top);
}

} // namespace zemviews
