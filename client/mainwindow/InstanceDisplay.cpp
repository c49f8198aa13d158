/*
 * Turns a registered instance and its live session, if there is one, into the cells and image
 * values of a list row, a tree node and the status bar. DrawRow takes the state value through
 * ImageStateOf and StateText, then packs the fill levels with FillingValue or blanks them with
 * EmptyFilling. Without a session, the settings entry supplies the values. Nothing is kept between
 * calls, so each result reflects the session at that moment.
 */
#include "client/mainwindow/InstanceDisplay.h"

#include "client/mainwindow/WizardStart.h"
#include "objects/backup/AutoLog.h"
#include "objects/configuration/HotStandby.h"
#include "objects/configuration/LogMode.h"
#include "objects/session/Database.h"
#include "objects/session/State.h"
#include "objects/session/Version.h"
#include "settings/Database.h"

namespace zemclient::InstanceDisplay {

namespace {

// This is (7 << 24) | (6 << 16), with major and minor version in the two top bytes, so a plain >=
// compares versions.
constexpr qint32 Version76 = 117833728;

const QString NotConnected = QStringLiteral("Not connected");
const QString FullSuffix = QStringLiteral(" (Full)");

// Pads to three digits, 7 to "007". A longer number is not cut, so values must stay within 0 to
// 999 for the width to hold.
QString Digits(qint32 value)
{
    return QStringLiteral("%1").arg(value, 3, 10, QLatin1Char('0'));
}

// Assigns empty strings instead of leaving the cells unset, because an unset cell keeps its former
// text and old levels would stay visible after an instance goes offline.
void EmptyFilling(Row &row)
{
    for (int column : {ColData, ColLog, ColSessions, ColCacheHitRate, ColAutoLog, ColWarning})
        row.cells[column] = QString();
    row.warningIcon = false;
}

// Only Admin, Standby and Online take the suffix: state 3 when full gives "Admin (Full)", while
// state 2 stays "Offline" whatever full says.
QString StateText(int value, bool full)
{
    const QString suffix = full ? FullSuffix : QString();
    switch (value) {
    case 2:
        return QStringLiteral("Offline");
    case 3:
        return QStringLiteral("Admin") + suffix;
    case 4:
        return QStringLiteral("Standby") + suffix;
    case 5:
        return QStringLiteral("Online") + suffix;
    default:
        return QStringLiteral("Unknown");
    }
}

} // namespace

// Never gives 1, the image for not connected, which callers set themselves.
int ImageStateOf(int stateValue)
{
    switch (stateValue) {
    case 2:
        return 3;
    case 3:
    case 4:
        return 4;
    case 5:
        return 5;
    default:
        return 2;
    }
}

// The percent comes first: 42 with thresholds 0, 80 and 95 gives "042000080095", twelve characters
// with each number at a fixed place.
QString FillingValue(qint32 percent, qint32 cold, qint32 medium, qint32 hot)
{
    return Digits(percent) + Digits(cold) + Digits(medium) + Digits(hot);
}

// A null live is allowed and means the settings entry alone is drawn. ColName stays unset on every
// path.
Row DrawRow(const zemsettings::Database &entry, zemobjects::Database *live)
{
    Row row;
    row.instanceType = live ? int(live->InstanceType()) : entry.InstanceType();
    row.hotStandby = live ? live->HotStandby()->NodeType(0) != 0 : entry.HSSNodeType() != 0;
    // A session that exists but is not connected only gets its state cell and image here; its
    // other cells still come from the session further down.
    if (!live || !live->Connected()) {
        row.imageState = 1;
        row.cells[ColState] = NotConnected;
    } else {
        auto state = live->State();
        row.imageState = ImageStateOf(int(state->Value()));
        row.cells[ColState] = StateText(int(state->Value()), state->IsFull());
    }
    // Must return here, since everything below dereferences live.
    if (!live) {
        EmptyFilling(row);
        row.cells[ColServer] = entry.ServerName();
        row.cells[ColDatabase] = entry.DatabaseName();
        row.cells[ColRunDirectory] = entry.Path();
        row.cells[ColVersion] = entry.Version();
        row.cells[ColBuild] = entry.Build();
        row.cells[ColKernel] = WizardStart::KernelWord(entry.Kernel());
        row.cells[ColOperatingSystem] = entry.OperatingSystem();
        row.cells[ColSystemname] = entry.Systemname();
        return row;
    }

    auto state = live->State();
    const int value = int(state->Value());
    // Fill levels are read only in states 3 to 5, which are Admin, Standby and Online.
    if (value < 3 || value > 5) {
        EmptyFilling(row);
    } else {
        qint32 dataCold = 0, dataMedium = 0, dataHot = 0, logCold = 0, logMedium = 0, logHot = 0;
        qint32 sessionsCold = 0, sessionsMedium = 0, sessionsHot = 0;
        state->GetFillingLevels(dataCold, dataMedium, dataHot, logCold, logMedium, logHot,
                                sessionsCold, sessionsMedium, sessionsHot);
        auto logMode = live->LogMode();
        // Stands before the InfoAvailable check, so a full 7.6 instance still shows which area is
        // full when no other figures are available. Older versions that are full go on to the
        // branches below.
        if (live->Version()->Number() >= Version76 && state->IsFull()) {
            // A full state without DatabaseFull is taken to mean the log. The full area shows 100
            // whatever its percent, and the other area stays blank.
            if (state->DatabaseFull()) {
                row.cells[ColData] = FillingValue(100, dataCold, dataMedium, dataHot);
                row.cells[ColLog] = QString();
                row.cells[ColWarning] = QStringLiteral("Data Area Full");
                row.cells[ColAutoLog] = QString();
            } else {
                row.cells[ColData] = QString();
                row.cells[ColLog] = FillingValue(100, logCold, logMedium, logHot);
                row.cells[ColWarning] = QStringLiteral("Log Area Full");
                row.cells[ColAutoLog] = QStringLiteral("Off");
            }
            row.warningIcon = true;
            row.cells[ColSessions] = QString();
            row.cells[ColCacheHitRate] = QString();
        } else if (!state->InfoAvailable()) {
            EmptyFilling(row);
        } else {
            // The full flag overrides the measured percent, so a full data area reported at 99
            // shows as 100.
            row.cells[ColData] = FillingValue(state->DatabaseFull() ? 100 : state->DataPercent(),
                                              dataCold, dataMedium, dataHot);
            const bool writerOff = logMode->LogWriter() == zemobjects::zemLMLogWriterDeactivated;
            const bool overwrite
                = logMode->OverwriteMode() == zemobjects::zemLMLogOverwriteModeOverwrite;
            // The log cell may hold words instead of the twelve digits, so whoever reads it must
            // accept both. A stopped writer is named before overwrite mode when both apply.
            if (writerOff)
                row.cells[ColLog] = QStringLiteral("Writer is OFF");
            else if (overwrite)
                row.cells[ColLog] = QStringLiteral("Overwrite mode is ON");
            else
                row.cells[ColLog] = FillingValue(state->LogFull() ? 100 : state->LogPercent(),
                                                 logCold, logMedium, logHot);
            row.cells[ColSessions]
                = FillingValue(state->SessionsPercent(), sessionsCold, sessionsMedium, sessionsHot);
            row.cells[ColCacheHitRate]
                = QString::number(state->DataCacheHitRate()) + QStringLiteral(" %");
            switch (live->AutoLog()->State()) {
            case zemobjects::zemAutoLogOn:
                row.cells[ColAutoLog] = QStringLiteral("On");
                break;
            case zemobjects::zemAutoLogOff:
                row.cells[ColAutoLog] = QStringLiteral("Off");
                break;
            case zemobjects::zemAutoLogUnknown:
                row.cells[ColAutoLog] = QString();
                break;
            }
            QString warning;
            // The first match wins, so an instance with bad volumes and bad indexes shows only
            // "Bad Volumes". Lost history counts only while the log is written and not
            // overwritten.
            if (state->DatabaseFull())
                warning = QStringLiteral("Data Area Full");
            else if (state->LogFull())
                warning = QStringLiteral("Log Area Full");
            else if (state->BadDevSpaces() > 0)
                warning = QStringLiteral("Bad Volumes");
            else if (state->BadIndexes() > 0)
                warning = QStringLiteral("Bad Indexes");
            else if (state->HistoryLost().toBool() && !overwrite && !writerOff)
                warning = QStringLiteral("No Backup History Available");
            row.cells[ColWarning] = warning;
            // The icon follows the text, so the two cannot disagree.
            row.warningIcon = !warning.isEmpty();
        }
    }
    row.cells[ColServer] = live->Servername();
    row.cells[ColDatabase] = live->DatabaseName();
    row.cells[ColRunDirectory] = live->RunDirectory();
    row.cells[ColVersion] = live->Version()->Text();
    row.cells[ColBuild] = live->Version()->Build();
    row.cells[ColKernel] = WizardStart::KernelWord(live->Kernel());
    row.cells[ColOperatingSystem] = live->OSString();
    // The system name comes from the settings entry even when there is a session.
    row.cells[ColSystemname] = entry.Systemname();
    return row;
}

// Gives 1 for a session that is not connected, without looking at its state.
Image NodeImage(const zemsettings::Database &entry, zemobjects::Database *live)
{
    Image image;
    image.instanceType = live ? int(live->InstanceType()) : entry.InstanceType();
    image.hotStandby = live ? live->HotStandby()->NodeType(0) != 0 : entry.HSSNodeType() != 0;
    image.imageState = live && live->Connected() ? ImageStateOf(int(live->State()->Value())) : 1;
    return image;
}

// Differs from NodeImage for a session that is not connected: the state value still decides, so an
// unknown state gives 2 here and 1 there.
Image StatusImage(const zemsettings::Database &entry, zemobjects::Database *live)
{
    Image image;
    image.instanceType = live ? int(live->InstanceType()) : entry.InstanceType();
    image.hotStandby = live ? live->HotStandby()->NodeType(0) != 0 : entry.HSSNodeType() != 0;
    image.imageState = live ? ImageStateOf(int(live->State()->Value())) : 1;
    return image;
}

} // namespace zemclient::InstanceDisplay
