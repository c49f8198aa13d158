/*
 * Opens the session in the constructor and releases it in the destructor. Run() is Send(), Wait()
 * and a receive in that order, on one handle. All steps share errbuf, so Message() has to be read
 * before the next call.
 */
#pragma once

// A zemapi session for simulator tests that runs one command at a time and gives the whole
// reply text.

#include "platform/zemapi/zemapi.h"

#include <QDeadlineTimer>
#include <QString>

#include <chrono>
#include <string>
#include <thread>

namespace zemsim::testing {

struct ZemApiClient
{
    // 0 means that there is no session to release.
    int32_t handle = 0;
    // The result of the connect alone, 0 on success. The constructor does not throw, so a test
    // checks this before it sends; later calls leave it unchanged.
    int32_t code = 0;
    char16_t errbuf[ZAPI_ERRBUF_CHARS] = {};

    // An empty logon uses the plain connect.
    ZemApiClient(const QString &address, const QString &instance, const QString &logon = {})
    {
        // Named copies keep the texts alive until the connect call returns.
        const std::u16string a = address.toStdU16String(), i = instance.toStdU16String(),
                             l = logon.toStdU16String();
        code = logon.isEmpty() ? zapiConnectZEM(a.c_str(), i.c_str(), u"", &handle, errbuf)
                               : zapiConnectZEMUsr(a.c_str(), i.c_str(), u"", l.c_str(), &handle,
                                                   errbuf);
    }
    ~ZemApiClient()
    {
        if (handle)
            zapiRelease(&handle);
    }
    // A copy would release the same handle a second time.
    ZemApiClient(const ZemApiClient &) = delete;
    ZemApiClient &operator=(const ZemApiClient &) = delete;

    QString Message() const { return QString::fromUtf16(errbuf); }
    bool Send(const QString &command)
    {
        return zapiCmdRequest(handle, reinterpret_cast<const char16_t *>(command.utf16()),
                              static_cast<int32_t>(command.size()), errbuf)
               == 0;
    }
    // Returns 0 when a reply is ready, ZAPI_NOT_YET when 10 seconds pass without one, or the
    // library's error code.
    int32_t Wait()
    {
        const QDeadlineTimer deadline(10000);
        int32_t result;
        while ((result = zapiReplyAvailable(handle, errbuf)) == ZAPI_NOT_YET
               && !deadline.hasExpired())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return result;
    }
    // The reply, or "<code>: <message>" when the command failed in the library.
    QString Run(const QString &command)
    {
        if (!Send(command))
            return QStringLiteral("send failed: ") + Message();
        const int32_t available = Wait();
        if (available != 0)
            return QString::number(available) + QStringLiteral(": ") + Message();
        // Room for 65536 characters. The length passed in is this room and the one handed back is
        // that of the reply.
        std::u16string buffer(1 << 16, u' ');
        int32_t length = static_cast<int32_t>(buffer.size());
        const int32_t received = zapiReplyReceive(handle, buffer.data(), &length, errbuf);
        if (received != 0)
            return QString::number(received) + QStringLiteral(": ") + Message();
        return QString::fromUtf16(buffer.data(), length);
    }
};

} // namespace zemsim::testing
