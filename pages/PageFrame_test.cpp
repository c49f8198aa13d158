/*
 * Exercises ZEMHTMLForm, clsTabStrip and modHTMLPage on small documents parsed from strings,
 * without a Browser or a pane. Doc wraps a fragment into a whole page, a helper is attached to it
 * with Init or handed its elements, and the tests compare display settings, class names, ids and
 * texts read back from the document. The steps of a test build on each other, so their order
 * matters, and the expectations rest on the starting values in Frame and Strip.
 */
#include "pages/ZEMHTMLForm.h"
#include "pages/clsTabStrip.h"
#include "pages/modHTMLPage.h"

#include <gtest/gtest.h>

#include <memory>

namespace zempages {
namespace {

using platform::html::HtmlDocument;

// A parse error is recorded, but the test goes on. The caller owns the document and has to keep it
// while a form or strip works on the raw pointer.
std::unique_ptr<HtmlDocument> Doc(const QString &body)
{
    auto document = HtmlDocument::FromString(QStringLiteral("<html><head/><body>") + body
                                             + QStringLiteral("</body></html>"));
    EXPECT_TRUE(document->LoadError().isEmpty()) << document->LoadError().toStdString();
    return document;
}

// Starts as a page that is still loading: the wait division is visible, while content, footer and
// warning are hidden. The link has a name but no id, so the id that SetCommand gives it can be
// told apart.
const QString Frame = QStringLiteral(
    R"(<div id="divTopWarning" style="display: none"><table>
         <tr><td id="txtTopWarning">old</td></tr>
         <tr id="rowTopWarningInfo" style="display: none"><td id="txtTopWarningInfo"></td></tr></table></div>
       <div id="divFrmWait">wait</div>
       <div id="divFrmCnt" style="display: none"><a href="" name="guicmd">Volumes</a></div>
       <div id="divFrmFtr" style="display: none">footer</div>)");

TEST(ZEMHTMLFormTest, SwitchesWaitContentAndFooterAndTheWarningStrip)
{
    auto document = Doc(Frame);
    ZEMHTMLForm form;
    form.Init(document.get());
    // An empty text means there is no inline setting and the element is visible.
    auto display = [&](const char *id) {
        return document->Item(QString::fromLatin1(id)).StyleDisplay();
    };
    form.ShowContent(false);
    EXPECT_EQ(display("divFrmWait"), QStringLiteral("none"));
    EXPECT_EQ(display("divFrmCnt"), QString());
    EXPECT_EQ(display("divFrmFtr"), QStringLiteral("none")); // keeps its state
    // With true the footer appears along with the content; ShowWait(true) afterwards hides both
    // again.
    form.ShowContent(true);
    EXPECT_EQ(display("divFrmFtr"), QString());
    form.ShowWait(true);
    EXPECT_EQ(display("divFrmWait"), QString());
    EXPECT_EQ(display("divFrmCnt"), QStringLiteral("none"));
    EXPECT_EQ(display("divFrmFtr"), QStringLiteral("none"));

    // Without information the row stays hidden; with it the mark-up shows in its row.
    form.ShowTopWarning(QStringLiteral("Log Area Full"), QString());
    EXPECT_EQ(display("divTopWarning"), QString());
    EXPECT_EQ(document->Item(QStringLiteral("txtTopWarning")).InnerText(), QStringLiteral("Log Area Full"));
    EXPECT_EQ(display("rowTopWarningInfo"), QStringLiteral("none"));
    form.ShowTopWarning(QStringLiteral("Data Area Full"),
                        QStringLiteral("Add a volume (<a href=\"\" id=\"guicmd00065\">Volumes</a>)"));
    EXPECT_EQ(display("rowTopWarningInfo"), QString());
    EXPECT_EQ(document->Item(QStringLiteral("guicmd00065")).InnerText(), QStringLiteral("Volumes"));
    // Only the outer division is hidden. The information row inside keeps the visible setting it
    // got from the second warning.
    form.HideTopWarning();
    EXPECT_EQ(display("divTopWarning"), QStringLiteral("none"));
    EXPECT_EQ(display("rowTopWarningInfo"), QString()); // until the template loads again

    // The number is padded to five digits, so 65 gives guicmd00065. The link is still found as
    // guicmd afterwards, through its name.
    form.SetCommand(QStringLiteral("guicmd"), 65);
    EXPECT_EQ(document->Item(QStringLiteral("guicmd")).Id(), QStringLiteral("guicmd00065"));
}

TEST(ZEMHTMLFormTest, ATemplateWithoutTheDivisionsIsLeftAlone)
{
    auto document = Doc(QStringLiteral("<p id=\"p\">plain</p>"));
    ZEMHTMLForm form;
    form.Init(document.get());
    // The revision serves as a change counter: if it is the same after all the calls, none of them
    // wrote to the document.
    const quint64 revision = document->Revision();
    form.ShowContent(true);
    form.ShowWait(true);
    form.ShowTopWarning(QStringLiteral("x"), QStringLiteral("y"));
    form.HideTopWarning();
    form.SetCommand(QStringLiteral("guicmd"), 1);
    EXPECT_EQ(document->Revision(), revision);
    // Nothing is compared here; the check is that the call returns at all.
    ZEMHTMLForm empty;
    empty.ShowContent(true); // never initialised
}

// A strip "P" of four tabs with tab 3 selected.
const QString Strip = QStringLiteral(
    R"(<table id="tbsTabStripP" tabcount="4" selectedtab="3"><tr>
         <td id="tbsPrevP" class="zemTbsFirstAngOffPrevoff"/>
         <td><a href="" id="tbsTab0P" class="zemTbsLinkOff">0</a></td><td id="tbsTab1AngP" class="zemTbsAngOffOff"/>
         <td><a href="" id="tbsTab1P" class="zemTbsLinkOff">1</a></td><td id="tbsTab2AngP" class="zemTbsAngOffOff"/>
         <td><a href="" id="tbsTab2P" class="zemTbsLinkOff">2</a></td><td id="tbsTab3AngP" class="zemTbsAngOffOn"/>
         <td><a href="" id="tbsTab3P" class="zemTbsLinkOn">3</a></td>
         <td id="tbsNextP" class="zemTbsLastOnNextoff"/></tr></table>
       <div id="tbsContent0P" style="display: none"/><div id="tbsContent3P" style="display: block"/>)");

// Ids end in the strip's name, here P. The class of a join gives the state of the tab on its left
// and then of the one on its right: with tab 3 selected, the join between tabs 2 and 3 is
// AngOffOn.
TEST(clsTabStripTest, SelectsAClickedSelectableTabAndNothingElse)
{
    auto document = Doc(Strip);
    clsTabStrip strip;
    strip.Init(document.get(), QStringLiteral("P"));
    auto classOf = [&](const char *id) { return document->Item(QString::fromLatin1(id)).ClassName(); };
    // HandleOnClick gets only an id, so the clicked element is made the active one first, as a
    // real click on a link would do.
    auto click = [&](const char *id) {
        document->SetActiveElement(document->Item(QString::fromLatin1(id)));
        return strip.HandleOnClick(QString::fromLatin1(id));
    };

    // The selected tab, the strip itself and a join select nothing.
    EXPECT_FALSE(click("tbsTab3P"));
    EXPECT_FALSE(click("tbsTabStripP"));
    EXPECT_FALSE(click("tbsTab1AngP"));
    EXPECT_EQ(strip.SelectedTab(), 3);

    // The answer is false although the selection changes, so the result has to be read from
    // SelectedTab and the classes.
    EXPECT_FALSE(click("tbsTab0P"));
    EXPECT_EQ(strip.SelectedTab(), 0);
    // Going from tab 3 to tab 0 changes both links, both ends and the joins beside the two tabs.
    // The join between tabs 0 and 1 turns to OnOff, the one between 2 and 3 back to OffOff, and
    // the one between 1 and 2 stays as it was.
    EXPECT_EQ(classOf("tbsTab0P"), QStringLiteral("zemTbsLinkOn"));
    EXPECT_EQ(classOf("tbsTab3P"), QStringLiteral("zemTbsLinkOff"));
    EXPECT_EQ(classOf("tbsPrevP"), QStringLiteral("zemTbsFirstAngOnPrevoff"));
    EXPECT_EQ(classOf("tbsTab1AngP"), QStringLiteral("zemTbsAngOnOff"));
    EXPECT_EQ(classOf("tbsTab2AngP"), QStringLiteral("zemTbsAngOffOff"));
    EXPECT_EQ(classOf("tbsTab3AngP"), QStringLiteral("zemTbsAngOffOff"));
    EXPECT_EQ(classOf("tbsNextP"), QStringLiteral("zemTbsLastOffNextoff"));
    // The content divisions swap along with the tabs; the fixture has them for tabs 0 and 3 only.
    EXPECT_EQ(document->Item(QStringLiteral("tbsContent0P")).StyleDisplay(), QStringLiteral("block"));
    EXPECT_EQ(document->Item(QStringLiteral("tbsContent3P")).StyleDisplay(), QStringLiteral("none"));

    // To the last tab; a disabled tab cannot be selected.
    click("tbsTab3P");
    EXPECT_EQ(classOf("tbsNextP"), QStringLiteral("zemTbsLastOnNextoff"));
    EXPECT_EQ(classOf("tbsTab3AngP"), QStringLiteral("zemTbsAngOffOn"));
    // Disabling adds Dsbl to the link's class, and the click that follows leaves tab 3 selected.
    strip.Disable(1);
    EXPECT_EQ(classOf("tbsTab1P"), QStringLiteral("zemTbsLinkOffDsbl"));
    click("tbsTab1P");
    EXPECT_EQ(strip.SelectedTab(), 3);

    // Another strip's name, or no strip at all, selects nothing.
    clsTabStrip other;
    other.Init(document.get(), QStringLiteral("Q"));
    // Tab 0 is not the selected one, so a strip that answered to the wrong name would have
    // something to change.
    document->SetActiveElement(document->Item(QStringLiteral("tbsTab0P")));
    other.HandleOnClick(QStringLiteral("tbsTab0P"));
    EXPECT_EQ(strip.SelectedTab(), 3);
}

TEST(modHTMLPageTest, SetsTextsIdsAndRowsOfPresentElementsOnly)
{
    // The row starts hidden and the cell holds a dash, so each successful call makes a difference
    // that can be seen.
    auto document = Doc(QStringLiteral(
        "<table id=\"t\"><tr id=\"r\" style=\"display: none\"><td id=\"c\">-</td></tr></table>"));
    platform::html::HtmlElement table = document->Item(QStringLiteral("t"));
    modHTMLPage::ShowRow(table, QStringLiteral("r"));
    EXPECT_EQ(document->Item(QStringLiteral("r")).StyleDisplay(), QString());
    modHTMLPage::SetText(table, QStringLiteral("c"), QStringLiteral("text"));
    EXPECT_EQ(document->Item(QStringLiteral("c")).InnerText(), QStringLiteral("text"));
    // The last argument becomes part of the cell's id: with 7 the cell c turns into ITEM7, and the
    // look-ups below use that id.
    modHTMLPage::SetCellByID(document.get(), QStringLiteral("c"), QStringLiteral("DISKD0001"), QStringLiteral("7"));
    EXPECT_EQ(document->Item(QStringLiteral("ITEM7")).InnerText(), QStringLiteral("DISKD0001"));
    modHTMLPage::SetCell(document->Item(QStringLiteral("ITEM7")), QStringLiteral("x"), QString());
    EXPECT_FALSE(document->Item(QStringLiteral("ITEM7")).IsNull()); // no item id: id kept
    // Ids that are not in the table have to be passed over quietly; returning from both calls is
    // the whole check.
    modHTMLPage::SetText(table, QStringLiteral("missing"), QStringLiteral("x"));
    modHTMLPage::ShowRow(table, QStringLiteral("missing"));
}

} // namespace
} // namespace zempages
