/*
 * Shows the state, settings and protocol sets of a Database's analyzer and runs the commands that
 * start it, stop it or delete sets. Show either refills the document already loaded or goes
 * through ShowPage, while Command disables the action commands, runs the action and refills on
 * success. Both refill through FillGuarded, which reports a standard exception instead of letting
 * it out. Fill ends with SetCommandStates, so the enabled commands follow the analyzer state just
 * displayed.
 */
#include "pages/PageDBAnalyzer.h"

#include "commands/CommandItem.h"
#include "commands/CommandItems.h"
#include "commands/CommandList.h"
#include "objects/configuration/DBAnalyzer.h"
#include "objects/session/Database.h"
#include "pages/Browser.h"
#include "pages/frmDBAnalyzerDelete.h"
#include "pages/frmDBAnalyzerStart.h"
#include "pages/modGlobal.h"
#include "pages/modHTMLPage.h"
#include "pages/modPageFormat.h"
#include "platform/com/AutomationError.h"
#include "platform/com/Missing.h"

#include <QApplication>

PAGE_PROPERTY(PageDBAnalyzer, zemWebBrowserPageDBAnalyzer)

namespace zempages {

using platform::html::HtmlElement;
using namespace zemobjects;

namespace {
constexpr qint32 ErrAutomation = 440;
constexpr int ImageStart = 42;
constexpr int ImageStop = 41;
constexpr int ImageDelete = 23;
} // namespace

// The real forms are the default dialogs. The lambdas spread StartOptions over the separate
// arguments that StartIt takes, so RunAction handles just one structure.
PageDBAnalyzer::PageDBAnalyzer()
    : m_startDialog([](StartOptions &options) {
        return frmDBAnalyzerStart::StartIt(options.interval, options.number, options.configFile,
                                           options.reconnect, options.deleteProtocols);
    })
    , m_deleteDialog([](QDate &date) { return frmDBAnalyzerDelete::DeleteProtSets(date); })
{
}

void PageDBAnalyzer::Show(std::shared_ptr<zemobjects::Database> oDatabase)
{
    // A document that still has this page's address is refilled in place. Without a held document,
    // or with an address that differs from the last DocumentComplete, the page goes through
    // ShowPage.
    if (m_document && !m_url.isEmpty() && m_document->Url() == m_url) {
        m_database = std::move(oDatabase);
        FillGuarded();
        if (Owner())
            Owner()->ShowOnTop(zemWebBrowserMain);
        return;
    }
    ShowPage(std::move(oDatabase));
}

void PageDBAnalyzer::DocumentComplete(platform::html::HtmlDocument *oDocument)
{
    // Kept for the comparison in Show. A null document leaves the address empty, and an empty
    // address never matches there.
    m_url = oDocument ? oDocument->Url() : QString();
    InstancePage::DocumentComplete(oDocument);
}

void PageDBAnalyzer::BuildCommands()
{
    AddCommand(cmdStart, QStringLiteral("Start"), ImageStart, false);
    AddCommand(cmdStop, QStringLiteral("Stop"), ImageStop, false);
    if (zemcommands::CommandList *list = Commandlist())
        list->CommandItems()->Add(2, cmdDeleteSep, QString(), platform::com::MissingValue(), true, true, 0, 0);
    AddCommand(cmdDelete, QStringLiteral("Delete Protocols"), ImageDelete, false);
}

void PageDBAnalyzer::EnableCommand(qint32 key, bool enabled)
{
    // A missing list or a missing item is passed over, so callers need not know whether the
    // commands exist yet.
    zemcommands::CommandList *list = Commandlist();
    if (!list)
        return;
    if (const auto item = list->CommandItems()->Item(key))
        item->SetEnabled(enabled);
}

void PageDBAnalyzer::SetCommandStates()
{
    // Without a Database the state counts as unknown, which disables both Start and Stop. Delete
    // is enabled in every state.
    const ZEMDBAnalyzerStateConstants state = m_database ? m_database->DBAnalyzer()->State()
                                                         : zemDBAnalyzerStateUnknown;
    EnableCommand(cmdStart, state == zemDBAnalyzerStateStopped);
    EnableCommand(cmdStop, state == zemDBAnalyzerStateRunning);
    EnableCommand(cmdDelete, true);
}

bool PageDBAnalyzer::FillGuarded()
{
    // An AutomationError is shown with its own number, any other std::exception with the general
    // number 440.
    try {
        Fill();
        return true;
    } catch (const platform::com::AutomationError &error) {
        modGlobal::ShowInternalError(Name(), error.Number(), error.Description());
    } catch (const std::exception &error) {
        modGlobal::ShowInternalError(Name(), ErrAutomation, QString::fromLocal8Bit(error.what()));
    }
    return false;
}

void PageDBAnalyzer::Fill()
{
    // Throwing instead of returning lets FillGuarded show the failure and answer false.
    if (!m_database || !Document())
        throw platform::com::AutomationError(platform::com::ErrObjectNotSet,
                                             QStringLiteral("Object variable not set"));
    platform::html::HtmlDocument *document = Document();
    const auto analyzer = m_database->DBAnalyzer();
    const ZEMDBAnalyzerStateConstants state = analyzer->State();
    const HtmlElement body = document->Body();
    // An empty value takes the inline display setting away, so the row shows again.
    auto display = [&](const char *id, bool shown) {
        body.Item(QString::fromLatin1(id)).SetStyleDisplay(shown ? QString() : QStringLiteral("none"));
    };
    // Each case sets all three rows, because a refill in place starts from whatever the previous
    // state left visible.
    switch (state) {
    case zemDBAnalyzerStateUnknown:
        display("rowStarted", false);
        display("rowStopped", false);
        display("rowUnknown", true);
        break;
    case zemDBAnalyzerStateRunning:
        body.Item(QStringLiteral("txtStarted")).SetInnerText(document->Locale().GeneralDate(analyzer->Started()));
        display("rowStarted", true);
        display("rowStopped", false);
        display("rowUnknown", false);
        break;
    case zemDBAnalyzerStateStopped:
        display("rowStarted", false);
        display("rowStopped", true);
        display("rowUnknown", false);
        break;
    }
    if (analyzer->Error().isEmpty()) {
        display("rowError", false);
    } else {
        body.Item(QStringLiteral("txtError")).SetInnerText(analyzer->Error());
        display("rowError", true);
    }

    // Outside the running state every setting cell gets a blank, which also wipes the values of an
    // earlier run. The analyzer's values are read even then, as arguments of the calls below.
    const bool running = state == zemDBAnalyzerStateRunning;
    auto setting = [&](const char *id, const QString &text) {
        modHTMLPage::SetCellByID(document, QString::fromLatin1(id), running ? text : QStringLiteral(" "),
                                 QString());
    };
    setting("txtInfo", analyzer->Info());
    setting("txtConfigFile", analyzer->ConfigFile());
    setting("txtProtDir", analyzer->ProtocolDir());
    setting("txtInterval", QString::number(analyzer->Interval()) + QStringLiteral(" sec."));
    setting("txtReconnect", modGlobal::YesNoText(analyzer->Reconnect()));
    setting("txtProcessID", analyzer->ProcessID());
    setting("txtSessionID", analyzer->SessionID());

    // If the sets cannot be read, the error is shown and the table keeps its present rows; the
    // command states are still updated.
    if (!analyzer->RefreshProtSets()) {
        modPageFormat::ShowLastError(m_database.get(), QStringLiteral("Reading the analyzer's protocol sets"));
    } else {
        const auto bodies = body.Item(QStringLiteral("tabProtSets")).TBodies();
        if (bodies.empty() || bodies.front().Rows().empty())
            throw platform::com::AutomationError(platform::com::ErrObjectNotSet,
                                                 QStringLiteral("Object variable not set"));
        const HtmlElement section = bodies.front();
        // Present rows are reused first, then the last written row is cloned. With 3 rows and 5
        // sets, rows 0 to 2 are rewritten and two clones appended; with 3 rows and 1 set, row 0 is
        // rewritten and two rows are deleted.
        const int existing = int(section.Rows().size());
        int used = 0;
        HtmlElement previous = section.Rows().front();
        const qint32 count = analyzer->ProtocolSetCount();
        // Protocol sets count from 1, table rows from 0.
        for (qint32 i = 1; i <= count; ++i) {
            HtmlElement row = used < existing ? section.Rows().at(size_t(used))
                                              : section.AppendChild(previous.CloneNode(true));
            row.Cell(0).SetInnerText(document->Locale().GeneralDate(analyzer->ProtocolSet(i)));
            // A reused or cloned row may carry a hidden display, so it is cleared for each row.
            row.SetStyleDisplay(QString());
            previous = row;
            ++used;
        }
        // One blank row stays when there are no sets, because the next fill needs a row to reuse
        // and clone.
        if (count <= 0) {
            section.Rows().front().Cell(0).SetInnerText(QStringLiteral(" "));
            used = 1;
        }
        // The index stays the same because the rows below move up after each deletion. If rows
        // were appended, the difference is negative and nothing is deleted.
        for (int i = existing - used; i > 0; --i)
            section.DeleteRow(used);
    }
    SetCommandStates();
}

void PageDBAnalyzer::Command(qint32 lCommand)
{
    if (lCommand == cmdRefresh) {
        Refresh();
        return;
    }
    if (lCommand == cmdClose) {
        Close();
        return;
    }
    if (Owner())
        Owner()->RaiseActionBegin();
    // All three stay disabled while the dialog and the action run, so none of them is offered a
    // second time meanwhile.
    EnableCommand(cmdStart, false);
    EnableCommand(cmdStop, false);
    EnableCommand(cmdDelete, false);
    // Lets pending events, such as repainting the disabled commands, run before the action holds
    // up the event loop.
    QApplication::processEvents();
    bool success = true;
    // Any other key skips RunAction and counts as success, so it just refills the page.
    if (lCommand == cmdStart || lCommand == cmdStop || lCommand == cmdDelete)
        success = RunAction(lCommand);
    // After a failure or a cancelled dialog the content is left alone and only the commands are
    // set back to match the state.
    if (success)
        FillGuarded();
    else
        SetCommandStates();
    if (Owner())
        Owner()->RaiseActionComplete(success);
}

// Answers false alike for a missing Database, a cancelled dialog and a failed action; only the
// failed action shows the Database's last error.
bool PageDBAnalyzer::RunAction(qint32 lCommand)
{
    if (!m_database)
        return false;
    const auto analyzer = m_database->DBAnalyzer();
    bool done = false;
    switch (lCommand) {
    case cmdStart: {
        StartOptions options;
        // A dialog function that was set to empty counts as Cancel.
        if (!m_startDialog || !m_startDialog(options))
            return false;
        done = analyzer->StartIt(options.interval, options.number, options.configFile,
                                 options.reconnect, options.deleteProtocols);
        break;
    }
    case cmdStop:
        done = analyzer->StopIt();
        break;
    case cmdDelete: {
        // Today is the preset handed to the dialog. The chosen day goes on as eight digits, so 31
        // January 2024 becomes 20240131.
        QDate date = QDate::currentDate();
        if (!m_deleteDialog || !m_deleteDialog(date))
            return false;
        done = analyzer->Delete(date.toString(QStringLiteral("yyyyMMdd")));
        break;
    }
    default:
        return true;
    }
    if (!done)
        modPageFormat::ShowLastError(m_database.get());
    return done;
}

} // namespace zempages
