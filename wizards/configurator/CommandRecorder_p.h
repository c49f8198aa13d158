#pragma once

// For tests: every command text that sessions opened while a recorder lives send, in order,
// through the real library.
//
//     const testing::CommandRecorder recorder;   // before the session opens
//     ... the wizard runs ...
//     EXPECT_EQ(recorder.Sent(u"hss_addstandby"_s), QStringList{...});

#include "objects/session/ZEMServer.h"
#include "platform/zemapi/ZemApiTable.h"

#include <QString>
#include <QStringList>

namespace zemconfigurator::testing {

class CommandRecorder final
{
public:
    CommandRecorder()
    {
        Commands().clear();
        zemobjects::ZEMServer::SetDefaultZemApi(&Api());
    }
    ~CommandRecorder() { zemobjects::ZEMServer::SetDefaultZemApi(nullptr); }
    CommandRecorder(const CommandRecorder &) = delete;
    CommandRecorder &operator=(const CommandRecorder &) = delete;

    // Every command sent so far.
    const QStringList &All() const { return Commands(); }
    // The commands that are the word or begin with it and a blank.
    QStringList Sent(const QString &word) const
    {
        QStringList sent;
        for (const QString &command : Commands()) {
            if (command == word || command.startsWith(word + u' '))
                sent.append(command);
        }
        return sent;
    }
    void Clear() { Commands().clear(); }

private:
    static QStringList &Commands()
    {
        static QStringList sent;
        return sent;
    }
    static int32_t Request(int32_t handle, const char16_t *command, int32_t length,
                           char16_t *errbuf)
    {
        Commands().append(QString::fromUtf16(command, length));
        return zemapi::RealZemApi().zapiCmdRequest(handle, command, length, errbuf);
    }
    static const zemapi::ZemApiTable &Api()
    {
        static const zemapi::ZemApiTable table = [] {
            zemapi::ZemApiTable recording = zemapi::RealZemApi();
            recording.zapiCmdRequest = &Request;
            return recording;
        }();
        return table;
    }
};

} // namespace zemconfigurator::testing
