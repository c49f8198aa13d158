// Fuzz target for the recovery wizard's restore driver: the real steps over a session on a fake
// server, where every restore command (backup_restore, its _check, _replace and _ignore) gets
// the next reply block of the input. The driver must end within its bound on a page it knows,
// and may mark a step restored, or show the ready or continue page, only after a reply that
// reported a restore, and never after the medium's label told against the step.
//
// Input: the first byte picks the step (a data or a log backup, on a file or a tape, restored
// or checked, and its label: none planned, the planned one, another one or an unreadable one);
// the second the medium's first file number (low, or close to the last one a command can name);
// the rest are the reply blocks, separated by a line "--".

#include "objects/backup/Backup.h"
#include "objects/backup/History.h"
#include "objects/backup/HistoryItem.h"
#include "objects/backup/Media.h"
#include "objects/backup/Medium.h"
#include "objects/backup/RestoreItem.h"
#include "objects/backup/RestoreManager2.h"
#include "objects/session/Database.h"
#include "objects/session/ZEMServer.h"
#include "platform/win/MsgBox.h"
#include "platform/zemapi/testing/FakeZemApi.h"
#include "wizards/recovery/RecoveryRestoreSteps.h"
#include "wizards/recovery/RestoreDriver.h"
#include "wizards/recovery/WizardData.h"

#include <QCoreApplication>
#include <QEvent>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <memory>

namespace {

using namespace zemobjects;
using namespace zemrecovery;

const QString PlannedLabel = QStringLiteral("DAT_000000007");

enum class LabelCase { None, Planned, Other, Unreadable };

struct Input
{
    ZEMBackupTypeConstants type = zemBackupTypeComplete;
    ZEMDeviceTypeConstants device = zemDTFile;
    bool check = false;
    LabelCase label = LabelCase::None;
    qint32 fileNumber = 1;
    std::deque<QString> blocks;
};

Input Read(const uint8_t *data, size_t size)
{
    Input input;
    if (size > 0) {
        const uint8_t pick = uint8_t(data[0] - '0');
        input.type = pick & 1 ? zemBackupTypeLog : zemBackupTypeComplete;
        input.device = pick & 2 ? zemDTTape : zemDTFile;
        input.check = (pick & 4) != 0;
        input.label = LabelCase((pick >> 3) & 3);
    }
    if (size > 1)
        input.fileNumber = data[1] < 128 ? 1 + data[1] % 4 : 990 + data[1] % 10;
    if (size > 2) {
        const QString text
            = QString::fromUtf8(reinterpret_cast<const char *>(data + 2), qsizetype(size - 2));
        for (const QString &block : text.split(QStringLiteral("\n--\n")))
            input.blocks.push_back(block);
    }
    return input;
}

// Whether the text is a reply that reports a restore: a status line that begins with OK (the
// session's rule) or none at all (a block line first, which no client can tell from a block
// after OK), then a return code: 0 with a label (the backup was restored) or -8020 (restored up
// to the end of this medium), which an error reply may carry too. Said here in the server's own
// terms, not in the library's.
bool ReportsRestore(const QString &reply)
{
    QStringList lines = reply.split(u'\n');
    // An error reply reports no restore; its code -8020 says that the medium is read to its end.
    // The code is the number in front of the comma of its second line, read with the blanks
    // and tabs in it left out, as the protocol's numbers are read: any other character, a
    // carriage return too, ends the number.
    if (lines.first().trimmed().startsWith(u"ERR")) {
        QString code = lines.size() > 1 ? lines.at(1).section(u',', 0, 0) : QString();
        code.remove(QRegularExpression(QStringLiteral("[ \\t]")));
        const QRegularExpressionMatch number
            = QRegularExpression(QStringLiteral("^[-+]?[0-9]+")).match(code);
        return number.hasMatch() && number.captured().toLongLong() == -8020;
    }
    if (lines.first().trimmed().startsWith(u"OK"))
        lines.removeFirst();
    const auto first = std::find_if(lines.cbegin(), lines.cend(),
                                    [](const QString &line) { return !line.trimmed().isEmpty(); });
    if (first == lines.cend() || !first->contains(u'\t'))
        return false;
    // A name given twice has the value of its last line.
    QString code;
    QString label;
    for (const QString &line : lines) {
        const QString word = line.section(u'\t', 0, 0).trimmed();
        const QString value = line.section(u'\t', 1, 1).trimmed();
        if (word == u"Returncode")
            code = value;
        else if (word == u"Label")
            label = value;
    }
    bool whole = false;
    const int number = code.toInt(&whole);
    return whole && ((number == 0 && !label.isEmpty()) || number == -8020);
}

// The label a reply block names (its last Label line), trimmed and in upper case.
QString BlockLabel(const QString &reply)
{
    QString label;
    for (const QString &line : reply.split(u'\n')) {
        if (line.section(u'\t', 0, 0).trimmed() == u"Label")
            label = line.section(u'\t', 1, 1).trimmed().toUpper();
    }
    return label;
}

// A broken rule names itself before the crash that the fuzzer keeps.
void Require(bool holds, const char *rule)
{
    if (holds)
        return;
    std::fprintf(stderr, "restore driver: %s\n", rule);
    std::abort();
}

// No window: the item list and the progress page are not shown, nothing is canceled.
class NoPages final : public RestoreView
{
public:
    bool CancelRequested() override { return false; }
    void RefreshProgress() override {}
    void ReplaceMedium(const QString &, const QString &, ZEMDeviceTypeConstants, qint32) override {}
    void SkipMedium() override {}
    void SetActItemStatus(qint32, const QString &, const QString &) override {}
};

// The real steps; every restore command first scripts the server with the next block, and
// every step marked restored is held against the block it answered.
class FuzzedSteps final : public RestoreSteps
{
public:
    FuzzedSteps(WizardData &data, zemapi::testing::FakeZemApi &fake, Input &input)
        : m_steps(data, m_pages, [] {})
        , m_fake(fake)
        , m_input(input)
    {}

    qint32 Sent() const { return m_sent; }
    bool ReportedRestore() const { return m_reported; }

    ZEMBackupResultTypeConstants ResultType() override { return m_steps.ResultType(); }
    QString ResultLabel() override { return m_steps.ResultLabel(); }
    QString StepLabel() override { return m_steps.StepLabel(); }
    std::optional<qint32> StepOfLabel(const QString &label) override
    {
        return m_steps.StepOfLabel(label);
    }
    bool Canceled() override { return m_steps.Canceled(); }
    bool CancelRequested() override { return m_steps.CancelRequested(); }
    ZEMRestoreItemTypeConstants PlanType() override { return m_steps.PlanType(); }
    ZEMBackupTypeConstants StepBackupType() override { return m_steps.StepBackupType(); }
    ZEMDeviceTypeConstants MediumDeviceType() override { return m_steps.MediumDeviceType(); }
    ZEMDeviceTypeConstants DeviceInUse() override { return m_steps.DeviceInUse(); }
    qint32 MediumFileNumber() override { return m_steps.MediumFileNumber(); }
    qint32 FileNumberInUse() override { return m_steps.FileNumberInUse(); }
    bool NextStep() override { return m_steps.NextStep(); }
    bool HaveMoreSteps() override { return m_steps.HaveMoreSteps(); }
    bool NextRecordedReplacement() override { return m_steps.NextRecordedReplacement(); }
    void StoreLabelNumber() override { m_steps.StoreLabelNumber(); }
    void RecordNextFile() override { m_steps.RecordNextFile(); }
    void SkipFile() override { m_steps.SkipFile(); }
    void ShowReplaceTape() override { m_steps.ShowReplaceTape(); }
    bool RefreshState() override { return m_steps.RefreshState(); }
    qint32 StateValue() override { return m_steps.StateValue(); }
    bool RefreshRestartInfo() override { return m_steps.RefreshRestartInfo(); }
    void ShowLastError() override { m_steps.ShowLastError(); }
    void SetSkippedError() override { m_steps.SetSkippedError(); }
    void SetStoppedError(const QString &text) override { m_steps.SetStoppedError(text); }
    void SetActItemStatus(qint32 status, const QString &label, const QString &text) override
    {
        if (text == u"Restored" || text == u"Checked") {
            Require(ReportsRestore(m_lastBlock), "a step marked done without a reply that reports it");
            Require(m_input.label == LabelCase::None || m_input.label == LabelCase::Planned,
                    "a step marked done on a medium of another or an unread label");
            Require(m_input.label != LabelCase::Planned || BlockLabel(m_lastBlock) == PlannedLabel,
                    "a step marked done for an answer that names another backup");
            m_reported = true;
        }
        m_steps.SetActItemStatus(status, label, text);
    }
    void RefreshProgress() override { m_steps.RefreshProgress(); }
    void SetCaption() override { m_steps.SetCaption(); }
    bool Restore() override
    {
        Script();
        return m_steps.Restore();
    }
    void RestoreReplace() override
    {
        Script();
        m_steps.RestoreReplace();
    }
    void RestoreIgnore() override
    {
        Script();
        m_steps.RestoreIgnore();
    }
    qint32 PassBound() override { return m_steps.PassBound(); }

private:
    // The next block answers the next restore command; when the blocks run out, a bare OK.
    void Script()
    {
        ++m_sent;
        m_lastBlock = QStringLiteral("OK\n");
        if (!m_input.blocks.empty()) {
            m_lastBlock = m_input.blocks.front();
            m_input.blocks.pop_front();
        }
        m_fake.ClearReplies();
        m_fake.SetReplyFor(u"zem_version", u"OK\nVERSION=7.6.00.12\n");
        switch (m_input.label) {
        case LabelCase::None:
        case LabelCase::Planned:
            m_fake.SetReplyFor(u"backup_label", u"OK\nLabel\t" + PlannedLabel.toStdU16String() + u"\n");
            break;
        case LabelCase::Other:
            m_fake.SetReplyFor(u"backup_label", u"OK\nLabel\tDAT_000000003\n");
            break;
        case LabelCase::Unreadable:
            m_fake.SetReplyFor(u"backup_label", u"ERR\n-24988,ERR_SQL:SQL error\n-903,I/O error\n");
            break;
        }
        m_fake.SetReplyFor(u"backup_restore", m_lastBlock.toStdU16String(), 0, 1);
        m_fake.SetDefaultReply(u"OK\n");
    }

    NoPages m_pages;
    RecoveryRestoreSteps m_steps;
    zemapi::testing::FakeZemApi &m_fake;
    Input &m_input;
    QString m_lastBlock;
    qint32 m_sent = 0;
    bool m_reported = false;
};

// A complete save of the history with the planned label, as the step's entry.
std::shared_ptr<HistoryItem> PlannedEntry()
{
    const QString line = QStringLiteral(
        "7F0000000001    |DAT_000000007|SAVE WARM |2024-01-30 10:00:00|2024-01-30 10:00:00|"
        "2024-01-30 10:00:00|2024-01-30 10:00:00|          |          |NO |DATA            |"
        "20000     |1    |0     |                    |");
    History history;
    history.StartLayout(line);
    auto entry = std::make_shared<HistoryItem>();
    entry->SetLine(line);
    entry->SetLayout(history.Layout());
    return entry;
}

zemapi::testing::FakeZemApi *g_fake = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication application(*argc, *argv);
    static zemapi::testing::FakeZemApi fake;
    fake.SetRecording(false);
    g_fake = &fake;
    ZEMServer::SetDefaultZemApi(&zemapi::testing::FakeZemApi::Table());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Input input = Read(data, size);
    zemapi::testing::FakeZemApi &fake = *g_fake;
    {
        platform::win::ScriptedDialogs dialogs;
        WizardData wizard;
        wizard.RecoveryMode = input.check ? remCheckBackup : remNormal;
        fake.ClearReplies();
        fake.SetReplyFor(u"zem_version", u"OK\nVERSION=7.6.00.12\n");
        fake.SetDefaultReply(u"OK\n");
        const std::shared_ptr<Database> database = wizard.Database();
        database->SetName(QStringLiteral("host:DB1"));
        Require(database->OpenSession(false), "no session");

        const std::shared_ptr<Backup> backup = database->Backup();
        const std::shared_ptr<Medium> medium = backup->Media()->Add(QStringLiteral("DATA"));
        medium->SetLocation(QStringLiteral("/backup/data"));
        medium->SetBackupType(input.type);
        medium->SetDeviceType(input.device);
        const std::shared_ptr<RestoreManager2> planner = backup->RestoreManager();
        planner->Reset();
        planner->PrepareForRestoreMedium(medium);
        medium->SetFileNumber(input.device == zemDTFile ? input.fileNumber : 0);
        qint32 count = 0;
        Require(planner->SetStartToRestore(count), "no plan");
        // The step holds its entry weakly: the run keeps it.
        const std::shared_ptr<HistoryItem> entry
            = input.label == LabelCase::None ? nullptr : PlannedEntry();
        if (entry)
            planner->ActRestoreItem()->SetHistoryItem(entry);

        FuzzedSteps steps(wizard, fake, input);
        const qint32 bound = steps.PassBound();
        // The page sends the first command; the driver reads its answer and goes on.
        wizard.RecoveryCommand = recCmdStart;
        steps.Restore();
        const qint32 page = RestoreDriver(steps, wizard).Run();
        Require(page >= RestoreDriver::ContinuePage && page <= RestoreDriver::CanceledPage,
                "a page the driver does not know");
        Require(steps.Sent() <= bound + 1, "more restore commands than the bound");
        if (page == RestoreDriver::ReadyPage || page == RestoreDriver::ContinuePage)
            Require(steps.ReportedRestore(), "the ready or continue page without a restore");
        // A label that tells against the step stops it before any restore.
        if (input.label == LabelCase::Other || input.label == LabelCase::Unreadable)
            Require(page == RestoreDriver::ErrorPage, "no error page after a refused label");
        fake.ClearReplies();
        fake.SetDefaultReply(u"OK\n");
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return 0;
}
