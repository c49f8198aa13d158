#pragma once

// Simulator test helpers of the configuration objects: databases on the instances of the
// simulator, cleaned up before it stops.

#include "objects/session/Database.h"
#include "objects/session/LastError.h"
#include "simulator/testing/SimulatorTest.h"

#include <gtest/gtest.h>

#include <QString>

#include <memory>
#include <string>
#include <vector>

namespace zemobjects::testing {

// Keeps every database it hands out and cleans each one up in TearDown.
class SimDatabasesTest : public zemsim::testing::SimulatorTest
{
protected:
    // A database on the instance, not opened yet.
    std::shared_ptr<Database> NewDatabase(const QString &instance, const QString &userName)
    {
        auto database = std::make_shared<Database>();
        database->SetName(Sim().Address() + u':' + instance);
        database->SetUserName(userName);
        m_databases.push_back(database);
        return database;
    }
    // The database after OpenSession; a failure to open fails the test with the error.
    static std::shared_ptr<Database> Opened(std::shared_ptr<Database> database,
                                            bool refresh = false)
    {
        if (!database->OpenSession(refresh))
            ADD_FAILURE() << database->LastError()->Text().toStdString();
        return database;
    }
    void TearDown() override
    {
        for (const auto &database : m_databases)
            database->CleanUp();
        SimulatorTest::TearDown();
    }

private:
    std::vector<std::shared_ptr<Database>> m_databases;
};

inline std::string Error(const std::shared_ptr<Database> &database)
{
    return database->LastError()->Text().toStdString();
}

} // namespace zemobjects::testing
