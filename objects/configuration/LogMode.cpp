#include "objects/configuration/LogMode.h"

#include "objects/configuration/Parameters.h"
#include "objects/session/Database.h"
#include "objects/session/Info.h"
#include "objects/session/Infos.h"
#include "objects/session/Result.h"
#include "objects/session/SessionErrors_p.h"
#include "objects/session/State.h"
#include "objects/session/Version.h"
#include "objects/session/ZEMServer.h"

namespace zemobjects {

namespace {
// The first line of a parameter's value, upper-cased; false when the command failed.
bool ReadParameter(zemobjects::Database &database, const QString &name, QString &value)
{
    Result result;
    if (!database.Command(QStringLiteral("param_getvalue ") + name, &result)) {
        detail::CopySessionError(database);
        return false;
    }
    value = result.GetLine().toUpper();
    return true;
}
} // namespace

bool LogMode::ReadLogModeParameter()
{
    QString value;
    if (!ReadParameter(*m_parent, QStringLiteral("LOG_MODE"), value))
        return false;
    if (value == u"DEMO")
        m_overwriteMode = zemLMLogOverwriteModeOverwrite;
    else if (value == u"SINGLE")
        m_logMode = zemLMLogModeSingle;
    else if (value == u"DUAL")
        m_logMode = zemLMLogModeMirrored;
    return true;
}

bool LogMode::ReadLogMirroredParameter()
{
    QString value;
    if (!ReadParameter(*m_parent, QStringLiteral("LOG_MIRRORED"), value))
        return false;
    m_logMode = value == u"YES" ? zemLMLogModeMirrored : zemLMLogModeSingle;
    return true;
}

void LogMode::ReadInfoSection()
{
    const auto info = m_parent->Infos()->Item(zemInfoLog);
    if (!info->Refresh())
        return;
    m_overwriteMode = zemLMLogOverwriteModeNormal;
    m_logWriter = zemLMLogWriterActivated;
    info->BeginReadLines();
    while (!info->EndOfReadLines()) {
        const QString line = info->ReadLine();
        qint32 position = 1;
        QString value;
        const QString name = ZEMServer::GetProp(line, position, value).toUpper();
        value = value.toUpper();
        if (name == u"LOG MODE") {
            if (value == u"SINGLE /DEMO" || value == u"SINGLE/OFF") {
                m_logMode = zemLMLogModeSingle;
                m_overwriteMode = zemLMLogOverwriteModeOverwrite;
            } else if (value == u"DUAL   /DEMO" || value == u"DUAL/OFF") {
                m_logMode = zemLMLogModeMirrored;
                m_overwriteMode = zemLMLogOverwriteModeOverwrite;
            }
        } else if (name == u"LOG AUTOMATIC OVERWRITE" && value == u"ON") {
            m_overwriteMode = zemLMLogOverwriteModeOverwrite;
        } else if (name == u"LOG WRITING" && value == u"OFF") {
            m_logWriter = zemLMLogWriterDeactivated;
        }
    }
}

void LogMode::ReadRestartVersion()
{
    Result result;
    if (!m_parent->UtilExecute(QStringLiteral("GET RESTART VERSION"), &result))
        return;
    m_overwriteMode = zemLMLogOverwriteModeNormal;
    m_logWriter = zemLMLogWriterDeactivated;
    while (!result.EndOfData()) {
        QString value;
        const QString name = result.GetProp(value);
        value = value.toUpper();
        if ((name == u"LOG DEVSPACE ENABLED" || name == u"LOG VOLUME ENABLED") && value == u"1")
            m_logWriter = zemLMLogWriterActivated;
        else if (name == u"LOG AUTO OVERWRITE" && value == u"1")
            m_overwriteMode = zemLMLogOverwriteModeOverwrite;
    }
}

bool LogMode::Refresh()
{
    m_changedParams = false;
    m_logMode = zemLMLogModeUnknown;
    m_overwriteMode = zemLMLogOverwriteModeUnknown;
    m_logWriter = zemLMLogWriterUnknown;
    zemobjects::Database *database = m_parent;
    if (!database)
        return false;

    const auto parameters = database->Parameters();
    bool openedParams = false;
    bool ok = true;
    if (!parameters->IsOpen()) {
        ok = parameters->OpenParams(zemPGNone);
        openedParams = ok;
    }
    if (ok) {
        QString changed;
        if (ReadParameter(*database, QStringLiteral("__PARAM_CHANGED___"), changed))
            m_changedParams = changed == u"0";
        ok = database->Version()->Number() > zemVersion740310 ? ReadLogMirroredParameter()
                                                              : ReadLogModeParameter();
        const auto state = database->State();
        if (state->Value() == zemDBStateOnline && !state->IsFull())
            ReadInfoSection();
        else if (state->Value() == zemDBStateAdmin)
            ReadRestartVersion();
    }
    // A failed open or parameter read has filled LastError itself; the steps after it may
    // have run further commands, so the session no longer holds that error.
    if (openedParams)
        parameters->CloseParams();
    return ok;
}

} // namespace zemobjects
