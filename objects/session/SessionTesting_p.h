#pragma once

// Test helpers of the session tests: an owner for the objects that need a Database, and a
// trace console that records what the session writes.

#include "objects/session/DatabaseLink.h"
#include "objects/session/LastError.h"
#include "objects/session/TraceConsole.h"
#include "objects/session/Version.h"
#include "objects/session/ZEMServer.h"

#include <QStringList>

#include <memory>
#include <stdexcept>

namespace zemobjects::testing {

// A Database stand-in that sends through its own session.
class TestDatabase final : public DatabaseLink
{
public:
    bool Command(const QString &command, Result *result = nullptr) override
    {
        return m_session && m_session->Command(command, result, hssNode);
    }
    std::shared_ptr<zemobjects::LastError> LastError() override { return m_lastError; }
    std::shared_ptr<ZEMServer> GetZEMServer() override { return m_session; }
    std::shared_ptr<zemobjects::Version> Version() override { return version; }
    ZEMDatabaseStateConstants StateValue() override { return state; }
    void SetDatabaseFull() override { ++databaseFullMarks; }
    void SetLogFull() override { ++logFullMarks; }

    void SetSession(std::shared_ptr<ZEMServer> session) { m_session = std::move(session); }

    std::shared_ptr<zemobjects::Version> version;
    ZEMDatabaseStateConstants state = zemDBStateUnknown;
    qint32 hssNode = 0;
    int databaseFullMarks = 0;
    int logFullMarks = 0;

private:
    std::shared_ptr<ZEMServer> m_session = std::make_shared<ZEMServer>();
    std::shared_ptr<zemobjects::LastError> m_lastError = std::make_shared<zemobjects::LastError>();
};

// Records every line per window; SetTitle etc. of an unknown window throw, as the console does.
class RecordingConsole final : public TraceConsole
{
public:
    int OpenConsole() override
    {
        lines.append(QStringList());
        titles.append(QString());
        fileNames.append(QString());
        return int(lines.size());
    }
    void SetTitle(int window, const QString &title) override { titles[Check(window)] = title; }
    void SetFilename(int window, const QString &name) override { fileNames[Check(window)] = name; }
    void AddLine(int window, const QString &text) override { lines[Check(window)].append(text); }
    void AddResult(int window, const QString &text) override
    {
        lines[Check(window)].append(u"RESULT:" + text);
    }

    QList<QStringList> lines;
    QStringList titles;
    QStringList fileNames;

private:
    qsizetype Check(int window) const
    {
        if (window < 1 || window > lines.size())
            throw std::out_of_range("no such console window");
        return window - 1;
    }
};

} // namespace zemobjects::testing
