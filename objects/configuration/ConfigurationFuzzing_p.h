#pragma once

// Fuzz helpers of the configuration objects: the input as reply text, and a database whose
// session runs on a fake server that answers with it.

#include "objects/session/Database.h"
#include "objects/session/ZEMServer.h"
#include "platform/zemapi/testing/FakeZemApi.h"

#include <QCoreApplication>
#include <QEvent>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace zemobjects::fuzzing {

inline std::u16string ReplyText(const uint8_t *data, size_t size)
{
    return QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size))
        .toStdU16String();
}

// An input of a target that runs in several variants (release, success or error reply): its
// first byte picks the variant (its value modulo the count; the seeds use '0', '1', ...), the
// rest is the reply text. One variant per input, not all of them: the fuzzer reaches each by
// changing that byte.
struct VariantInput
{
    size_t variant = 0;
    std::u16string text;
};

inline VariantInput SplitVariant(const uint8_t *data, size_t size, size_t variants)
{
    if (size == 0)
        return {};
    return {size_t(data[0]) % variants, ReplyText(data + 1, size - 1)};
}

// Objects a reply lists (files, shows, media, parameters) that an input goes through: every
// one costs commands, and more of the same reach no further code.
constexpr int ListedObjects = 8;

// The commands that ask for the next part of a paged reply.
inline constexpr const char16_t *NextPartCommands[] = {
    u"backup_ext_ids_listnext", u"backup_history_listnext", u"db_fetch", u"file_getnext",
    u"info_next", u"param_gethistorynext", u"show_next", u"sql_fetch",
};
// Parts of the input a paged read gets before its list ends.
constexpr int FuzzedParts = 3;

// A fake server of the release that gives the replies first (in order, by command prefix), then
// defaultReply to every other command; a session opened on it. Cleans up on destruction.
// A paged read gets defaultReply for its first FuzzedParts parts, then the end of the list: an
// input that always continues would otherwise cost every read the library's whole part limit.
struct FuzzInstance
{
    using Replies = std::vector<std::pair<std::u16string, std::u16string>>;

    FuzzInstance(const std::u16string &release, const Replies &replies,
                 const std::u16string &defaultReply)
    {
        ZEMServer::SetDefaultZemApi(&zemapi::testing::FakeZemApi::Table());
        fake.SetReplyFor(u"zem_version", u"OK\nVERSION=" + release + u"\n");
        for (const auto &[command, reply] : replies)
            fake.SetReplyFor(command, reply);
        for (const char16_t *command : NextPartCommands) {
            fake.SetReplyFor(command, defaultReply, 0, FuzzedParts);
            fake.SetReplyFor(command, u"OK\nEND\n");
        }
        fake.SetDefaultReply(defaultReply);
        database = std::make_shared<Database>();
        database->SetName(QStringLiteral("host:DB1"));
        database->OpenSession(false);
    }
    ~FuzzInstance()
    {
        database->CleanUp();
        ZEMServer::SetDefaultZemApi(nullptr);
        // Timers and objects let go with deleteLater go now, not at a later input: what one
        // input allocates it frees, or every input costs the fuzzer a search for leaks.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    FuzzInstance(const FuzzInstance &) = delete;
    FuzzInstance &operator=(const FuzzInstance &) = delete;

    zemapi::testing::FakeZemApi fake;
    std::shared_ptr<Database> database;
};

} // namespace zemobjects::fuzzing
