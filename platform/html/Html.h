#pragma once

// The document model of the information pages: an XHTML template parsed into a tree that the
// pages read and change synchronously, by element id, as a browser's document object model
// offers it. Promises:
// - a lookup of an id the document lacks gives a null HtmlElement, never an error; every
//   member of a null element does nothing and answers empty texts and null elements;
// - a document always exists after Load: a missing or malformed file gives a document whose
//   body states the error (LoadError says it too);
// - elements are handles into their document and live as long as it does; a clone lives in
//   the document, outside the body, until it is inserted;
// - every change counts a revision and tells the change hook once per render (HtmlView).
// It never reads the network and runs no scripts. GUI thread only (not thread-safe).

#include <pugixml.hpp>

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QVariant>

#include <deque>
#include <functional>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace platform::html {

class HtmlDocument;

// The locale figures by which values written into a document become text.
struct HtmlLocale
{
    QString decimalSymbol = QStringLiteral(".");
    QString groupingSymbol = QStringLiteral(",");
    int decimalPlaces = 2;
    QLocale dates = QLocale::c(); // short date and long time forms

    // The user's locale (the default QLocale).
    static HtmlLocale System();

    // Digits with the given places after the decimal symbol, grouped in threes when asked;
    // places < 0 takes decimalPlaces.
    QString Number(double value, int places = -1, bool grouping = true) const;
    QString ShortDate(const QDate &date) const;
    QString LongTime(const QTime &time) const;
    // The short date, followed by the long time unless the time is midnight.
    QString GeneralDate(const QDateTime &dateTime) const;
    // A value as text: dates in the general date form, whole numbers as digits, other numbers
    // with the decimal symbol and the digits they need, texts unchanged.
    QString ValueText(const QVariant &value) const;
};

// One element of a document, or none (IsNull).
class HtmlElement
{
public:
    HtmlElement() = default;
    HtmlElement(HtmlDocument *document, pugi::xml_node node);

    bool IsNull() const { return !m_node || !m_document; }
    explicit operator bool() const { return !IsNull(); }
    bool operator==(const HtmlElement &other) const { return m_node == other.m_node; }
    pugi::xml_node Node() const { return m_node; }
    HtmlDocument *Document() const { return m_document; }

    // Lower-case tag name ("td").
    QString TagName() const;
    QString Id() const { return GetAttribute(QStringLiteral("id")); }
    void SetId(const QString &id) const { SetAttribute(QStringLiteral("id"), id); }
    QString ClassName() const { return GetAttribute(QStringLiteral("class")); }
    void SetClassName(const QString &className) const { SetAttribute(QStringLiteral("class"), className); }

    // The text of all descendants; writing replaces the content by one text.
    QString InnerText() const;
    void SetInnerText(const QString &text) const;
    // A value written as text through the document's locale.
    void SetInnerValue(const QVariant &value) const;
    // The content as mark-up; writing parses the mark-up (a fragment that is no well-formed
    // mark-up is written as text).
    QString InnerHTML() const;
    void SetInnerHTML(const QString &html) const;

    // Style properties of the element's own style attribute; writing the empty text removes one.
    QString Style(const QString &property) const;
    void SetStyle(const QString &property, const QString &value) const;
    QString StyleDisplay() const { return Style(QStringLiteral("display")); }
    void SetStyleDisplay(const QString &value) const { SetStyle(QStringLiteral("display"), value); }
    QString StyleVisibility() const { return Style(QStringLiteral("visibility")); }
    void SetStyleVisibility(const QString &value) const { SetStyle(QStringLiteral("visibility"), value); }
    QString StyleWidth() const { return Style(QStringLiteral("width")); }
    void SetStyleWidth(const QString &value) const { SetStyle(QStringLiteral("width"), value); }
    QString StyleBackgroundColor() const { return Style(QStringLiteral("background-color")); }
    void SetStyleBackgroundColor(const QString &value) const
    {
        SetStyle(QStringLiteral("background-color"), value);
    }
    // The width attribute ("50%").
    void SetWidth(const QString &value) const { SetAttribute(QStringLiteral("width"), value); }

    // A null text when the attribute is missing.
    QString GetAttribute(const QString &name) const;
    void SetAttribute(const QString &name, const QString &value) const;

    // The descendant with this id (or name); null when there is none.
    HtmlElement Item(const QString &id) const;
    std::vector<HtmlElement> Children() const; // child elements only
    HtmlElement Child(int index) const;        // children.item(index)
    HtmlElement ParentElement() const;
    HtmlElement NextSibling() const; // the next element, null after the last

    // A copy with its attributes and, when deep, its children; not in the body until inserted.
    HtmlElement CloneNode(bool deep = true) const;
    // Moves node (a clone or an element of the same document) into place; returns it, or null
    // when either is null or node would contain itself.
    HtmlElement AppendChild(const HtmlElement &node) const;
    HtmlElement InsertBefore(const HtmlElement &node, const HtmlElement &reference) const;
    // Removes the element from its parent (its handle stays usable until the document ends).
    void Remove() const;

    // Tables: the body sections of a table; the rows of a table (all sections) or of a section;
    // the cells of a row. DeleteRow of a position outside the rows does nothing (false).
    std::vector<HtmlElement> TBodies() const;
    std::vector<HtmlElement> Rows() const;
    bool DeleteRow(int index) const;
    std::vector<HtmlElement> Cells() const;
    HtmlElement Cell(int index) const;

    // As a user's click: the element becomes the active element and the document's click
    // handling runs.
    void Click() const;

private:
    HtmlDocument *m_document = nullptr;
    mutable pugi::xml_node m_node; // a handle: changing the element is not changing the handle
};

class HtmlDocument final
{
public:
    HtmlDocument();
    ~HtmlDocument();
    HtmlDocument(const HtmlDocument &) = delete;
    HtmlDocument &operator=(const HtmlDocument &) = delete;

    // Reads the file afresh. Style sheets linked with <link rel="stylesheet" href> beside
    // the file are read into the document's styles.
    static std::unique_ptr<HtmlDocument> Load(const QString &path,
                                              const HtmlLocale &locale = HtmlLocale::System());
    static std::unique_ptr<HtmlDocument> FromString(const QString &xhtml, const QString &url = {},
                                                    const HtmlLocale &locale = HtmlLocale::System());
    // An empty document (about:blank).
    static std::unique_ptr<HtmlDocument> Blank();

    QString Url() const { return m_url; }
    QString LoadError() const { return m_loadError; }
    const HtmlLocale &Locale() const { return m_locale; }
    void SetLocale(const HtmlLocale &locale) { m_locale = locale; }

    HtmlElement Body();
    HtmlElement Head();
    // all.item(id): the element of the body with this id, else with this name; null if none.
    HtmlElement Item(const QString &id) { return Body().Item(id); }
    HtmlElement GetElementById(const QString &id);
    HtmlElement ActiveElement();
    void SetActiveElement(const HtmlElement &element);

    // The text of the document's style elements and linked style sheets, in order.
    QString StyleSheet() const { return m_styleSheet; }
    // Counts every change.
    quint64 Revision() const { return m_revision; }

    // The hook called at the first change after ClearChangePending.
    void SetChangeHook(std::function<void()> hook) { m_changeHook = std::move(hook); }
    // Whether a change was made since ClearChangePending (a view clears it once it shows it).
    bool ChangePending() const { return m_changePending; }
    void ClearChangePending()
    {
        m_changePending = false;
        m_restructured = false;
        m_changes.clear();
    }
    // The document's click handling, run by Click() and by the view for a user's click.
    void SetClickHandler(std::function<void()> handler) { m_clickHandler = std::move(handler); }
    void RunClick();

    // Internal: called by every change of an element. A change of an element's text or
    // background colour is kept by its element, so that a view can update just that; a row
    // appended to a table is kept until a view takes it, and changes inside such a row need
    // nothing more; any other change asks for a render of the whole document.
    void Touch();
    void TouchText(pugi::xml_node node);
    void TouchBackground(pugi::xml_node node);
    void TouchAttribute(pugi::xml_node node);
    void TouchClass(pugi::xml_node node);
    void TouchAppended(pugi::xml_node row);
    struct Change
    {
        pugi::xml_node node;
        bool text;              // else the background colour
        bool className = false; // neither: the class
    };
    // The kept changes since ClearChangePending; Restructured when a change was of another kind.
    const std::vector<Change> &Changes() const { return m_changes; }
    bool Restructured() const { return m_restructured; }
    // The rows appended since a view took them, in order.
    const std::deque<pugi::xml_node> &AppendedRows() const { return m_appended; }
    void TakeAppendedRows(size_t count);
    void ClearAppendedRows() { TakeAppendedRows(m_appended.size()); }
    // Internal: rows that a view writes later, kept after those appended as if appended.
    void AppendLater(const std::vector<pugi::xml_node> &rows);
    pugi::xml_node Limbo();
    // Internal: the index of elements by id and by name. Elements moved keep their entries (a
    // lookup takes those inside what it searches); new elements and new values are told here.
    void IndexTree(pugi::xml_node root);
    void Reindex(pugi::xml_node node, const char *attribute);
    // The first descendant of root, in document order, whose attribute ("id" or "name") is key.
    pugi::xml_node Find(pugi::xml_node root, const char *attribute, const QString &key);

private:
    void Parse(const QString &xhtml, const QString &folder);
    void Keep(pugi::xml_node node, bool text, bool className = false);
    void Note();
    bool InAppendedRow(pugi::xml_node node) const;

    pugi::xml_document m_xml;
    pugi::xml_node m_active;
    QString m_url;
    QString m_loadError;
    QString m_styleSheet;
    HtmlLocale m_locale;
    quint64 m_revision = 0;
    bool m_changePending = false;
    bool m_restructured = false;
    std::vector<Change> m_changes;
    std::deque<pugi::xml_node> m_appended;
    std::unordered_set<pugi::xml_node_struct *> m_appendedSet;
    // By the hash of the value, taken in at the next lookup, which compares the values of
    // those it finds and drops the entries of values changed since.
    using Index = std::unordered_multimap<size_t, pugi::xml_node_struct *>;
    Index m_ids, m_names;
    std::vector<pugi::xml_node_struct *> m_newIds, m_newNames;
    std::function<void()> m_changeHook;
    std::function<void()> m_clickHandler;
};

} // namespace platform::html
