/*
 * Switches one area between a list and a locked text, with the visible commands following the
 * mode. The Layout given to the constructor supplies names, captions and command keys. OpenText
 * announces the item, enters text mode and calls ReadText; a read is bracketed by BeginTextRead
 * and EndTextRead, with SetReadText between them. A text over the limit stays whole in m_wholeText
 * while the box shows one part and a notice. m_busy holds back the text keys during a read, and
 * the list's input too if the layout asks for it.
 */
#include "views/diagnosis/ListTextView_p.h"

#include "assets/Resource.h"
#include "common/modListViewUtil.h"
#include "commands/CommandItem.h"
#include "commands/CommandItems.h"
#include "commands/CommandList.h"
#include "commands/MenuItems.h"
#include "commands/Popup.h"
#include "commands/PopupMenu.h"
#include "commands/PopupMenus.h"
#include "objects/session/Database.h"
#include "objects/session/LastError.h"
#include "platform/com/AutomationError.h"
#include "platform/controls/CommonDialog.h"
#include "platform/controls/ListView.h"
#include "platform/controls/RichTextBox.h"
#include "platform/win/MsgBox.h"
#include "views/core/modGlobal.h"
#include "views/core/modZEMError.h"
#include "views/diagnosis/TextSearch.h"

#include <QLocale>
#include <QResizeEvent>
#include <QSaveFile>

namespace zemviews {

namespace {

const QString ErrorTitle = QStringLiteral("Error");
const QString WaitText = QStringLiteral("Please wait ...");
// ShowPart fills these in: this one for a part that starts the text, the next one for a later
// part.
const QString ShortenedText = QStringLiteral(
    "[The text has %1 lines; the first %2 are shown. \"Save As\" saves the whole text.]");
const QString PartText = QStringLiteral(
    "[The text has %1 lines; lines %2 to %3 are shown. \"Save As\" saves the whole text.]");
const QString SaveFilter = QStringLiteral("Text Files(*.txt)|*.txt|All Files|*.*");

constexpr int SaveFlags = platform::controls::cdlOFNOverwritePrompt
                          | platform::controls::cdlOFNHideReadOnly;
constexpr int KeyReturn = 13;
constexpr int KeyEscape = 27;
constexpr int KeyF = 70;
constexpr int KeyF3 = 114;
constexpr int KeyF5 = 116;
constexpr int ShiftCtrl = 2;
constexpr int RightButton = 2;

} // namespace

ListTextView::ListTextView(Layout layout, QWidget *parent)
    : DiagnosisView(parent)
    , m_layout(std::move(layout))
{
    m_list = new platform::controls::ListView(this);
    m_list->setObjectName(m_layout.listName);
    m_list->SetFullRowSelect(true);
    m_list->SetHideSelection(false);
    m_text = new platform::controls::RichTextBox(this);
    m_text->setObjectName(m_layout.textName);
    m_text->SetFont(DefaultProtocolFont());
    m_text->SetLocked(true);
    m_text->hide();
    m_pop = new zemcommands::Popup(this);
    m_dlgSave = std::make_unique<platform::controls::CommonDialog>();
    m_search = std::make_unique<TextSearch>(m_text);
    m_search->SetLongText(this);
    SetTopControl(m_list);

    connect(m_list, &platform::controls::ListView::MouseDown, this, &ListTextView::OnListMouseDown);
    connect(m_list, &platform::controls::ListView::MouseUp, this, &ListTextView::OnListMouseUp);
    connect(m_list, &platform::controls::ListView::ItemClick, this, &ListTextView::OnListItemClick);
    connect(m_list, &platform::controls::ListView::DblClick, this, &ListTextView::OnListDblClick);
    connect(m_list, &platform::controls::ListView::KeyDown, this, &ListTextView::OnListKeyDown);
    // OnTextKeyDown changes the key and shift through references, so it must run before the signal
    // returns to the text box.
    connect(m_text, &platform::controls::RichTextBox::KeyDown, this, &ListTextView::OnTextKeyDown,
            Qt::DirectConnection);
}

// Defined here, where the types held by the unique_ptr members are complete, as their deletion
// requires.
ListTextView::~ListTextView() = default;

QPixmap ListTextView::Picture() const
{
    const zemassets::Resource *resource = modGlobal::Resource();
    return resource ? resource->Image16(m_layout.pictureImage) : QPixmap();
}

QString ListTextView::Caption() const
{
    return m_layout.caption;
}

QFont ListTextView::ProtocolFont() const
{
    return m_text->Font();
}

void ListTextView::SetProtocolFont(const QFont &font)
{
    m_text->SetFont(font);
}

// Builds one popup menu from the layout's keys, the menu that OnListMouseUp shows as number 1.
// Null clears the menus, so a later list starts again at 1.
void ListTextView::SetCommandList(std::shared_ptr<zemcommands::CommandList> commandList)
{
    DiagnosisView::SetCommandList(commandList);
    if (!commandList) {
        if (m_pop->PopupMenus())
            m_pop->PopupMenus()->Clear();
        return;
    }
    m_pop->SetCommandList(commandList);
    if (zemcommands::PopupMenus *menus = m_pop->PopupMenus()) {
        zemcommands::MenuItems *entries = menus->Add()->MenuItems();
        for (const qint32 key : m_layout.popupKeys)
            entries->Add(key);
    }
}

void ListTextView::Init()
{
    DiagnosisView::Init();
    m_text->SetRightMargin(platform::controls::RichTextNoWrapMargin);
    // Makes the next EndListFill fit the columns once. Later fills leave the widths as they are.
    m_firstFill = true;
    if (const zemassets::Resource *resource = modGlobal::Resource())
        m_list->SetSmallIcons(resource->ImageList16());
}

void ListTextView::FitColumnSize()
{
    zemcommon::modListViewUtil::AutoSizeColumns(m_list, true, false, m_layout.fittedColumns);
}

void ListTextView::Reset()
{
    // Points into the list, so it is dropped before the items are cleared.
    m_selectedRow = nullptr;
    m_pressHitRow = false;
    m_wholeText.clear();
    m_text->SetText(QString());
    m_list->ListItems().Clear();
    m_text->hide();
    m_list->show();
    SetTopControl(m_list);
    DiagnosisView::Reset();
}

void ListTextView::CleanUp()
{
    m_pop->CleanUp();
    DiagnosisView::CleanUp();
}

void ListTextView::resizeEvent(QResizeEvent *event)
{
    DiagnosisView::resizeEvent(event);
    // The base sizes just the top control. Sizing both here means a mode switch finds the other
    // control already in place.
    m_list->setGeometry(0, 0, width(), height());
    m_text->setGeometry(0, 0, width(), height());
}

// Returns false for a key that is none of the five text commands, so the caller can handle it
// itself.
bool ListTextView::DispatchTextCommand(qint32 key)
{
    if (key == m_layout.backKey)
        CloseText();
    else if (key == m_layout.saveAsKey)
        SaveText();
    else if (key == m_layout.copyKey)
        m_search->CopyText();
    else if (key == m_layout.findKey)
        m_search->FindText(this);
    else if (key == m_layout.findNextKey)
        m_search->FindNext();
    else
        return false;
    return true;
}

// Splits the keys at textFirstKey. With textFirstKey 5 and lastKey 8, text mode shows 5 to 8 and
// hides 0 to 4, and list mode does the reverse.
void ListTextView::SetModeCommands(bool textMode)
{
    const auto commandList = CommandList();
    if (!commandList || !commandList->CommandItems())
        return;
    for (qint32 key = 0; key <= m_layout.lastKey; ++key) {
        // Caught for each key, so one missing item does not keep the others from being set.
        try {
            commandList->CommandItems()->Item(key)->SetVisible(textMode
                                                               == (key >= m_layout.textFirstKey));
        } catch (const platform::com::AutomationError &) {
            // The host's list lacks the key.
        }
    }
    // Sent after the loop, when all items have their new visibility.
    emit commandList->Changed();
}

void ListTextView::ShowListMode()
{
    m_text->hide();
    m_list->show();
    SetTopControl(m_list);
    SetModeCommands(false);
}

void ListTextView::ShowTextMode()
{
    m_list->hide();
    m_text->show();
    SetTopControl(m_text);
    SetModeCommands(true);
}

void ListTextView::EnterTextMode()
{
    ShowTextMode();
    m_text->setFocus();
}

void ListTextView::ReturnToList()
{
    ShowListMode();
    // The list can be shown and still not be visible, as when the view itself is hidden; it then
    // does not ask for the focus.
    if (m_list->isVisible())
        m_list->setFocus();
}

// The caption changes first, for example from "Files" to "Files - a.txt", and the text control is
// up before ReadText fills it. LeaveText undoes caption and mode.
void ListTextView::OpenText(const QString &itemName)
{
    AnnounceCaption(Caption() + QStringLiteral(" - ") + itemName);
    EnterTextMode();
    ReadText();
}

void ListTextView::LeaveText()
{
    AnnounceCaption(Caption());
    ReturnToList();
}

void ListTextView::ClearList()
{
    m_selectedRow = nullptr;
    m_list->ListItems().Clear();
}

// Opens the bracket that EndListFill closes. The selected row is dropped along with the old items.
// m_busy is not set here; it belongs to text reads.
void ListTextView::BeginListRead()
{
    SetBusy(true);
    ShowListMode();
    ClearList();
}

void ListTextView::EndListFill(bool selectFirst)
{
    if (m_firstFill) {
        FitColumnSize();
        m_firstFill = false;
    }
    // Keeps a selection made during the fill and otherwise takes the first row; an empty list
    // stays without one.
    if (selectFirst && m_list->ListItems().Count() > 0 && !m_list->SelectedItem())
        m_list->SetSelectedItem(&m_list->ListItems().Item(1));
    // Set before SetBusy(false), which applies the command rules again and should find the current
    // row.
    m_selectedRow = m_list->SelectedItem();
    SetBusy(false);
}

// Sets m_busy before anything else, so keys are held back from the start. The old whole text is
// dropped so that it cannot be taken for the new one.
void ListTextView::BeginTextRead()
{
    m_busy = true;
    SetBusy(true);
    m_wholeText.clear();
    m_text->SetText(WaitText);
}

void ListTextView::SetReadText(const QString &text)
{
    // An empty m_wholeText means that the box holds the complete text. ShowPartWith and SaveTextAs
    // rely on this.
    if (text.size() <= ShownTextLimit) {
        m_wholeText.clear();
        m_text->SetText(text);
        return;
    }
    // PartEnd and ShowPart search for and count '\n', so the line breaks are made uniform first.
    m_wholeText = platform::controls::NormalizeLineBreaks(text);
    ShowPart(0);
}

// Ends a part at the last line break within the limit, leaving that break out. If the limit were
// 100 and breaks stood at 60 and 95, a part from 0 would end at 95. A rest that fits is taken
// whole.
qsizetype ListTextView::PartEnd(qsizetype start) const
{
    if (m_wholeText.size() - start <= ShownTextLimit)
        return m_wholeText.size();
    const qsizetype end = m_wholeText.lastIndexOf(u'\n', start + ShownTextLimit);
    return end > start ? end : start + ShownTextLimit; // one long line: cut inside it
}

// Shows the part from start with a notice under it that gives line numbers of the whole text.
void ListTextView::ShowPart(qsizetype start)
{
    const qsizetype end = PartEnd(start);
    const QStringView part = QStringView(m_wholeText).mid(start, end - start);
    const QLocale locale;
    // A closing line break ends a line and does not begin another: "a\nb\n" and "a\nb" both count
    // as 2.
    const QString lines
        = locale.toString(m_wholeText.count(u'\n') + (m_wholeText.endsWith(u'\n') ? 0 : 1));
    const qsizetype partLines = part.count(u'\n') + (part.endsWith(u'\n') ? 0 : 1);
    QString notice;
    if (start == 0) {
        notice = ShortenedText.arg(lines, locale.toString(partLines));
    } else {
        // Line numbers start at 1. With 40 breaks before start and 10 lines in the part, the
        // notice says 41 to 50.
        const qsizetype first = QStringView(m_wholeText).left(start).count(u'\n') + 1;
        notice
            = PartText.arg(lines, locale.toString(first), locale.toString(first + partLines - 1));
    }
    m_partStart = start;
    // The length leaves out the notice, so positions within it match m_wholeText from m_partStart
    // on.
    m_partLength = part.size();
    m_text->SetText(part.toString() + u'\n' + notice);
}

// Brings a range of the whole text into view. It prefers the first part, then one starting at the
// line that holds position, and last one starting at position itself. Does nothing when the box
// already has the whole text.
void ListTextView::ShowPartWith(qsizetype position, qsizetype length)
{
    if (m_wholeText.isEmpty())
        return;
    qsizetype start = 0;
    if (position + length > PartEnd(0)) {
        // If the last break before position 130 is at 119, the part starts at 120. With no break
        // before it, -1 + 1 gives 0. Position 0 is handled apart, because a search from -1 would
        // begin at the end of the text.
        start = position > 0 ? m_wholeText.lastIndexOf(u'\n', position - 1) + 1 : 0;
        if (position + length > PartEnd(start))
            start = position; // inside one long line
    }
    ShowPart(start);
}

// Puts the cursor at the top and closes the bracket of BeginTextRead, with m_busy released last.
void ListTextView::EndTextRead()
{
    m_text->SetSelStart(0);
    SetBusy(false);
    m_busy = false;
}

void ListTextView::ShowDatabaseError() const
{
    if (const auto database = Database())
        modZEMError::ShowLastError(database->LastError().get(), ErrorTitle);
}

// Returns false when the dialog is cancelled. The chosen name stays in the dialog, where
// SaveTextAs and SavedName read it.
bool ListTextView::AskSaveName(const QString &title, const QString &initDir,
                               const QString &fileName, const QString &filter)
{
    m_dlgSave->SetDialogTitle(title);
    m_dlgSave->SetInitDir(initDir);
    m_dlgSave->SetFileName(fileName);
    m_dlgSave->SetFilter(filter);
    // Filters count from 1, so "Text Files" is preselected when SaveFilter is passed.
    m_dlgSave->SetFilterIndex(1);
    m_dlgSave->SetFlags(SaveFlags);
    // Makes a cancelled ShowSave throw, which is how the catch below learns of it.
    m_dlgSave->SetCancelError(true);
    try {
        m_dlgSave->ShowSave();
    } catch (const platform::com::AutomationError &) {
        return false; // cancelled (cdlCancel)
    }
    return true;
}

void ListTextView::SaveTextAs(const QString &fileName, const QString &initDir)
{
    if (!AskSaveName(QStringLiteral("Save \"%1\"").arg(Caption()), initDir, fileName, SaveFilter))
        return;
    QString error;
    // The box can save itself when it holds everything. Otherwise it holds one part and the
    // notice, so the file is written from m_wholeText as UTF-8.
    if (m_wholeText.isEmpty()) {
        if (!m_text->SaveFile(m_dlgSave->FileName()))
            error = m_text->LastError();
    } else {
        // QSaveFile replaces the target on commit, so a failed write leaves an existing file as it
        // was.
        QSaveFile file(m_dlgSave->FileName());
        if (!file.open(QIODevice::WriteOnly) || file.write(m_wholeText.toUtf8()) < 0
            || !file.commit())
            error = QStringLiteral("Cannot write the file \"%1\": %2")
                        .arg(m_dlgSave->FileName(), file.errorString());
    }
    if (!error.isEmpty())
        platform::win::MsgBox(error, platform::win::vbExclamation, ErrorTitle);
}

QString ListTextView::SavedName() const
{
    return m_dlgSave->FileName();
}

void ListTextView::OnListMouseDown(int button, int shift, double x, double y)
{
    Q_UNUSED(button);
    Q_UNUSED(shift);
    // DblClick carries no position, so the press records whether it hit a row; OnListDblClick then
    // ignores double clicks on empty space.
    if (!m_layout.listWaitsWhileBusy || !m_busy)
        m_pressHitRow = m_list->HitTest(x, y) != nullptr;
}

void ListTextView::OnListMouseUp(int button, int shift, double x, double y)
{
    Q_UNUSED(shift);
    if ((m_layout.listWaitsWhileBusy && m_busy) || button != RightButton || !m_list->HitTest(x, y))
        return;
    if (m_pop->PopupMenus() && m_pop->PopupMenus()->Count() >= 1)
        m_pop->Show(1);
}

void ListTextView::OnListItemClick(platform::controls::ListItem *item)
{
    if (m_layout.listWaitsWhileBusy && m_busy)
        return;
    m_selectedRow = item;
    // No action has ended here; the call makes the command states follow the new row.
    SetBusy(false);
}

void ListTextView::OnListDblClick()
{
    if ((!m_layout.listWaitsWhileBusy || !m_busy) && m_pressHitRow)
        OpenSelected();
}

// keyCode is a reference: setting it to 0 while busy swallows the key. Keys pressed with Shift,
// Ctrl or Alt are left alone.
void ListTextView::OnListKeyDown(int &keyCode, int shift)
{
    if (m_layout.listWaitsWhileBusy && m_busy) {
        keyCode = 0;
        return;
    }
    if (shift != 0)
        return;
    if (keyCode == KeyEscape) {
        OnListEscape();
    } else if (keyCode == KeyReturn) {
        // Return opens a row under the same condition as the view command, so a disabled command
        // cannot be reached by key.
        if (CommandEnabled(m_layout.viewKey))
            OpenSelected();
    } else if (keyCode == KeyF5) {
        Refresh();
    }
}

// Escape, F3 and Ctrl+F obey their commands' enabled state, while F5 reads the text again without
// such a check. Other combinations with a modifier go to OnTextShiftKey, which gets both
// references.
void ListTextView::OnTextKeyDown(int &keyCode, int &shift)
{
    if (m_busy)
        return;
    if (shift == 0) {
        if (keyCode == KeyEscape && CommandEnabled(m_layout.backKey))
            CloseText();
        else if (keyCode == KeyF3 && CommandEnabled(m_layout.findNextKey))
            m_search->FindNext();
        else if (keyCode == KeyF5)
            ReadText();
    } else if (shift == ShiftCtrl && keyCode == KeyF) {
        if (CommandEnabled(m_layout.findKey))
            m_search->FindText(this);
        // Cleared even when the find command is disabled, so the text box does not act on Ctrl+F
        // itself.
        keyCode = 0;
        shift = 0;
    } else {
        OnTextShiftKey(keyCode, shift);
    }
}

} // namespace zemviews
