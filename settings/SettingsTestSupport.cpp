/*
 * Writes and reads files in a temporary folder of the test and checks the message boxes that a
 * failed load or save leaves behind. LoadText notes in m_boxesSeen how many boxes exist by then,
 * and TakeFailureBox expects exactly one beyond that mark before it moves the mark on. A test
 * therefore has to take the box of one failure before it causes the next.
 */
#include "settings/SettingsTestSupport.h"

#include "settings/modCommon_p.h"

#include <QFile>

namespace zemsettings::testing {

QByteArray ReadBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

void SettingsFileTest::SetUp()
{
    ASSERT_TRUE(m_folder.isValid());
}

QString SettingsFileTest::WriteFile(const QString &name, const QByteArray &bytes) const
{
    const QString path = PathOf(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
    return path;
}

std::unique_ptr<Document> SettingsFileTest::LoadText(const QByteArray &text, const QString &name)
{
    auto document = std::make_unique<Document>();
    document->Clear();
    const bool loaded = document->Load(WriteFile(name, text));
    EXPECT_TRUE(loaded) << (Boxes().empty() ? std::string() : Boxes().back().prompt.toStdString());
    m_boxesSeen = Boxes().size();
    return document;
}

// The returned node points into m_saved, so the next call in the same test invalidates it.
pugi::xml_node SettingsFileTest::SaveAndParse(Document &document, const QString &name)
{
    EXPECT_TRUE(document.Save(PathOf(name)));
    const QByteArray bytes = ReadBytes(PathOf(name));
    EXPECT_TRUE(
        m_saved.load_buffer(bytes.constData(), size_t(bytes.size()), modCommon::ParseOptions));
    return m_saved.document_element();
}

QString SettingsFileTest::TakeFailureBox()
{
    EXPECT_EQ(Boxes().size(), m_boxesSeen + 1);
    // EXPECT_EQ lets the test run on, so back() must not be reached without a new box.
    if (Boxes().size() <= m_boxesSeen)
        return QString();
    const platform::win::MsgBoxCall box = Boxes().back();
    m_boxesSeen = Boxes().size();
    EXPECT_EQ(box.title, QStringLiteral("Zemwork"));
    EXPECT_EQ(box.buttons, platform::win::vbOKOnly | platform::win::vbExclamation);
    EXPECT_TRUE(box.prompt.endsWith(QStringLiteral(" (zemsettings)"))) << box.prompt.toStdString();
    return box.prompt;
}

} // namespace zemsettings::testing
