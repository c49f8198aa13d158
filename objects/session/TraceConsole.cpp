/*
 * Gives the session a trace console, either an object registered in this process or a proxy that
 * turns each call into a message to the console program. CreateTraceConsole chooses between them,
 * and callers see just the TraceConsole interface.
 */
#include "objects/session/TraceConsole.h"

#include "platform/com/ObjectFactory.h"

namespace zemobjects {

namespace {

// The console program's object through its late-bound proxy; window numbers are 16-bit.
class DispatchTraceConsole final : public TraceConsole
{
public:
    explicit DispatchTraceConsole(platform::com::DispatchPtr console)
        : m_console(std::move(console))
    {}

    int OpenConsole() override
    {
        // Invoke waits for the reply because the returned number is needed to address the window
        // in later calls.
        return m_console->Invoke(QStringLiteral("OpenConsole")).toInt();
    }
    void SetTitle(int window, const QString &title) override
    {
        Send("SetTitle", window, title);
    }
    void SetFilename(int window, const QString &name) override
    {
        Send("SetFilename", window, name);
    }
    void AddLine(int window, const QString &text) override { Send("AddLine", window, text); }
    void AddResult(int window, const QString &text) override { Send("AddResult", window, text); }
    void SetMyDocumentPath(const QString &path) override
    {
        m_console->PostPut(QStringLiteral("MyDocumentPath"), path);
    }
    void ShowForm() override { m_console->Post(QStringLiteral("ShowForm")); }

private:
    void Send(const char *member, int window, const QString &text)
    {
        // The number is narrowed to 16 bits here, in one place for the four calls that name a
        // window.
        m_console->Post(QLatin1StringView(member), {QVariant::fromValue(qint16(window)), text});
    }

    platform::com::DispatchPtr m_console;
};

} // namespace

std::shared_ptr<TraceConsole> CreateTraceConsole()
{
    // The local object is tried first, so a registered one keeps the console program from being
    // contacted.
    if (auto local = platform::com::CreateObject<TraceConsole>(TraceConsoleProgID))
        return local;
    if (auto console = platform::com::CreateObject(TraceConsoleProgID))
        return std::make_shared<DispatchTraceConsole>(std::move(console));
    return nullptr;
}

} // namespace zemobjects
