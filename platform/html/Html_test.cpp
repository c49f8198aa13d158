/*
 * Exercises the HTML document model by building small documents from a string or from a temporary
 * folder and checking what its handles read back after each change. Most document tests parse the
 * same list template, so the ids, the hidden model row and the one-row body section there are
 * figures the expectations count on. Elements are held as handles that keep naming the same node
 * while the tree around them changes, and handles are compared to tell which node a lookup found.
 * The last test checks number and date formatting on its own and then through a cell of a document
 * that was given the locale.
 */
#include "platform/html/Html.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace platform::html {
namespace {

// A list template: a hidden model row in the first body section, a link and a frame.
const char ListTemplate[] = R"(<?xml version="1.0" encoding="utf-8"?>
<html xmlns="http://www.w3.org/1999/xhtml"><head><title>t</title>
<style>.zemTblRow { color: WindowText; }</style></head>
<body>
  <div id="divFrmWait">Please wait&nbsp;...</div>
  <div id="divFrmCnt" style="display: none">
    <a href="" id="lnkMore" class="zemLnkFunction">More</a>
    <input type="hidden" name="guicmd" value=""/>
    <table id="tblItems">
      <thead><tr><th>Name</th><th>Size</th></tr></thead>
      <tbody>
        <tr id="rowModel" class="zemTblRow" style="display: none" expanded="0"><td>-</td><td align="right">0</td></tr>
      </tbody>
    </table>
  </div>
</body></html>)";

// Every figure is set here, so the expected texts do not depend on the regional settings of the
// machine that runs the tests. The separators are the reverse of the English ones, which makes a
// hard-coded point or comma show up.
HtmlLocale FixedLocale()
{
    HtmlLocale locale;
    locale.decimalSymbol = QStringLiteral(",");
    locale.groupingSymbol = QStringLiteral(".");
    locale.decimalPlaces = 2;
    locale.dates = QLocale(QLocale::German, QLocale::Germany);
    return locale;
}

// Covers the two ways a lookup can end: a handle to an element, or a null handle on which calls
// are still allowed. Item matches an id or a name, while GetElementById is used here for ids.
TEST(HtmlDocumentTest, LooksUpByIdOrNameAndAMissingIdGivesNoElement)
{
    auto document = HtmlDocument::FromString(QString::fromUtf8(ListTemplate));
    ASSERT_TRUE(document->LoadError().isEmpty()) << document->LoadError().toStdString();
    EXPECT_EQ(document->Item(QStringLiteral("lnkMore")).TagName(), QStringLiteral("a"));
    EXPECT_EQ(document->GetElementById(QStringLiteral("tblItems")).TagName(), QStringLiteral("table"));
    EXPECT_EQ(document->Item(QStringLiteral("guicmd")).TagName(), QStringLiteral("input")); // by name
    // The template's &nbsp; must come back as the character U+00A0, not as a plain space, so the
    // expected text spells it out.
    EXPECT_EQ(document->Body().Item(QStringLiteral("divFrmWait")).InnerText(),
              QString::fromUtf8("Please wait\u00a0..."));

    HtmlElement missing = document->Item(QStringLiteral("txtNoSuchElement"));
    EXPECT_TRUE(missing.IsNull());
    EXPECT_TRUE(document->GetElementById(QString()).IsNull());
    // Everything on a missing element is a no-op with empty answers.
    const quint64 revision = document->Revision();
    // None of these calls may be guarded by the caller: page code can write to an element its
    // template lacks without checking first.
    missing.SetInnerText(QStringLiteral("x"));
    missing.SetStyleDisplay(QStringLiteral("none"));
    missing.SetAttribute(QStringLiteral("a"), QStringLiteral("b"));
    missing.Click();
    EXPECT_TRUE(missing.InnerText().isEmpty());
    EXPECT_TRUE(missing.Item(QStringLiteral("x")).IsNull());
    EXPECT_TRUE(missing.CloneNode().IsNull());
    EXPECT_TRUE(missing.Rows().empty());
    // An unchanged revision shows that the calls above, Click included, did not count as a change
    // to the document.
    EXPECT_EQ(document->Revision(), revision);
}

// Lookups follow every change of the tree: ids and names set, elements cloned, moved, removed
// and written as mark-up; the first element in document order wins when ids repeat.
TEST(HtmlDocumentTest, LooksUpIdsAsTheTreeChanges)
{
    auto document = HtmlDocument::FromString(QString::fromUtf8(ListTemplate));
    // Both helpers search the live document at each call, so the same key may give another element
    // after a change.
    const auto id = [&document](const char *key) { return document->GetElementById(QString::fromLatin1(key)); };
    const auto item = [&document](const char *key) { return document->Item(QString::fromLatin1(key)); };
    HtmlElement section = item("tblItems").TBodies().at(0);
    const HtmlElement model = item("rowModel");

    // A clone keeps the model's id but is found only once it is in the tree, after the model.
    const HtmlElement clone = model.CloneNode(true);
    // The detached clone carries the same id at this point, yet only elements in the tree take
    // part in the lookup.
    EXPECT_EQ(id("rowModel"), model);
    section.AppendChild(clone);
    EXPECT_EQ(id("rowModel"), model);
    clone.SetId(QStringLiteral("row1"));
    EXPECT_EQ(id("row1"), clone);
    EXPECT_EQ(item("rowModel"), model);
    // Moved before the model, a clone of the same id comes first.
    const HtmlElement early = section.InsertBefore(model.CloneNode(true), model);
    // InsertBefore hands back the inserted element. The section now holds early, model and clone,
    // and the first two share the id rowModel, so early wins by position although it was added
    // last.
    EXPECT_EQ(id("rowModel"), early);
    // Row 0 of the section is early, so deleting it must make the lookup fall back to the model,
    // the next holder of the id.
    EXPECT_TRUE(section.DeleteRow(0));
    EXPECT_EQ(id("rowModel"), model);
    // An id written anew: the old one finds nothing, the new one the element.
    clone.SetAttribute(QStringLiteral("id"), QStringLiteral("row2"));
    // Setting the id through SetAttribute has to keep lookups in step just as SetId does;
    // otherwise the old key would still find the row.
    EXPECT_TRUE(id("row1").IsNull());
    EXPECT_EQ(id("row2"), clone);
    clone.SetAttribute(QStringLiteral("name"), QStringLiteral("second"));
    EXPECT_EQ(item("second"), clone);
    // Removed and put back.
    clone.Remove();
    EXPECT_TRUE(id("row2").IsNull());
    EXPECT_TRUE(item("second").IsNull());
    section.AppendChild(clone);
    EXPECT_EQ(id("row2"), clone);
    // Mark-up replaces the elements it held with its own.
    const HtmlElement wait = item("divFrmWait");
    wait.SetInnerHTML(QStringLiteral("<span id=\"spnA\"><b id=\"bInner\">a</b></span>"));
    EXPECT_EQ(id("bInner").InnerText(), QStringLiteral("a"));
    // The second write drops both the span and the b nested in it, so ids must be forgotten for
    // the whole replaced subtree and not just for its top element.
    wait.SetInnerHTML(QStringLiteral("<span id=\"spnB\">b</span>"));
    EXPECT_TRUE(id("spnA").IsNull());
    EXPECT_TRUE(id("bInner").IsNull());
    EXPECT_EQ(id("spnB").ParentElement(), wait);
    // An element's lookup takes its descendants only.
    EXPECT_EQ(section.Item(QStringLiteral("row2")), clone);
    EXPECT_TRUE(section.Item(QStringLiteral("lnkMore")).IsNull());
    // The row itself has the id row2, but a search that starts at an element leaves that element
    // out.
    EXPECT_TRUE(clone.Item(QStringLiteral("row2")).IsNull());
    EXPECT_TRUE(document->Head().Item(QStringLiteral("row2")).IsNull());
}

TEST(HtmlDocumentTest, FindsTheFirstOfManyElementsOfOneId)
{
    auto document = HtmlDocument::FromString(QString::fromUtf8(ListTemplate));
    HtmlElement section = document->Item(QStringLiteral("tblItems")).TBodies().at(0);
    const HtmlElement model = section.Rows().at(0);
    std::vector<HtmlElement> rows;
    // With the model this makes 21 elements of one id, in document order model, rows[0], rows[1]
    // and so on. Taking the first holder away, by removal or by a new id, must bring up the next
    // in that order.
    for (int n = 0; n < 20; ++n)
        rows.push_back(section.AppendChild(model.CloneNode(true)));
    EXPECT_EQ(document->GetElementById(QStringLiteral("rowModel")), model);
    model.Remove();
    EXPECT_EQ(document->GetElementById(QStringLiteral("rowModel")), rows.front());
    rows.front().SetId(QStringLiteral("rowFirst"));
    // Here rows[0] is still in the tree but has another id, so rows[1] is now the first one left
    // with the model's.
    EXPECT_EQ(document->Item(QStringLiteral("rowModel")), rows[1]);
    EXPECT_EQ(document->Item(QStringLiteral("rowFirst")), rows.front());
}

TEST(HtmlDocumentTest, ClonesTheHiddenModelRowAndAppendsItAsLastRowOfTheSection)
{
    auto document = HtmlDocument::FromString(QString::fromUtf8(ListTemplate));
    HtmlElement table = document->Item(QStringLiteral("tblItems"));
    HtmlElement section = table.TBodies().at(0);
    HtmlElement model = section.Rows().at(0);
    ASSERT_EQ(model.StyleDisplay(), QStringLiteral("none"));

    for (const char *name : {"first", "second"}) {
        HtmlElement row = section.AppendChild(model.CloneNode(true));
        ASSERT_FALSE(row.IsNull());
        // The clone keeps the model's class, attributes and cells; it is not in the body
        // before it is appended.
        EXPECT_EQ(row.ClassName(), QStringLiteral("zemTblRow"));
        EXPECT_EQ(row.GetAttribute(QStringLiteral("expanded")), QStringLiteral("0"));
        // A null id takes the cloned one off, so the row no longer shares the model's key; the
        // null display below likewise lifts the copied "none" and makes the row visible.
        row.SetId(QString());
        row.SetStyleDisplay(QString());
        row.Cell(0).SetInnerText(QString::fromLatin1(name));
        EXPECT_EQ(row.Cells().at(1).GetAttribute(QStringLiteral("align")), QStringLiteral("right"));
    }
    const auto rows = section.Rows();
    // The model row stays in the section and counts: one model and two clones make three.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[2].Cell(0).InnerText(), QStringLiteral("second"));
    EXPECT_EQ(rows[1].NextSibling(), rows[2]);
    EXPECT_TRUE(rows[2].NextSibling().IsNull());
    EXPECT_TRUE(rows[1].StyleDisplay().isEmpty());
    EXPECT_EQ(rows[1].ParentElement(), section);
    EXPECT_EQ(table.Rows().size(), 4u); // the header row too
    // The model row is still found once by its id; the clones lost theirs.
    EXPECT_EQ(document->Item(QStringLiteral("rowModel")), model);

    // A clone that is never appended is not part of the body.
    HtmlElement loose = model.CloneNode(true);
    // The id is set while the clone is detached, and the insertion further down uses this same
    // element.
    loose.SetId(QStringLiteral("loose"));
    EXPECT_TRUE(document->Item(QStringLiteral("loose")).IsNull());

    // Inserted in front of a row, and rows deleted by position.
    HtmlElement front = section.InsertBefore(loose, rows[1]);
    EXPECT_EQ(section.Rows().at(1), front);
    // Positions count from zero within the section. The order is model, front, first, second, so 1
    // removes front and leaves three rows; 7 is then past the end and gives false without removing
    // anything.
    EXPECT_TRUE(section.DeleteRow(1));
    EXPECT_FALSE(section.DeleteRow(7));
    EXPECT_EQ(section.Rows().size(), 3u);
    EXPECT_EQ(section.Rows().at(1).Cell(0).InnerText(), QStringLiteral("first"));
    // An element cannot be moved into itself.
    EXPECT_TRUE(rows[1].Cell(0).AppendChild(rows[1]).IsNull());
}

TEST(HtmlDocumentTest, StylesTextsAndAttributesReadBackAsWritten)
{
    auto document = HtmlDocument::FromString(QString::fromUtf8(ListTemplate));
    HtmlElement content = document->Item(QStringLiteral("divFrmCnt"));
    content.SetStyleDisplay(QString());
    EXPECT_TRUE(content.StyleDisplay().isEmpty());
    content.SetStyleDisplay(QStringLiteral("block"));
    content.SetStyleWidth(QStringLiteral("40%"));
    content.SetStyleBackgroundColor(QStringLiteral("#FB9191"));
    // Clearing the display first removed the template's "none", so the declarations stand in the
    // order in which they were set, joined by "; " with none after the last.
    EXPECT_EQ(content.GetAttribute(QStringLiteral("style")),
              QStringLiteral("display: block; width: 40%; background-color: #FB9191"));
    EXPECT_EQ(content.StyleWidth(), QStringLiteral("40%"));

    HtmlElement link = document->Item(QStringLiteral("lnkMore"));
    link.SetClassName(QStringLiteral("zemBtnEmph"));
    EXPECT_EQ(link.ClassName(), QStringLiteral("zemBtnEmph"));
    // Tests isNull rather than isEmpty because a missing attribute is told apart from one that is
    // present with an empty value.
    EXPECT_TRUE(link.GetAttribute(QStringLiteral("selectedtab")).isNull());
    link.SetAttribute(QStringLiteral("selectedtab"), QString::number(3));
    EXPECT_EQ(link.GetAttribute(QStringLiteral("selectedtab")), QStringLiteral("3"));

    // Text is text; mark-up is parsed, and what is no mark-up stays text.
    content.SetInnerText(QStringLiteral("<b>a & b</b>"));
    EXPECT_EQ(content.InnerText(), QStringLiteral("<b>a & b</b>"));
    EXPECT_TRUE(content.Children().empty());
    content.SetInnerHTML(QStringLiteral("Go to <a href=\"\" class=\"zemLnkFunction\" id=\"guicmd00065\">Volumes</a>)"));
    EXPECT_EQ(content.InnerText(), QStringLiteral("Go to Volumes)"));
    EXPECT_EQ(document->Item(QStringLiteral("guicmd00065")).ParentElement(), content);
    // Child counts elements only: the text "Go to " comes before the link, yet the link is child
    // 0.
    EXPECT_EQ(content.Child(0).InnerText(), QStringLiteral("Volumes"));
    content.SetInnerHTML(QStringLiteral("1 < 2 <b"));
    EXPECT_EQ(content.InnerText(), QStringLiteral("1 < 2 <b"));
}

TEST(HtmlDocumentTest, ClickMakesTheElementActiveAndRunsTheDocumentsClickHandling)
{
    auto document = HtmlDocument::FromString(QString::fromUtf8(ListTemplate));
    QString clicked;
    // The handler gets no argument and asks the document which element was clicked, so Click must
    // set the active element before it runs the handler.
    document->SetClickHandler([&] { clicked = document->ActiveElement().Id(); });
    EXPECT_TRUE(document->ActiveElement().IsNull());
    document->Item(QStringLiteral("lnkMore")).Click();
    EXPECT_EQ(clicked, QStringLiteral("lnkMore"));
    // An active element that leaves the tree is active no more.
    document->Item(QStringLiteral("divFrmCnt")).SetInnerText(QStringLiteral("gone"));
    EXPECT_TRUE(document->ActiveElement().IsNull());
}

TEST(HtmlDocumentTest, AMissingOrMalformedTemplateGivesADocumentThatSaysSo)
{
    QTemporaryDir folder;
    const QString broken = folder.filePath(QStringLiteral("Broken.htm"));
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The div is never closed, so the closing body tag does not match and the text is not
    // well-formed.
    file.write("<html><body><div id=\"a\"></body></html>");
    // Closing writes out the buffered bytes before Load opens the same path.
    file.close();
    for (const QString &path : {broken, folder.filePath(QStringLiteral("Missing.htm"))}) {
        SCOPED_TRACE(path.toStdString());
        auto document = HtmlDocument::Load(path);
        EXPECT_FALSE(document->LoadError().isEmpty());
        EXPECT_EQ(document->Url(), path);
        // The error page shows the path with the platform's separators, while Url keeps it exactly
        // as it was passed in.
        EXPECT_TRUE(document->Body().InnerText().contains(QDir::toNativeSeparators(path)));
        // The div with id "a" was opened before the error, but nothing of the broken page may
        // remain in the document that replaces it.
        EXPECT_TRUE(document->Item(QStringLiteral("a")).IsNull());
    }
}

TEST(HtmlDocumentTest, ReadsLinkedStyleSheetsBesideTheTemplateOnly)
{
    QTemporaryDir folder;
    // Must return void, because ASSERT_TRUE leaves the function with a plain return. The QFile
    // closes at the end of each call, so the text is on disk before Load reads it.
    auto write = [&](const QString &name, const QByteArray &text) {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    };
    write(QStringLiteral("Pages.css"), ".zemBtnEmph { font-weight: bold; }");
    write(QStringLiteral("T.htm"), "<html><head><link rel=\"stylesheet\" href=\"Pages.css\"/>"
                                   "<link rel=\"stylesheet\" href=\"../x.css\"/>"
                                   "<style>td { color: red; }</style></head><body/></html>");
    auto document = HtmlDocument::Load(folder.filePath(QStringLiteral("T.htm")));
    // The sheets are joined in the order of the head, each ended by a line break, and the link
    // that leads out of the folder adds nothing, not even an empty line.
    EXPECT_EQ(document->StyleSheet(),
              QStringLiteral(".zemBtnEmph { font-weight: bold; }\ntd { color: red; }\n"));
}

TEST(HtmlLocaleTest, FormatsNumbersAndDatesWithTheLocaleFigures)
{
    const HtmlLocale locale = FixedLocale();
    struct Case
    {
        double value;
        int places;
        bool grouping;
        const char *text;
    };
    // Places of -1 take the locale's own count, here 2, so 1234567.891 gives ",89"; with 0 places
    // it rounds up to 1.234.568. The value -0.001 rounds to zero at two places and must then lose
    // its minus sign.
    const Case cases[] = {{1234567.891, -1, true, "1.234.567,89"}, {1234567.891, 0, true, "1.234.568"},
                          {-1234.5, 1, true, "-1.234,5"},          {999, 2, true, "999,00"},
                          {1234.5, 2, false, "1234,50"},           {-0.001, 2, true, "0,00"},
                          {0, 0, true, "0"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(locale.Number(c.value, c.places, c.grouping), QString::fromLatin1(c.text));
    }
    const QDateTime moment(QDate(2026, 3, 4), QTime(7, 8, 9));
    EXPECT_EQ(locale.ShortDate(moment.date()), QStringLiteral("04.03.26"));
    EXPECT_EQ(locale.LongTime(moment.time()), QStringLiteral("07:08:09"));
    EXPECT_EQ(locale.GeneralDate(moment), QStringLiteral("04.03.26 07:08:09"));
    // A time of exactly midnight is left out, so such a moment reads as a date alone.
    EXPECT_EQ(locale.GeneralDate(QDateTime(moment.date(), QTime(0, 0))), QStringLiteral("04.03.26"));
    // ValueText neither pads to the locale's two places nor groups digits: 2.5 gives "2,5" and the
    // whole number below stays "1234567".
    EXPECT_EQ(locale.ValueText(QVariant(2.5)), QStringLiteral("2,5"));
    EXPECT_EQ(locale.ValueText(QVariant(qint64(1234567))), QStringLiteral("1234567"));
    EXPECT_EQ(locale.ValueText(QVariant(moment)), QStringLiteral("04.03.26 07:08:09"));

    auto document = HtmlDocument::FromString(QString::fromUtf8(ListTemplate), {}, locale);
    HtmlElement cell = document->Item(QStringLiteral("rowModel")).Cell(1);
    // SetInnerValue takes no locale, so the cell formats the moment with the one its document was
    // created with.
    cell.SetInnerValue(QVariant(moment));
    EXPECT_EQ(cell.InnerText(), QStringLiteral("04.03.26 07:08:09"));
}

} // namespace
} // namespace platform::html
