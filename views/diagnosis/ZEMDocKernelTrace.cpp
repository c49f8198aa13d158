/*
 * Shows a database's trace settings on three tabbed pages and turns the user's marks and entries
 * into calls on the Database's KernelTrace object. Refresh reads that object and rebuilds both
 * lists and the advanced fields; clicks then update mark counters and two radio tags, from which
 * UpdateCommands works out what may be run. A command arrives through DispatchCommand, copies the
 * marks or texts to the trace object, shows a wait text, makes the call and puts the page text
 * back. Init has to run before the information texts can appear, since it creates their labels.
 */
#include "views/diagnosis/ZEMDocKernelTrace.h"

#include "assets/Resource.h"
#include "assets/ResourceConstants.h"
#include "common/modListViewUtil.h"
#include "common/modSelectText.h"
#include "commands/CommandList.h"
#include "objects/configuration/KernelTrace.h"
#include "objects/configuration/KernelTraceOption.h"
#include "objects/configuration/KernelTraceOptions.h"
#include "objects/session/Database.h"
#include "objects/session/LastError.h"
#include "objects/session/State.h"
#include "objects/session/Version.h"
#include "platform/com/AutomationError.h"
#include "platform/controls/ListView.h"
#include "platform/controls/TabStrip.h"
#include "platform/win/MsgBox.h"
#include "platform/win/Twips.h"
#include "views/core/modGlobal.h"
#include "views/core/modZEMError.h"
#include "views/diagnosis/CatalogView_p.h"
#include "views/diagnosis/DrawText.h"
#include "views/diagnosis/InfoPanel.h"
#include "views/diagnosis/ZEMDocKernelTrace_p.h"
#include "views/diagnosis/frmKernelTraceLevel.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>

namespace zemviews {

namespace win = platform::win;
using platform::controls::ListItem;

using CatalogViewParts::Separator;

namespace {
const QString CaptionText = QStringLiteral("Check - Database Trace");
// Stands in the information panel from Init until ShowPageInfo or ShowWaitText first replaces it.
const QString InitialInfo
    = QStringLiteral("Select the kernel trace options and switch them ON/OFF.");
const QString SelectedText = QStringLiteral("Selected options:");
const QString InitialOptions = QStringLiteral("<Options>");
const QString OptionsInfo
    = QStringLiteral("Mark the database trace options and switch them ON/OFF. ");
const QString AdvancedInfo = QStringLiteral("Set the session to be traced.\n\n"
                                            "Set the error you want to stop tracing. ");
const QString TraceFileInfo
    = QStringLiteral("Mark the options for generating the database trace file. \n\n"
                     "The database trace file is generated on the server. "
                     "Choose Instance -> Check -> Files to display the database trace file. \n\n"
                     "Alternatively, use the command line tool ZEMGETF and the key KNLTRCPRT. ");
const QString SwitchingWait
    = QStringLiteral("Please wait while the database trace options are set...");
const QString AdvancedWait
    = QStringLiteral("Please wait while the advanced database trace options are set...");
const QString ProtocolWait
    = QStringLiteral("Please wait while the database trace file is generated...");
const QString ClearQuestion
    = QStringLiteral("Are you sure you want to clear the current database trace log?");
const QString ClearTitle = QStringLiteral("Confirm Database Trace Clear");
const QString ErrorTitle = QStringLiteral("Error");
// The order must match the Page enum, because SelectedPage turns the tab position straight into a
// page number.
const QStringList TabCaptions
    = {QStringLiteral("&Options"), QStringLiteral("&Advanced"), QStringLiteral("&Trace File")};
const QStringList OptionColumns
    = {QStringLiteral("Name"), QStringLiteral("Level"), QStringLiteral("Description")};
const QStringList ProtColumns = {QStringLiteral("Option"), QStringLiteral("Name")};
const QString SessionFrame = QStringLiteral("Trace Session");
// The position is the value kept in m_sessionTag: "0" for all sessions, "1" for the current one,
// "2" for the one typed in the text box.
const QStringList SessionCaptions
    = {QStringLiteral("&All Sessions"), QStringLiteral("&Current Session"),
       QStringLiteral("&Session")};
const QString SessionInfo = QStringLiteral("(00000000 - FFFFFFFF)");
const QString StopFrame = QStringLiteral("Stop on Error");
// The position becomes m_stopTag, where "1" means that the error text box applies.
const QStringList StopCaptions
    = {QStringLiteral("&Don't Stop Tracing on Error."), QStringLiteral("&Stop on Error ")};
const QString ErrorInfo = QStringLiteral("(-32000 - 32000)");
// Level value of an option that has no level. The list shows it as an empty cell, and switching on
// with a level passes such options over.
const QString NoLevel = QStringLiteral("-");
const QString MainKey = QStringLiteral("KTR");

// In hexadecimal the two numbers are 0x07040000 and 0x07060000: the major release is in the top
// byte and the minor release in the next, so a plain "less than" puts releases in order.
constexpr qint32 Release74 = 117702656;
constexpr qint32 Release76 = 117833728;
// These three values are stored as the Tag of each option row, so that "All Items OFF" can later
// pick rows by state without asking the trace object again.
constexpr int TagOn = 1;
constexpr int TagOff = 2;
constexpr int TagUndetermined = 3;
// Windows virtual key code of F5.
constexpr int KeyF5 = 116;
constexpr int SelectedGap = 240; // twips
constexpr int OptionsGap = 120;
// Sub-item positions count from the cell after the row text, so Level is sub-item 1 although it is
// column header 2.
constexpr int LevelCell = 1;
constexpr int DescriptionCell = 2;
constexpr int NameCell = 1; // of a protocol option row

// An undetermined row counts as active, so that switching everything off also covers options whose
// state could not be read. A null item or a row without a tag gives 0 and is not active.
bool IsActiveRow(const ListItem *item)
{
    const int tag = item ? item->Tag().toInt() : 0;
    return tag == TagOn || tag == TagUndetermined;
}
} // namespace

// Builds the widgets only; no trace data is read here. Signals are connected last, after the
// initial selections, so none of the handlers runs while members are still being set up.
ZEMDocKernelTrace::ZEMDocKernelTrace(QWidget *parent) : DiagnosisView(parent)
{
    m_kernelTrace = new QWidget(this);
    m_kernelTrace->setObjectName(QStringLiteral("picKernelTrace"));
    m_tabs = new platform::controls::TabStrip(m_kernelTrace);
    m_tabs->setObjectName(QStringLiteral("tabKernelTrace"));
    for (const QString &caption : TabCaptions)
        m_tabs->Tabs().Add(0, QString(), caption);
    for (int i = 0; i < 3; ++i) {
        m_pages[i] = new QWidget(m_kernelTrace);
        m_pages[i]->setObjectName(QStringLiteral("picTab%1").arg(i));
        // Matches the tab that counts as selected by default, so page and tab agree before the
        // first click.
        m_pages[i]->setVisible(i == pageOptions);
    }

    m_options = new platform::controls::ListView(m_pages[pageOptions]);
    m_options->setObjectName(QStringLiteral("lvwOptions"));
    m_protOptions = new platform::controls::ListView(m_pages[pageTraceFile]);
    m_protOptions->setObjectName(QStringLiteral("lvwProtOpt"));
    for (platform::controls::ListView *list : {m_options, m_protOptions}) {
        list->SetCheckboxes(true);
        list->SetFullRowSelect(true);
        auto *layout = new QVBoxLayout(list->parentWidget());
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(list);
    }
    for (const QString &title : OptionColumns)
        m_options->ColumnHeaders().Add(title);
    // Column headers count from 1, so item 2 is the second title in OptionColumns.
    m_options->ColumnHeaders().Item(2).SetAlignment(platform::controls::lvwColumnRight); // Level
    for (const QString &title : ProtColumns)
        m_protOptions->ColumnHeaders().Add(title);

    QWidget *advanced = m_pages[pageAdvanced];
    // Radio buttons with the same parent exclude each other. The two group boxes therefore keep
    // the session choice and the stop choice independent.
    m_sessionFrame = new QGroupBox(SessionFrame, advanced);
    m_sessionFrame->setObjectName(QStringLiteral("fraSession"));
    auto *sessionGrid = new QGridLayout(m_sessionFrame);
    for (int i = 0; i < 3; ++i) {
        m_session[i] = new QRadioButton(SessionCaptions[i], m_sessionFrame);
        sessionGrid->addWidget(m_session[i], i, 0);
    }
    m_sessionText = new QLineEdit(m_sessionFrame);
    m_sessionText->setObjectName(QStringLiteral("txtSession"));
    // A session number has at most eight hexadecimal digits, as in FFFFFFFF.
    m_sessionText->setMaxLength(8);
    m_sessionText->setFixedWidth(win::TwipsToPixelsX(1200));
    sessionGrid->addWidget(m_sessionText, 2, 1);
    sessionGrid->addWidget(new QLabel(SessionInfo, m_sessionFrame), 2, 2);
    sessionGrid->setColumnStretch(3, 1);

    m_stopFrame = new QGroupBox(StopFrame, advanced);
    m_stopFrame->setObjectName(QStringLiteral("fraStopOnError"));
    auto *stopGrid = new QGridLayout(m_stopFrame);
    for (int i = 0; i < 2; ++i) {
        m_stopOnError[i] = new QRadioButton(StopCaptions[i], m_stopFrame);
        // The first button spans three columns so that its long caption does not widen column 0,
        // where the second button sits beside the text box.
        stopGrid->addWidget(m_stopOnError[i], i, 0, 1, i == 0 ? 3 : 1);
    }
    m_errorText = new QLineEdit(m_stopFrame);
    m_errorText->setObjectName(QStringLiteral("txtError"));
    // Six characters are just enough for the longest value in the range, "-32000".
    m_errorText->setMaxLength(6);
    m_errorText->setFixedWidth(win::TwipsToPixelsX(1200));
    // "-", digits, "." and ",", typed or pasted.
    m_errorText->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[-0-9.,]{0,6}")), m_errorText));
    stopGrid->addWidget(m_errorText, 1, 1);
    stopGrid->addWidget(new QLabel(ErrorInfo, m_stopFrame), 1, 2);
    stopGrid->setColumnStretch(3, 1);

    // The two text boxes line up.
    const int optionWidth
        = std::max(m_session[1]->sizeHint().width(), m_stopOnError[1]->sizeHint().width());
    // Both grids get the width of the wider button in column 0. The first stop button is left out
    // of the measurement because it spans several columns.
    sessionGrid->setColumnMinimumWidth(0, optionWidth);
    stopGrid->setColumnMinimumWidth(0, optionWidth);

    auto *advancedLayout = new QVBoxLayout(advanced);
    advancedLayout->setContentsMargins(win::TwipsToPixelsX(120), win::TwipsToPixelsY(120),
                                       win::TwipsToPixelsX(120), win::TwipsToPixelsY(120));
    advancedLayout->setSpacing(win::TwipsToPixelsY(120));
    advancedLayout->addWidget(m_sessionFrame);
    advancedLayout->addWidget(m_stopFrame);
    advancedLayout->addStretch(1);

    // Checked before the toggled connections exist, so OnSessionClick and OnStopOnErrorClick do
    // not run. The tags already start as "0", and the two calls below set the matching read-only
    // state by hand.
    m_session[0]->setChecked(true);
    m_stopOnError[0]->setChecked(true);
    SetTextState(m_sessionText, false);
    SetTextState(m_errorText, false);

    // The container is watched for resizing, the text boxes for receiving the focus; eventFilter
    // tells them apart by the watched object.
    m_kernelTrace->installEventFilter(this);
    m_sessionText->installEventFilter(this);
    m_errorText->installEventFilter(this);
    connect(m_tabs, &platform::controls::TabStrip::Click, this, &ZEMDocKernelTrace::OnTabClick);
    connect(m_options, &platform::controls::ListView::ItemCheck, this,
            &ZEMDocKernelTrace::OnOptionCheck);
    connect(m_options, &platform::controls::ListView::KeyDown, this,
            [this](int &keyCode, int shift) {
                if (keyCode == KeyF5 && shift == 0)
                    Refresh();
            });
    connect(m_protOptions, &platform::controls::ListView::ItemCheck, this,
            &ZEMDocKernelTrace::OnProtOptionCheck);
    // Changing the selection toggles two buttons, the one losing the mark and the one gaining it.
    // The test on the new state lets only the gaining button run the handler. The same holds for
    // the stop buttons below.
    for (int i = 0; i < 3; ++i)
        connect(m_session[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                OnSessionClick(i);
        });
    for (int i = 0; i < 2; ++i)
        connect(m_stopOnError[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                OnStopOnErrorClick(i);
        });
    // UpdateCommands tests both texts for being blank, so each edit has to be reported, not just a
    // change of the radio buttons.
    connect(m_sessionText, &QLineEdit::textChanged, this, [this] { SetBusy(false); });
    connect(m_errorText, &QLineEdit::textChanged, this, [this] { SetBusy(false); });
}

QPixmap ZEMDocKernelTrace::Picture() const
{
    const zemassets::Resource *resource = modGlobal::Resource();
    return resource ? resource->Image16(zemassets::zemResImg16DIAG_KNLTRACE) : QPixmap();
}

QString ZEMDocKernelTrace::Caption() const
{
    return CaptionText;
}

// The position of an entry is its command key, so the order must match ZEMDocKernelTraceCommands.
// The first separator, for example, is entry 6 and thus cmdKernelTraceFlushSep. Inserting or
// moving an entry means changing the enum too, along with the key range that ShowPage walks
// through.
std::vector<ViewCommand> ZEMDocKernelTrace::CommandTable() const
{
    return {
        {false, QStringLiteral("Selected Items O&N"), zemassets::zemResImg16DIAG_KNLTRACEON, false},
        {false, QStringLiteral("Selected Items O&N with Level ..."),
         zemassets::zemResImg16KNLTRACE_ONLEVEL, false},
        {false, QStringLiteral("Selected Items O&FF"), zemassets::zemResImg16DIAG_KNLTRACEOFF,
         false},
        {false, QStringLiteral("&All Items OFF"), zemassets::zemResImg16KNLTRACE_ALL_OFF, false},
        {false, QStringLiteral("&Set Advanced Options"), zemassets::zemResImg16OK, false},
        {false, QStringLiteral("&Make Protocol"), zemassets::zemResImg16OK, true, false},
        Separator(),
        {false, QStringLiteral("&Flush"), zemassets::zemResImg16DIAG_KNLTRACEFLUSH, false},
        Separator(),
        {false, QStringLiteral("&Clear"), zemassets::zemResImg16DIAG_KNLTRACECLEAR, false},
    };
}

// The tab is selected with m_quietTabs set, so OnTabClick ignores the click, and ShowPage is then
// called directly. That way the page and its commands are set up exactly once, even if the first
// tab was selected already. A null list ends the work after the base class has received it.
void ZEMDocKernelTrace::SetCommandList(std::shared_ptr<zemcommands::CommandList> commandList)
{
    DiagnosisView::SetCommandList(commandList);
    if (!commandList)
        return;
    // The first tab goes with the Options page.
    m_quietTabs = true;
    m_tabs->SetSelectedItem(&m_tabs->Tabs().Item(1));
    m_quietTabs = false;
    ShowPage(pageOptions);
}

// May run more than once: the panel and its labels are created only while there is no splitter
// box, whereas m_firstFill is set each time, so the next fill sizes the option columns again.
void ZEMDocKernelTrace::Init()
{
    DiagnosisView::Init();
    m_firstFill = true;
    if (!SplitterBox()) {
        SplitPanels(m_kernelTrace, MainKey);
        m_drtInfo = picInfo()->AddLabel();
        m_drtSelected = picInfo()->AddLabel(SelectedGap);
        m_drtOptions = picInfo()->AddLabel(OptionsGap);
        m_drtInfo->SetCaption(InitialInfo);
        m_drtSelected->SetCaption(SelectedText);
        m_drtOptions->SetCaption(InitialOptions);
    }
    if (const zemassets::Resource *resource = modGlobal::Resource())
        m_options->SetSmallIcons(resource->ImageList16());
}

// Tabs count from 1 and pages from 0, so the third tab gives pageTraceFile (2). With no tab
// selected, the Options page is assumed.
int ZEMDocKernelTrace::SelectedPage() const
{
    const platform::controls::Tab *tab = m_tabs->SelectedItem();
    return tab ? tab->Index() - 1 : pageOptions;
}

void ZEMDocKernelTrace::Reset()
{
    // Unlike in SetCommandList, m_quietTabs stays off here, so a click raised by this selection
    // goes through OnTabClick and brings the page along.
    if (SelectedPage() != pageOptions)
        m_tabs->SetSelectedItem(&m_tabs->Tabs().Item(1));
    m_options->ListItems().Clear();
    m_checked = 0;
    m_protChecked = 0;
    DiagnosisView::Reset();
}

// No layout manages the tab strip and its pages, so their geometry is set here. The strip must be
// sized first, because the pages take over its client area. Every event is still handed on to the
// base class.
bool ZEMDocKernelTrace::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_kernelTrace && event->type() == QEvent::Resize) {
        m_tabs->setGeometry(m_kernelTrace->rect());
        for (QWidget *page : m_pages)
            page->setGeometry(m_tabs->ClientRect());
    } else if ((watched == m_sessionText || watched == m_errorText)
               && event->type() == QEvent::FocusIn) {
        zemcommon::modSelectText::SelectAllText(static_cast<QLineEdit *>(watched));
    }
    return DiagnosisView::eventFilter(watched, event);
}

// Also ends a wait text: it makes the two option labels visible again on the Options page and
// restores the page's own text. Does nothing before Init has created the labels.
void ZEMDocKernelTrace::ShowPageInfo(int page)
{
    if (!m_drtInfo)
        return;
    const bool options = page == pageOptions;
    m_drtSelected->setVisible(options);
    m_drtOptions->setVisible(options);
    m_drtInfo->SetCaption(page == pageOptions    ? OptionsInfo
                          : page == pageAdvanced ? AdvancedInfo
                                                 : TraceFileInfo);
}

// Hides the option labels so that only the wait message is left. Each caller has to finish with
// ShowPageInfo, on failure as well, or the message would stay.
void ZEMDocKernelTrace::ShowWaitText(const QString &text)
{
    if (!m_drtInfo)
        return;
    m_drtSelected->setVisible(false);
    m_drtOptions->setVisible(false);
    m_drtInfo->SetCaption(text);
}

void ZEMDocKernelTrace::ShowPage(int page)
{
    m_shownPage = page;
    for (int i = 0; i < 3; ++i)
        m_pages[i]->setVisible(i == page);
    m_pages[page]->raise();
    ShowPageInfo(page);
    std::vector<std::pair<qint32, bool>> visibility;
    // Only keys 0 to 5 depend on the page. On the Advanced page, for instance, key 4 is shown and
    // 0 to 3 and 5 are hidden. Flush, Clear and their separators lie beyond this range and keep
    // their visibility on every page.
    for (qint32 key = cmdKernelTraceOn; key <= cmdKernelTraceProtocol; ++key) {
        visibility.emplace_back(key, key == cmdKernelTraceAdvanced   ? page == pageAdvanced
                                     : key == cmdKernelTraceProtocol ? page == pageTraceFile
                                                                     : page == pageOptions);
    }
    CatalogViewParts::SetCommandsVisible(CommandList().get(), visibility);
}

void ZEMDocKernelTrace::OnTabClick()
{
    if (m_quietTabs)
        return;
    ShowPage(SelectedPage());
    SetBusy(false);
}

// The comparison is strict: 7.4 itself is not below Release74. Without a Database the answer is
// false, as it is in Offline, so neither restriction applies then.
bool ZEMDocKernelTrace::Below(qint32 release) const
{
    return Database() && Database()->Version()->Number() < release;
}

bool ZEMDocKernelTrace::Offline() const
{
    return Database() && Database()->State()->Value() == zemobjects::zemDBStateOffline;
}

// Decides only about the commands of the selected page, plus Flush and Clear, which all pages
// share. It relies on m_checked, m_anyActive, m_protChecked and the two tags, so these must be up
// to date before it runs.
void ZEMDocKernelTrace::UpdateCommands()
{
    const bool offline = Offline();
    switch (SelectedPage()) {
    case pageOptions:
        // Before 7.6 the options cannot be switched while the database is offline, whatever is
        // marked. Otherwise the first three commands need at least one marked row, while "All
        // Items OFF" ignores the marks and needs an active or undetermined row.
        if (Below(Release76) && offline) {
            for (qint32 key :
                 {cmdKernelTraceOn, cmdKernelTraceOnLevel, cmdKernelTraceOff, cmdKernelTraceAllOff})
                SetCommandEnabled(key, false);
        } else {
            for (qint32 key : {cmdKernelTraceOn, cmdKernelTraceOnLevel, cmdKernelTraceOff})
                SetCommandEnabled(key, m_checked > 0);
            SetCommandEnabled(cmdKernelTraceAllOff, m_anyActive);
        }
        break;
    case pageAdvanced: {
        // A text is required only if its radio button is selected. With tag "2" and a text of
        // blanks the session counts as missing; with tag "0" the same text does not matter.
        const bool sessionMissing
            = m_sessionTag == u"2" && platform::basic::Trim(m_sessionText->text()).isEmpty();
        const bool errorMissing
            = m_stopTag == u"1" && platform::basic::Trim(m_errorText->text()).isEmpty();
        SetCommandEnabled(cmdKernelTraceAdvanced, offline || !(sessionMissing || errorMissing));
        break;
    }
    case pageTraceFile:
        SetCommandEnabled(cmdKernelTraceProtocol, m_protChecked > 0);
        break;
    default:
        break;
    }
    SetCommandEnabled(cmdKernelTraceFlush, !offline);
    SetCommandEnabled(cmdKernelTraceClear, !offline);
    // The core switches separators off with the rest while busy.
    SetCommandEnabled(cmdKernelTraceFlushSep, true);
    SetCommandEnabled(cmdKernelTraceClearSep, true);
}

void ZEMDocKernelTrace::DispatchCommand(qint32 key)
{
    switch (key) {
    case cmdKernelTraceOn:
    case cmdKernelTraceOff:
    case cmdKernelTraceAllOff:
        Switch(key);
        break;
    case cmdKernelTraceOnLevel:
        SwitchOnWithLevel();
        break;
    case cmdKernelTraceAdvanced:
        ApplyAdvanced();
        break;
    case cmdKernelTraceProtocol:
        MakeProtocol();
        break;
    case cmdKernelTraceFlush:
        FlushTrace();
        break;
    case cmdKernelTraceClear:
        ClearTrace();
        break;
    default:
        break;
    }
}

void ZEMDocKernelTrace::ShowError()
{
    modZEMError::ShowLastError(Database()->LastError().get(), ErrorTitle);
}

// The pages are filled even when the read fails; m_readOk must be set first, because
// FillOptionList then shows every option as undetermined.
void ZEMDocKernelTrace::Refresh()
{
    if (!Database())
        return;
    SetBusy(true);
    m_readOk = Database()->KernelTrace()->Refresh();
    if (!m_readOk)
        ShowError();
    FillOptionList();
    ShowAdvancedValues();
    FillProtOptionList();
    SetBusy(false);
}

// Rebuilds the list from the option objects, without a new read. All marks are lost in the
// process, which is why the caption of marked options and m_checked are brought into line at the
// end.
void ZEMDocKernelTrace::FillOptionList()
{
    m_options->ListItems().Clear();
    // Keeps OnOptionCheck from counting while rows are being added.
    m_filling = true;
    m_anyActive = false;
    const auto options = Database()->KernelTrace()->KernelTraceOptions();
    // The state is unknown after a failed read, and before 7.4 also whenever the database is not
    // online. An offline 7.3 therefore gets grey rows, an offline 7.4 its real states.
    const bool undetermined
        = !m_readOk
          || (Below(Release74) && Database()->State()->Value() != zemobjects::zemDBStateOnline);
    const zemassets::Resource *resource = modGlobal::Resource();
    {
        platform::controls::ListView::RedrawLock lock(m_options);
        for (qint16 index = 1; index <= options->Count(); ++index) {
            const auto option = options->Item(index);
            int tag = TagOn;
            int image = zemassets::zemResImg16BALL_GREEN;
            if (undetermined) {
                tag = TagUndetermined;
                image = zemassets::zemResImg16BALL_GREY;
            } else if (!option->State()) {
                tag = TagOff;
                image = zemassets::zemResImg16BALL_RED;
            }
            const int icon = resource ? resource->Image16ID(image) : 0;
            ListItem *item = nullptr;
            // If the list refuses the name as a key, the row is added without one, so that the
            // option still appears.
            try {
                item = &m_options->ListItems().Add(option->Name(), option->Name(), icon);
            } catch (const platform::com::AutomationError &) {
                item = &m_options->ListItems().Add(QString(), option->Name(), icon);
            }
            item->SetSubItems(LevelCell, option->Level() == NoLevel ? QString() : option->Level());
            item->SetSubItems(DescriptionCell, option->Description());
            item->SetTag(tag);
            // Uses the same rule as IsActiveRow: undetermined counts as active. If the two
            // differed, "All Items OFF" could be enabled with nothing to switch.
            m_anyActive = m_anyActive || tag != TagOff;
        }
    }
    m_filling = false;
    // Columns are sized only at the first fill after Init, so widths changed by the user survive
    // later refreshes.
    if (m_firstFill) {
        zemcommon::modListViewUtil::AutoSizeColumns(m_options, true, false, 0);
        m_firstFill = false;
    }
    if (m_drtOptions)
        m_drtOptions->SetCaption(MarkedOptionText());
    m_checked = 0;
}

void ZEMDocKernelTrace::FillProtOptionList()
{
    m_protOptions->ListItems().Clear();
    const auto trace = Database()->KernelTrace();
    {
        platform::controls::ListView::RedrawLock lock(m_protOptions);
        for (qint16 index = 1; index <= trace->ProtOptionCount(); ++index) {
            const QString key = trace->ProtOption(index);
            ListItem *item = nullptr;
            try {
                item = &m_protOptions->ListItems().Add(key, KernelTraceText::ProtOptionText(key));
            } catch (const platform::com::AutomationError &) {
                item = &m_protOptions->ListItems().Add(QString(),
                                                       KernelTraceText::ProtOptionText(key));
            }
            // MakeProtocol reads the option from the Tag, so a row that had to be added without a
            // key still works.
            item->SetTag(key);
            item->SetSubItems(NameCell, trace->ProtOptionName(index));
        }
    }
    zemcommon::modListViewUtil::AutoSizeColumns(m_protOptions, true, false, 0);
    m_protChecked = 0;
}

// The field is made read-only rather than disabled or cleared, so a typed value is still there
// when its radio button is selected again.
void ZEMDocKernelTrace::SetTextState(QLineEdit *field, bool editable)
{
    field->setReadOnly(!editable);
    CatalogViewParts::SetFieldBackground(field, editable);
}

// Selects "All Sessions" or "Session", never "Current Session", because the trace object's value
// is only compared with its value for all sessions. Any other value is shown as a session number.
void ZEMDocKernelTrace::ShowAdvancedValues()
{
    const auto trace = Database()->KernelTrace();
    // Each selection runs its click handling once.
    const auto select = [](QRadioButton *option) {
        // Blocking the signal and calling the handler explicitly gives one run in both cases: a
        // button already checked would send no signal, and a newly checked one would otherwise run
        // the handler twice.
        const QSignalBlocker blocker(option);
        option->setChecked(true);
    };
    if (trace->ValSession() != trace->ValSessionAll()) {
        select(m_session[2]);
        OnSessionClick(2);
        m_sessionText->setText(trace->ValSession());
    } else {
        select(m_session[0]);
        OnSessionClick(0);
        m_sessionText->clear();
    }
    if (trace->ValError().isEmpty()) {
        select(m_stopOnError[0]);
        OnStopOnErrorClick(0);
        m_errorText->clear();
    } else {
        select(m_stopOnError[1]);
        OnStopOnErrorClick(1);
        m_errorText->setText(trace->ValError());
    }
}

// The tag must be set before SetBusy, since UpdateCommands reads it to decide whether the session
// text is required.
void ZEMDocKernelTrace::OnSessionClick(int index)
{
    m_sessionTag = QString::number(index);
    SetTextState(m_sessionText, index == 2);
    SetBusy(false);
}

void ZEMDocKernelTrace::OnStopOnErrorClick(int index)
{
    m_stopTag = QString::number(index);
    SetTextState(m_errorText, index == 1);
    SetBusy(false);
}

QString ZEMDocKernelTrace::MarkedOptionText() const
{
    QStringList names;
    const auto &items = m_options->ListItems();
    for (int i = 1; i <= items.Count(); ++i) {
        if (items.Item(i).Checked())
            names.append(items.Item(i).Text());
    }
    return names.join(QStringLiteral(", "));
}

// Keeps a running count instead of scanning the list: marking two rows and clearing one gives 1 +
// 1 - 1 = 1, and the commands stay enabled. This only works if every change made outside a fill
// arrives here once, with the new state already in the item.
void ZEMDocKernelTrace::OnOptionCheck(ListItem *item)
{
    if (m_filling)
        return;
    m_checked += item->Checked() ? 1 : -1;
    if (m_drtOptions)
        m_drtOptions->SetCaption(MarkedOptionText());
    SetBusy(false);
}

void ZEMDocKernelTrace::OnProtOptionCheck(ListItem *item)
{
    m_protChecked += item->Checked() ? 1 : -1;
    SetBusy(false);
}

// Carries the selection from the list to the option objects, which is where OptionsOn and
// OptionsOff find it. Every option is written, so marks from an earlier command do not linger, and
// an option without a row is unmarked. With bAllActive the check boxes are ignored: a green or
// grey row is chosen even if unmarked, a red one is not even if marked.
void ZEMDocKernelTrace::MarkOptions(bool bAllActive)
{
    const auto options = Database()->KernelTrace()->KernelTraceOptions();
    for (qint16 index = 1; index <= options->Count(); ++index) {
        const auto option = options->Item(index);
        const ListItem *row = m_options->ListItems().Find(option->Name());
        option->SetChecked(row && (bAllActive ? IsActiveRow(row) : row->Checked()));
    }
}

// Rereads only the options after a switch. The session, error and trace file pages keep what the
// user has entered, which a full Refresh would overwrite.
void ZEMDocKernelTrace::ReadOptionStates()
{
    SetBusy(true);
    m_readOk = Database()->KernelTrace()->OptionsShow();
    if (!m_readOk)
        ShowError();
    FillOptionList();
    ShowPageInfo(pageOptions);
    SetBusy(false);
}

void ZEMDocKernelTrace::Switch(qint32 key)
{
    SetBusy(true);
    MarkOptions(key == cmdKernelTraceAllOff);
    ShowWaitText(SwitchingWait);
    const auto trace = Database()->KernelTrace();
    // "Selected Items OFF" and "All Items OFF" share one call; they differ only in what
    // MarkOptions selected above. If the call fails, the list is not rebuilt and the user's marks
    // remain for another try.
    const bool done = key == cmdKernelTraceOn ? trace->OptionsOn() : trace->OptionsOff();
    if (done)
        ReadOptionStates();
    else
        ShowError();
    ShowPageInfo(pageOptions);
    SetBusy(false);
}

// Asks for one level and gives it to all marked options that have a level. With marked options at
// "3", "-" and "6", the prompt names the first and third; the second keeps its mark but its level
// is left alone. If none of them has a level, or the dialog is not confirmed, nothing is switched.
void ZEMDocKernelTrace::SwitchOnWithLevel()
{
    MarkOptions(false);
    const auto options = Database()->KernelTrace()->KernelTraceOptions();
    QStringList names;
    for (qint16 index = 1; index <= options->Count(); ++index) {
        const auto option = options->Item(index);
        if (option->Checked() && option->Level() != NoLevel)
            names.append(option->Name());
    }
    if (names.isEmpty())
        return;
    QString level;
    if (!frmKernelTraceLevel::TraceLevel(KernelTraceText::LevelPrompt(names), level, this))
        return;
    // The levels are set only after the dialog has been confirmed, so cancelling leaves the option
    // objects with their old levels.
    for (qint16 index = 1; index <= options->Count(); ++index) {
        const auto option = options->Item(index);
        if (option->Checked() && option->Level() != NoLevel)
            option->SetLevel(level);
    }
    SetBusy(true);
    ShowWaitText(SwitchingWait);
    if (Database()->KernelTrace()->OptionsOn())
        ReadOptionStates();
    else
        ShowError();
    ShowPageInfo(pageOptions);
    SetBusy(false);
}

// Nothing is sent if both values come out empty. After a successful call the values are read back,
// so the fields show what the trace object reports, not what was typed. If either step fails, the
// fields keep the user's input for correction.
void ZEMDocKernelTrace::ApplyAdvanced()
{
    const QString session = KernelTraceText::SessionValue(m_sessionTag, m_sessionText->text());
    const QString error = KernelTraceText::ErrorValue(m_stopTag, m_errorText->text());
    if (session.isEmpty() && error.isEmpty())
        return;
    SetBusy(true);
    ShowWaitText(AdvancedWait);
    const auto trace = Database()->KernelTrace();
    if (trace->SetAdvanced(session, error)) {
        if (trace->ShowAdvanced())
            ShowAdvancedValues();
        else
            ShowError();
    } else {
        ShowError();
    }
    ShowPageInfo(pageAdvanced);
    SetBusy(false);
}

// Joins the tags of the marked rows in list order without a separator, so tags "a" and "b" would
// be passed as "ab". With nothing marked, no call is made.
void ZEMDocKernelTrace::MakeProtocol()
{
    QString options;
    const auto &items = m_protOptions->ListItems();
    for (int i = 1; i <= items.Count(); ++i) {
        if (items.Item(i).Checked())
            options += items.Item(i).Tag().toString();
    }
    if (options.isEmpty())
        return;
    SetBusy(true);
    ShowWaitText(ProtocolWait);
    if (!Database()->KernelTrace()->ProtocolMake(options))
        ShowError();
    ShowPageInfo(pageTraceFile);
    SetBusy(false);
}

void ZEMDocKernelTrace::FlushTrace()
{
    SetBusy(true);
    if (!Database()->KernelTrace()->Flush())
        ShowError();
    SetBusy(false);
}

// The question comes before SetBusy, so declining leaves the view untouched; any answer other than
// Yes counts as declining.
void ZEMDocKernelTrace::ClearTrace()
{
    if (win::MsgBox(ClearQuestion, win::vbQuestion | win::vbYesNo, ClearTitle) != win::vbYes)
        return;
    SetBusy(true);
    if (!Database()->KernelTrace()->Clear())
        ShowError();
    SetBusy(false);
}

} // namespace zemviews
