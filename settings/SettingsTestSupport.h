#pragma once

// Shared helpers of the settings library tests: a temporary folder with files, the scripted
// dialog service that records the message boxes, and the XML of a saved document.

#include "platform/win/MsgBox.h"
#include "settings/Document.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace zemsettings::testing {

QByteArray ReadBytes(const QString &path);

class SettingsFileTest : public ::testing::Test
{
protected:
    void SetUp() override;

    // Writes a file into the test folder and returns its path.
    QString WriteFile(const QString &name, const QByteArray &bytes) const;
    QString PathOf(const QString &name) const { return m_folder.path() + u'/' + name; }
    // Loads the text into a new cleared document; fails the test when Load fails.
    std::unique_ptr<Document> LoadText(const QByteArray &text, const QString &name = "in.zem");
    // Saves the document into the test folder and parses what it wrote.
    pugi::xml_node SaveAndParse(Document &document, const QString &name = "out.zem");
    // The message boxes shown so far.
    const std::vector<platform::win::MsgBoxCall> &Boxes() const { return m_dialogs.Calls(); }
    // Asserts one more "Zemwork" failure box since the last call and returns its text.
    QString TakeFailureBox();

    QTemporaryDir m_folder;
    platform::win::ScriptedDialogs m_dialogs;
    pugi::xml_document m_saved;
    size_t m_boxesSeen = 0;
};

} // namespace zemsettings::testing
