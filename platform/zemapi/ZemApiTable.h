#pragma once

#include "platform/zemapi/zemapi.h"

namespace zemapi {

// The zemapi functions as a table, so that a caller can be given a scripted fake in tests
// (platform/zemapi/testing/FakeZemApi.h). Members carry the names and signatures of the C API.
struct ZemApiTable
{
    int32_t (*zapiConnectZEM)(const char16_t *address, const char16_t *instance,
                              const char16_t *instroot, int32_t *handle, char16_t *errbuf);
    int32_t (*zapiConnectZEMUsr)(const char16_t *address, const char16_t *instance,
                                 const char16_t *instroot, const char16_t *logon,
                                 int32_t *handle, char16_t *errbuf);
    int32_t (*zapiBuildZEMURIWinAPI)(const char16_t *server, const char16_t *instance,
                                     int32_t mode, char16_t *buffer, char16_t *errbuf);
    int32_t (*zapiEncryptionMethodSSLAvailable)(char16_t *errbuf);
    int32_t (*zapiPacketstats)(int32_t handle, int32_t *packetSize, int32_t *reserved1,
                               int32_t *reserved2);
    int32_t (*zapiCmdRequest)(int32_t handle, const char16_t *command, int32_t length,
                              char16_t *errbuf);
    int32_t (*zapiReplyAvailable)(int32_t handle, char16_t *errbuf);
    int32_t (*zapiReplyReceive)(int32_t handle, char16_t *buffer, int32_t *length,
                                char16_t *errbuf);
    int32_t (*zapiCmdCancel)(int32_t handle);
    int32_t (*zapiRelease)(int32_t *handle);
    // Optional: a fake may leave it null, and callers then sleep their full interval.
    int32_t (*zapiReplyWaitHandle)(int32_t handle) = nullptr;
    // Optional: without it a stop request drops the reply (zapiCmdCancel).
    int32_t (*zapiCmdCancelKeepReply)(int32_t handle) = nullptr;
};

// The table of the real library functions.
const ZemApiTable &RealZemApi();

} // namespace zemapi
