#pragma once

// Test fixture of the session, file and show views: a simulator with the test's profile, the
// host connected to its instance DB1 and the view placed in the host's window.

#include "commands/CommandItem.h"
#include "commands/CommandItems.h"
#include "commands/CommandList.h"
#include "platform/controls/ListView.h"
#include "simulator/testing/SimulatorTest.h"
#include "views/diagnosis/DiagnosisTestHost.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <ostream>
#include <utility>

// Readable texts in failure messages.
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QStringList &texts, std::ostream *out)
{
    *out << '{' << texts.join(QStringLiteral(" | ")).toStdString() << '}';
}

namespace zemviews::testing {

// The texts of one column, top row first; column 0 is the row's own text.
inline QStringList ColumnTexts(platform::controls::ListView &list, int column = 0)
{
    QStringList texts;
    for (int row = 1; row <= list.ListItems().Count(); ++row) {
        const auto &item = list.ListItems().Item(row);
        texts << (column == 0 ? item.Text() : item.SubItems(column));
    }
    return texts;
}

// Selects the row and clicks it as the user does.
inline void ClickItem(platform::controls::ListView &list, platform::controls::ListItem &row)
{
    list.SetSelectedItem(&row);
    emit list.ItemClick(&row);
}

template <typename View> class ServerViewTest : public zemsim::testing::SimulatorTest
{
protected:
    explicit ServerViewTest(QByteArray profileXml)
        : m_profileXml(std::move(profileXml))
    {}

    zemsim::testing::ProcessOptions Options() const override
    {
        zemsim::testing::ProcessOptions options;
        options.profileXml = m_profileXml;
        return options;
    }
    void SetUp() override
    {
        SimulatorTest::SetUp();
        ASSERT_TRUE(host.Connect(Sim().Address(), QStringLiteral("DB1")))
            << host.error.toStdString();
        Prepare();
        if (HasFatalFailure())
            return;
        host.Place(view);
    }
    // Between the connection and the view's Init.
    virtual void Prepare() {}
    void TearDown() override
    {
        host.Leave(view);
        view.CleanUp();
        SimulatorTest::TearDown();
    }
    bool Visible(qint32 key) const
    {
        return host.commandList->CommandItems()->Item(key)->Visible();
    }

    DiagnosisTestHost host;
    View view;

private:
    QByteArray m_profileXml;
};

} // namespace zemviews::testing
