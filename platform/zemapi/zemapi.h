#pragma once

/*
 * zemapi: client library of the administration server.
 *
 * Contract
 * - Every text argument is UTF-16 (char16_t) and never a null pointer; an unset text is "".
 *   Input texts are NUL-terminated except the command of zapiCmdRequest, which is given with
 *   its length in characters.
 * - errbuf points at ZAPI_ERRBUF_CHARS characters. Each call that takes one writes its message
 *   there, NUL-terminated and cut to fit; a successful call writes an empty message. A null
 *   errbuf is allowed and gets nothing.
 * - Results are the return codes below; a failure never throws, aborts or blocks without a
 *   bound: connect, TLS handshake, logon and send have timeouts (ZEM_TIMEOUT_MS, default
 *   10000 ms; looking up a host name is left to the system resolver), and zapiReplyAvailable
 *   never blocks.
 * - zapiReplyAvailable gives ZAPI_NOT_YET (-4) only for "not yet"; a lost connection is
 *   ZAPI_SESSION_RELEASED (-8) there and in the later calls of that session.
 * - Addresses: "host", "host:port" or "[v6-address]:port" for a plain session; the URI made by
 *   zapiBuildZEMURIWinAPI ("zems://host:port/INSTANCE") for a TLS session. An empty host is the
 *   local host; the default port is 7575 (ZEM_DEFAULT_PORT overrides it). A host named in the
 *   file that ZEM_HOSTS names ("name address port" lines) is reached at that address, and at
 *   that port when the address gives none. A TLS session
 *   verifies the server certificate and its host name against the system trust store, or
 *   against the CA file named by ZEM_CA_FILE.
 * - Thread-safe: sessions are independent; calls on one session are serialised.
 * The wire itself is described in docs/wire.md.
 */

#include <stdint.h>
#ifndef __cplusplus
#include <uchar.h>
#endif

#if defined(__GNUC__)
#define ZAPI_EXPORT __attribute__((visibility("default")))
#else
#define ZAPI_EXPORT
#endif

#define ZAPI_ERRBUF_CHARS 1024
#define ZAPI_DEFAULT_PORT 7575

/* Return codes. */
#define ZAPI_OK 0
#define ZAPI_UNKNOWN_USER (-1)
#define ZAPI_WRONG_USER_PWD (-2)
#define ZAPI_MEMORY_ERROR (-3)
#define ZAPI_COMMUNICATION_ERROR (-4)
#define ZAPI_NOT_YET (-4) /* zapiReplyAvailable only */
#define ZAPI_BUFFER_TOO_SMALL (-5)
#define ZAPI_INVALID_SESSION (-6)
#define ZAPI_NO_MORE_DATA (-7)
#define ZAPI_SESSION_RELEASED (-8)
#define ZAPI_UCS2_CONVERSION_ERROR (-12)
#define ZAPI_COULD_NOT_BUILD_URI (-13)
#define ZAPI_COMMON_ERROR (-100)

#ifdef __cplusplus
extern "C" {
#endif

/* Opens a session without logon (address, instance, installation root). 0: *handle is set. */
ZAPI_EXPORT int32_t zapiConnectZEM(const char16_t *address, const char16_t *instance,
                                   const char16_t *instroot, int32_t *handle, char16_t *errbuf);
/* The same with the logon text "user" or "user,password" (split at the first comma). */
ZAPI_EXPORT int32_t zapiConnectZEMUsr(const char16_t *address, const char16_t *instance,
                                      const char16_t *instroot, const char16_t *logon,
                                      int32_t *handle, char16_t *errbuf);
/* mode 0: returns the length of the TLS URI for server ("host[:port]") and instance (buffer is
 * not touched). mode 1: writes the URI into buffer (that many characters, no NUL) and returns
 * its length. <= 0: a failure code. */
ZAPI_EXPORT int32_t zapiBuildZEMURIWinAPI(const char16_t *server, const char16_t *instance,
                                          int32_t mode, char16_t *buffer, char16_t *errbuf);
/* 1 when TLS sessions can be made, 0 when not, < 0 on failure. */
ZAPI_EXPORT int32_t zapiEncryptionMethodSSLAvailable(char16_t *errbuf);
/* *packetSize: the largest reply in characters; reserved1/2: commands sent and replies
 * received so far. Null outputs are skipped. */
ZAPI_EXPORT int32_t zapiPacketstats(int32_t handle, int32_t *packetSize, int32_t *reserved1,
                                    int32_t *reserved2);
/* Sends one command (length in characters). A reply still outstanding is dropped first. */
ZAPI_EXPORT int32_t zapiCmdRequest(int32_t handle, const char16_t *command, int32_t length,
                                   char16_t *errbuf);
/* 0: the reply is ready; -4: not yet; other: failure. Never blocks. */
ZAPI_EXPORT int32_t zapiReplyAvailable(int32_t handle, char16_t *errbuf);
/* Copies the ready reply into buffer (*length characters on entry; on return the reply's
 * length, no NUL). -5 when it does not fit: *length is then the size needed and the reply
 * stays ready. -7 when no reply is ready. */
ZAPI_EXPORT int32_t zapiReplyReceive(int32_t handle, char16_t *buffer, int32_t *length,
                                     char16_t *errbuf);
/* A descriptor that becomes readable when more of the awaited reply arrives, for a caller that
 * sleeps between zapiReplyAvailable polls; -1 when there is none to wait on (no such session,
 * the session is lost, or data already waits in the TLS layer). Never blocks. */
ZAPI_EXPORT int32_t zapiReplyWaitHandle(int32_t handle);
/* Asks the server to stop the running command; its reply is dropped. */
ZAPI_EXPORT int32_t zapiCmdCancel(int32_t handle);
/* Asks the server to stop the running command and keeps waiting for its reply: the server's
 * answer is the command's own reply when the command had ended before the request reached it,
 * else the reply of a canceled command (-24998 ERR_CANCELED). Nothing is sent when the reply
 * is already there or no command waits. */
ZAPI_EXPORT int32_t zapiCmdCancelKeepReply(int32_t handle);
/* Ends the session and sets *handle to 0. */
ZAPI_EXPORT int32_t zapiRelease(int32_t *handle);

#ifdef __cplusplus
}
#endif
