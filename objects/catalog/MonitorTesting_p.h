#pragma once

// Test helpers of the monitoring and user objects: a database on the scripted fake server of
// a given release, and the commands it sent since the mark.

#include "objects/session/DatabaseTesting_p.h"
#include "objects/session/LastError.h"
#include "objects/session/State.h"

#include <QString>

#include <string>
#include <utility>
#include <vector>

namespace zemobjects::testing {

using Commands = std::vector<std::u16string>;

inline ScriptedServer::Options
ServerOptions(const std::u16string &release,
              std::vector<std::pair<std::u16string, std::u16string>> rules = {})
{
    ScriptedServer::Options options;
    options.release = release;
    options.rules = std::move(rules);
    return options;
}

// An open database whose last state refresh found the instance online (without the info
// section, so not full); the mark is set behind it.
inline std::shared_ptr<Database> OpenOnline(ScriptedServer &server)
{
    const auto database = server.Open();
    database->State()->Refresh(false);
    server.Mark();
    return database;
}

// The commands since the mark that begin with prefix.
inline Commands SentWith(const ScriptedServer &server, const std::u16string &prefix)
{
    Commands found;
    for (const std::u16string &command : server.Since()) {
        if (command.rfind(prefix, 0) == 0)
            found.push_back(command);
    }
    return found;
}

} // namespace zemobjects::testing
