#include "platform/html/HtmlView.h"

#include <QApplication>
#include <QFile>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace platform::html {
namespace {

const char Page[] = R"(<html><head><style>.zemBtnEmph { font-weight: bold; color: HighlightText; }</style></head>
<body>
  <div id="divFrmWait" style="display: none">Please wait</div>
  <p>Start <a href="" id="AddInstance">Add an instance</a> or <a href="">nothing</a>.</p>
  <button id="btnReadMore" class="zemBtnEmph">Read more</button>
  <table id="tbl"><tr style="background-color: #FB9191"><td tabindex="0" id="ITEM7">seven</td></tr></table>
  <div id="divLong"></div>
</body></html>)";

class HtmlViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QFile file(m_folder.filePath(QStringLiteral("Page.htm")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(Page);
    }
    QString PagePath() const { return m_folder.filePath(QStringLiteral("Page.htm")); }
    void Load(HtmlView &view)
    {
        QSignalSpy complete(&view, &HtmlView::DocumentComplete);
        view.Navigate(PagePath());
        ASSERT_TRUE(complete.wait(5000));
    }

    QTemporaryDir m_folder;
};

TEST_F(HtmlViewTest, RendersTheVisibleTreeWithLinksForClickableElements)
{
    auto document = HtmlDocument::FromString(QString::fromUtf8(Page));
    QPalette palette;
    palette.setColor(QPalette::HighlightedText, QColor(0x12, 0x34, 0x56));
    const RenderedHtml rendered = RenderHtml(*document, palette);
    EXPECT_FALSE(rendered.html.contains(QStringLiteral("Please wait")));
    EXPECT_TRUE(rendered.html.contains(QStringLiteral("color: #123456")));
    EXPECT_TRUE(rendered.html.contains(QStringLiteral("bgcolor=\"#FB9191\"")));
    // Both links, the button and the cell with a tab index are clickable, in document order.
    ASSERT_EQ(rendered.anchors.size(), 4u);
    EXPECT_STREQ(rendered.anchors[0].attribute("id").value(), "AddInstance");
    EXPECT_STREQ(rendered.anchors[2].attribute("id").value(), "btnReadMore");
    EXPECT_STREQ(rendered.anchors[3].attribute("id").value(), "ITEM7");
    EXPECT_TRUE(rendered.html.contains(QStringLiteral("<a href=\"zem:2\" class=\"zemButton zemBtnEmph\">&#160;Read more&#160;</a>")));
}

TEST_F(HtmlViewTest, NavigationReadsTheFileAfreshAndCompletesInOrder)
{
    HtmlView view;
    QStringList events;
    QObject::connect(&view, &HtmlView::BeforeNavigate2, [&](const QString &) { events << "before"; });
    QObject::connect(&view, &HtmlView::NavigateComplete2, [&](const QString &) { events << "navigated"; });
    QObject::connect(&view, &HtmlView::DocumentComplete, [&](const QString &url) {
        events << "complete";
        EXPECT_EQ(url, view.LocationURL());
    });
    Load(view);
    EXPECT_EQ(events, (QStringList{"before", "navigated", "complete"}));
    EXPECT_TRUE(view.toPlainText().contains(QStringLiteral("Add an instance")));

    QFile file(PagePath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<html><body><p id=\"x\">Edited</p></body></html>");
    file.close();
    Load(view);
    EXPECT_EQ(view.Document()->Item(QStringLiteral("x")).InnerText(), QStringLiteral("Edited"));
    EXPECT_TRUE(view.toPlainText().contains(QStringLiteral("Edited")));

    QSignalSpy blank(&view, &HtmlView::DocumentComplete);
    view.Navigate(QString::fromLatin1(HtmlView::BlankUrl));
    ASSERT_TRUE(blank.wait(5000));
    EXPECT_TRUE(view.toPlainText().trimmed().isEmpty());
}

TEST_F(HtmlViewTest, ClicksReportTheElementAndKeysCanBeCancelled)
{
    HtmlView view;
    view.resize(400, 300);
    view.show();
    Load(view);
    QStringList clicked;
    QObject::connect(&view, &HtmlView::DocumentClick,
                     [&] { clicked << view.Document()->ActiveElement().Id(); });
    emit view.anchorClicked(QUrl(QStringLiteral("zem:0")));
    emit view.anchorClicked(QUrl(QStringLiteral("zem:3")));
    emit view.anchorClicked(QUrl(QStringLiteral("zem:99")));
    emit view.anchorClicked(QUrl(QStringLiteral("https://example.invalid/")));
    EXPECT_EQ(clicked, (QStringList{"AddInstance", "ITEM7"}));

    std::vector<qint32> keys;
    QObject::connect(&view, &HtmlView::DocumentKeyDown, [&](qint32 &keyCode, bool &cancel) {
        keys.push_back(keyCode);
        cancel = keyCode == 116;
    });
    QTest::keyClick(&view, Qt::Key_F5);
    QTest::keyClick(&view, Qt::Key_Escape);
    QTest::keyClick(&view, Qt::Key_Shift); // no key code: not reported
    EXPECT_EQ(keys, (std::vector<qint32>{116, 27}));
}

TEST_F(HtmlViewTest, ARenderAfterAChangeKeepsTheScrollPosition)
{
    HtmlView view;
    view.resize(300, 200);
    view.show();
    Load(view);
    QString lines;
    for (int i = 0; i < 200; ++i)
        lines += QStringLiteral("<p>line %1</p>").arg(i);
    view.Document()->Item(QStringLiteral("divLong")).SetInnerHTML(lines);
    view.RenderIfChanged();
    ASSERT_GT(view.verticalScrollBar()->maximum(), 500);
    view.verticalScrollBar()->setValue(400);
    view.Document()->Item(QStringLiteral("AddInstance")).SetInnerText(QStringLiteral("Add one"));
    QTRY_VERIFY_WITH_TIMEOUT(view.toPlainText().contains(QStringLiteral("Add one")), 5000);
    EXPECT_EQ(view.verticalScrollBar()->value(), 400);
}

} // namespace
} // namespace platform::html
