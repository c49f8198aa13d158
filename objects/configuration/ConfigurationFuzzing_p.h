#pragma once

// Fuzz helpers of the configuration objects: the input as reply text, and a database whose
// session runs on a fake server that answers with it.

#include "objects/session/Database.h"
#include "objects/session/ZEMServer.h"
#include "platform/zemapi/testing/FakeZemApi.h"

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

// A fake server of the release that gives the replies first (in order, by command prefix), then
// defaultReply to every other command; a session opened on it. Cleans up on destruction.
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
        fake.SetDefaultReply(defaultReply);
        database = std::make_shared<Database>();
        database->SetName(QStringLiteral("host:DB1"));
        database->OpenSession(false);
    }
    ~FuzzInstance()
    {
        database->CleanUp();
        ZEMServer::SetDefaultZemApi(nullptr);
    }
    FuzzInstance(const FuzzInstance &) = delete;
    FuzzInstance &operator=(const FuzzInstance &) = delete;

    zemapi::testing::FakeZemApi fake;
    std::shared_ptr<Database> database;
};

} // namespace zemobjects::fuzzing
