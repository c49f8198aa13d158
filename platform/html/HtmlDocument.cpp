/*
 * Loads an XHTML page into a pugixml tree and hands out element handles that read and change it in
 * the manner of a browser's document. A handle holds the document and one node; when it changes
 * the tree it reports to the document, which raises a revision, calls a hook and records what must
 * render again: single nodes, appended rows or the whole page. Ids and names are looked up through
 * hash indexes that are brought up to date at the next search. Elements taken out move to a limbo
 * beside the html element, so that node pointers held by handles and indexes stay valid.
 */
#include "platform/html/Html.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <cstring>
#include <sstream>
#include <string_view>

namespace platform::html {

namespace {

// pugixml keeps its text as UTF-8 and gives an empty string, not null, for a missing node or
// attribute, so absent values become empty text here.
QString FromXml(const char *text)
{
    return QString::fromUtf8(text);
}

// Ignores case, so TR and tr are one tag. A null node has another node type and gives false.
bool IsTag(pugi::xml_node node, const char *name)
{
    return node.type() == pugi::node_element && qstricmp(node.name(), name) == 0;
}

// Entities of HTML that XML does not know, as character references.
QString XmlEntities(QString text)
{
    // pugixml leaves an entity it does not know as plain text, so without these an &nbsp; would
    // show as its six characters. Entities outside this table are passed on as they are.
    static const std::pair<const char *, const char *> Entities[] = {
        {"&nbsp;", "&#160;"}, {"&copy;", "&#169;"}, {"&reg;", "&#174;"},
        {"&ndash;", "&#8211;"}, {"&mdash;", "&#8212;"}, {"&hellip;", "&#8230;"}};
    for (const auto &[entity, reference] : Entities)
        text.replace(QLatin1String(entity), QLatin1String(reference));
    return text;
}

// By default pugixml drops text made of blanks only, which would join two words parted by a blank
// between inline elements. Since that text is kept, the walks over children here have to pick out
// the elements themselves.
constexpr unsigned ParseFlags = pugi::parse_default | pugi::parse_ws_pcdata;

// Whether a comes before b in document order (an element before its descendants).
bool Before(pugi::xml_node a, pugi::xml_node b)
{
    // Both paths to the top are collected, then followed downwards from the root until they part.
    // There the two nodes are siblings, and their order decides. For a b inside the first p
    // against the second p, the paths part at the two p elements, and the second follows the
    // first, so the answer is true.
    std::vector<pugi::xml_node> above, below;
    for (pugi::xml_node node = a; node; node = node.parent())
        above.push_back(node);
    for (pugi::xml_node node = b; node; node = node.parent())
        below.push_back(node);
    auto i = above.rbegin(), j = below.rbegin();
    while (i != above.rend() && j != below.rend() && *i == *j) {
        ++i;
        ++j;
    }
    // The path of a ended first: a is b itself or lies above it.
    if (i == above.rend())
        return true;
    if (j == below.rend())
        return false;
    for (pugi::xml_node next = i->next_sibling(); next; next = next.next_sibling()) {
        if (next == *j)
            return true;
    }
    return false;
}

// The search starts at the parent, so a node is not inside itself. Find relies on that to give
// descendants of its root only.
bool Inside(pugi::xml_node node, pugi::xml_node root)
{
    for (node = node.parent(); node; node = node.parent()) {
        if (node == root)
            return true;
    }
    return false;
}

// Parse puts the error message into the empty p, so the path html, body, p must stay as it is.
const char ErrorPage[] = "<html><head><title>Error</title></head><body><p></p></body></html>";

} // namespace

HtmlDocument::HtmlDocument() = default;
HtmlDocument::~HtmlDocument() = default;

// A file that cannot be read still gives a document, one whose body shows the error. The url is
// set before Parse because the messages of Parse name it.
std::unique_ptr<HtmlDocument> HtmlDocument::Load(const QString &path, const HtmlLocale &locale)
{
    auto document = std::make_unique<HtmlDocument>();
    document->m_url = path;
    document->m_locale = locale;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        document->m_loadError = QStringLiteral("The page %1 cannot be read: %2.")
                                    .arg(QDir::toNativeSeparators(path), file.errorString());
        // With m_loadError already set, Parse skips the text and only builds the error page.
        document->Parse(QString(), QString());
        return document;
    }
    document->Parse(QString::fromUtf8(file.readAll()), QFileInfo(path).absolutePath());
    return document;
}

std::unique_ptr<HtmlDocument> HtmlDocument::FromString(const QString &xhtml, const QString &url,
                                                       const HtmlLocale &locale)
{
    auto document = std::make_unique<HtmlDocument>();
    document->m_url = url;
    document->m_locale = locale;
    // Without a url there is no folder, and Parse then leaves linked style sheets out.
    document->Parse(xhtml, url.isEmpty() ? QString() : QFileInfo(url).absolutePath());
    return document;
}

std::unique_ptr<HtmlDocument> HtmlDocument::Blank()
{
    return FromString(QStringLiteral("<html><head/><body/></html>"), QStringLiteral("about:blank"));
}

// Builds the tree, the index and the style sheet, in that order. An earlier load error or one
// found here replaces the whole tree by the error page and ends the method before indexing, and
// m_loadError stays set.
void HtmlDocument::Parse(const QString &xhtml, const QString &folder)
{
    if (m_loadError.isEmpty()) {
        const QByteArray utf8 = XmlEntities(xhtml).toUtf8();
        const pugi::xml_parse_result parsed
            = m_xml.load_buffer(utf8.constData(), size_t(utf8.size()), ParseFlags);
        if (!parsed) {
            // The offset counts bytes of the UTF-8 text after the entities were replaced, not
            // characters of the file.
            m_loadError = QStringLiteral("The page %1 is not well-formed: %2 at offset %3.")
                              .arg(QDir::toNativeSeparators(m_url), FromXml(parsed.description()))
                              .arg(qlonglong(parsed.offset));
        } else if (!m_xml.child("html").child("body")) {
            // child() compares names exactly, so html and body have to be written in lower case,
            // unlike the tags told by IsTag.
            m_loadError = QStringLiteral("The page %1 has no body.").arg(QDir::toNativeSeparators(m_url));
        }
    }
    if (!m_loadError.isEmpty()) {
        m_xml.load_string(ErrorPage);
        m_xml.child("html").child("body").child("p").text().set(m_loadError.toUtf8().constData());
        return;
    }
    IndexTree(m_xml);
    // Sheets are joined in the order of the head, so that a later rule still comes after an
    // earlier one. The line break keeps the last rule of one sheet apart from the first of the
    // next.
    for (pugi::xml_node node : m_xml.child("html").child("head").children()) {
        if (IsTag(node, "style")) {
            m_styleSheet += FromXml(node.child_value()) + u'\n';
        } else if (IsTag(node, "link")
                   && qstricmp(node.attribute("rel").value(), "stylesheet") == 0 && !folder.isEmpty()) {
            // Only a plain file name beside the template: no other folder, no address.
            const QString name = FromXml(node.attribute("href").value());
            if (name.isEmpty() || name.contains(u'/') || name.contains(u'\\') || name.contains(u':'))
                continue;
            QFile sheet(QDir(folder).filePath(name));
            // A sheet that cannot be opened is left out without an error; the page shows without
            // it.
            if (sheet.open(QIODevice::ReadOnly))
                m_styleSheet += QString::fromUtf8(sheet.readAll()) + u'\n';
        }
    }
}

HtmlElement HtmlDocument::Body()
{
    return HtmlElement(this, m_xml.child("html").child("body"));
}

HtmlElement HtmlDocument::Head()
{
    return HtmlElement(this, m_xml.child("html").child("head"));
}

HtmlElement HtmlDocument::GetElementById(const QString &id)
{
    // A missing attribute reads as empty text, so an empty id names no element.
    if (id.isEmpty())
        return {};
    // The search is rooted at html, which leaves out the elements in the limbo, as they hang
    // beside it.
    return HtmlElement(this, Find(m_xml.child("html"), "id", id));
}

HtmlElement HtmlDocument::ActiveElement()
{
    // An element taken out of the tree is no longer active.
    for (pugi::xml_node node = m_active; node; node = node.parent()) {
        if (node == m_xml.child("html"))
            return HtmlElement(this, m_active);
    }
    // m_active itself is kept, so an element put back into the page becomes the active one again.
    return {};
}

void HtmlDocument::SetActiveElement(const HtmlElement &element)
{
    m_active = element.Node();
}

void HtmlDocument::RunClick()
{
    if (m_clickHandler)
        m_clickHandler();
}

// Marks the whole document for rendering. The single changes kept so far are dropped, since that
// render covers them.
void HtmlDocument::Touch()
{
    m_restructured = true;
    m_changes.clear();
    ClearAppendedRows(); // the whole document renders them too
    Note();
}

// The hook runs for the change that sets m_changePending. While the flag stays set, further
// changes only raise the revision, so a burst of changes calls it once.
void HtmlDocument::Note()
{
    ++m_revision;
    if (!m_changePending) {
        m_changePending = true;
        if (m_changeHook)
            m_changeHook();
    }
}

// Looks at the nearest row above the node, or the node itself. A node in a table nested in an
// appended row meets the nested row first, which is not in the set, and so counts as outside.
bool HtmlDocument::InAppendedRow(pugi::xml_node node) const
{
    if (m_appendedSet.empty())
        return false;
    for (; node; node = node.parent()) {
        if (qstricmp(node.name(), "tr") == 0)
            return m_appendedSet.count(node.internal_object()) > 0;
        if (qstricmp(node.name(), "table") == 0 || qstricmp(node.name(), "body") == 0)
            return false;
    }
    return false;
}

// A change inside a row still waiting to be added is covered when that row renders; elsewhere an
// attribute may alter the layout, so the whole document is marked.
void HtmlDocument::TouchAttribute(pugi::xml_node node)
{
    if (InAppendedRow(node))
        Note();
    else
        Touch();
}

void HtmlDocument::TouchAppended(pugi::xml_node row)
{
    // Once the whole document is to render, keeping single rows would have them shown twice.
    if (m_restructured) {
        Touch();
        return;
    }
    // The set makes the row tests quick and the list keeps the order; both must hold the same
    // rows. A row appended again is not listed twice.
    if (m_appendedSet.insert(row.internal_object()).second)
        m_appended.push_back(row);
    Note();
}

// Drops the first rows of the queue, at most as many as there are. With five waiting and a count
// of 2, the last three stay in their order.
void HtmlDocument::TakeAppendedRows(size_t count)
{
    count = std::min(count, m_appended.size());
    for (size_t i = 0; i < count; ++i)
        m_appendedSet.erase(m_appended[i].internal_object());
    m_appended.erase(m_appended.begin(), m_appended.begin() + std::ptrdiff_t(count));
}

// Queues rows that are in the tree already. Nothing in the page changed, so neither the revision
// nor the hook is touched.
void HtmlDocument::AppendLater(const std::vector<pugi::xml_node> &rows)
{
    for (const pugi::xml_node row : rows) {
        if (m_appendedSet.insert(row.internal_object()).second)
            m_appended.push_back(row);
    }
}

namespace {
// Beyond this many kept changes a render of the whole document is as quick.
constexpr size_t KeptChanges = 20000;
} // namespace

void HtmlDocument::TouchText(pugi::xml_node node)
{
    Keep(node, true);
}

void HtmlDocument::TouchBackground(pugi::xml_node node)
{
    Keep(node, false);
}

void HtmlDocument::TouchClass(pugi::xml_node node)
{
    Keep(node, false, true);
}

// Records a change of one node, with flags that tell text and class changes from a background
// change. It falls back to a wider record when the node lies in an appended row, when the document
// renders whole anyway, or when the list is full. Several changes of one node are listed several
// times.
void HtmlDocument::Keep(pugi::xml_node node, bool text, bool className)
{
    if (InAppendedRow(node)) {
        Note(); // the row renders whole
        return;
    }
    if (m_restructured || m_changes.size() >= KeptChanges) {
        Touch(); // the whole document renders
        return;
    }
    m_changes.push_back({node, text, className});
    Note();
}

// Offers the ids and names of root and of what lies below it to the index. The walk goes down to
// first children and climbs to the next sibling without recursion, so a deep tree takes no call
// stack.
void HtmlDocument::IndexTree(pugi::xml_node root)
{
    const auto add = [this](pugi::xml_node node) {
        if (node.type() != pugi::node_element)
            return;
        Reindex(node, "id");
        Reindex(node, "name");
    };
    add(root);
    for (pugi::xml_node node = root.first_child(); node && node != root;) {
        add(node);
        if (node.first_child()) {
            node = node.first_child();
            continue;
        }
        // The climb stops at root, so the siblings of a newly added subtree are not walked too.
        while (node != root && !node.next_sibling())
            node = node.parent();
        if (node != root)
            node = node.next_sibling();
    }
}

// Only queues the node; Find hashes it at the next search, so building many elements costs little
// until one is looked for. It reads the present value and so must run after the attribute is set.
// An entry under the old value stays until Find meets it.
void HtmlDocument::Reindex(pugi::xml_node node, const char *attribute)
{
    if (*node.attribute(attribute).value())
        (std::strcmp(attribute, "id") == 0 ? m_newIds : m_newNames).push_back(node.internal_object());
}

namespace {
// Hashes the bytes of the text, not the pointer. Equal hashes do not prove equal values, so Find
// compares the values as well.
size_t ValueHash(const char *value)
{
    return std::hash<std::string_view>()(value);
}
} // namespace

// Gives the first descendant of root, in document order, whose id or name is key. It first files
// the queued nodes, then cleans the entries of this hash, then chooses. An element renamed from a
// to b keeps its entry under a until a is searched for, when its value no longer fits and the
// entry goes.
pugi::xml_node HtmlDocument::Find(pugi::xml_node root, const char *attribute, const QString &key)
{
    const bool ids = std::strcmp(attribute, "id") == 0;
    Index &index = ids ? m_ids : m_names;
    std::vector<pugi::xml_node_struct *> &added = ids ? m_newIds : m_newNames;
    for (pugi::xml_node_struct *node : added) {
        if (const char *value = pugi::xml_node(node).attribute(attribute).value(); *value)
            index.emplace(ValueHash(value), node);
    }
    added.clear();
    const QByteArray value = key.toUtf8();
    const size_t hash = ValueHash(value.constData());
    auto [from, to] = index.equal_range(hash);
    // Entries of a value changed since, or told twice, go; entries of another value of the same
    // hash stay.
    std::unordered_set<pugi::xml_node_struct *> found;
    for (auto entry = from; entry != to;) {
        const char *now = pugi::xml_node(entry->second).attribute(attribute).value();
        if (ValueHash(now) != hash || (value == now && !found.insert(entry->second).second)) {
            entry = index.erase(entry);
            continue;
        }
        ++entry;
    }
    // Elements may carry the value and still lie outside root, in the limbo for instance; those
    // are sorted out below.
    if (!root || found.empty())
        return {};
    // Many elements of one value (clones that kept it) are searched for in document order.
    constexpr size_t Few = 8;
    // Comparing two elements climbs both to the top of the tree, which is dear for many of them.
    // One walk that stops at the first match then does the work.
    if (found.size() > Few) {
        return root.find_node([attribute, &value](pugi::xml_node node) {
            return node.type() == pugi::node_element && value == node.attribute(attribute).value();
        });
    }
    // Keeps the earliest element met so far, since the set has no order of its own.
    pugi::xml_node first;
    for (pugi::xml_node_struct *entry : found) {
        const pugi::xml_node node(entry);
        if (Inside(node, root) && (!first || Before(node, first)))
            first = node;
    }
    return first;
}

// Made at first use, as a sibling of html in the same document, because pugixml moves nodes only
// within one document.
pugi::xml_node HtmlDocument::Limbo()
{
    pugi::xml_node limbo = m_xml.child("zem-limbo");
    return limbo ? limbo : m_xml.append_child("zem-limbo");
}

// ---------------------------------------------------------------------------------------------

HtmlElement::HtmlElement(HtmlDocument *document, pugi::xml_node node)
    : m_document(node ? document : nullptr)
    , m_node(node.type() == pugi::node_element ? node : pugi::xml_node())
{}

// Lower case whatever the page wrote, and empty for a null element.
QString HtmlElement::TagName() const
{
    return FromXml(m_node.name()).toLower();
}

namespace {
// Joins the text of all levels, with a line break for each br. A bold a, a br and a b give "a", a
// line break and "b". Comments are passed over.
void AppendText(pugi::xml_node node, QString &text)
{
    for (pugi::xml_node child : node.children()) {
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata)
            text += FromXml(child.value());
        else if (IsTag(child, "br"))
            text += u'\n';
        else if (child.type() == pugi::node_element)
            AppendText(child, text);
    }
}

// Removed nodes go to the limbo, so that handles the pages still hold stay valid.
void RemoveChildren(HtmlDocument *document, pugi::xml_node node)
{
    // Does not report the change: the caller does that once the new content is in place.
    pugi::xml_node limbo = document->Limbo();
    // Each move makes the next child the first one, so the loop ends when none is left.
    while (node.first_child())
        limbo.append_move(node.first_child());
}
} // namespace

QString HtmlElement::InnerText() const
{
    QString text;
    AppendText(m_node, text);
    return text;
}

// The text is stored as it is, not as markup; signs such as < are escaped when the page is written
// out.
void HtmlElement::SetInnerText(const QString &text) const
{
    if (IsNull())
        return;
    RemoveChildren(m_document, m_node);
    m_node.append_child(pugi::node_pcdata).set_value(text.toUtf8().constData());
    m_document->TouchText(m_node);
}

void HtmlElement::SetInnerValue(const QVariant &value) const
{
    if (!IsNull())
        SetInnerText(m_document->Locale().ValueText(value));
}

QString HtmlElement::InnerHTML() const
{
    std::ostringstream out;
    // The raw format adds no indents or line breaks, which would come back as text if the result
    // were set again.
    for (pugi::xml_node child : m_node.children())
        child.print(out, "", pugi::format_raw);
    return QString::fromStdString(out.str());
}

void HtmlElement::SetInnerHTML(const QString &html) const
{
    if (IsNull())
        return;
    pugi::xml_document fragment;
    // A fragment may have several elements or bare text at its top, so it is wrapped in one
    // element to make it a document.
    const QByteArray utf8 = (u"<x>" + XmlEntities(html) + u"</x>").toUtf8();
    if (!fragment.load_buffer(utf8.constData(), size_t(utf8.size()), ParseFlags)) {
        // Markup that is not well-formed is shown as plain text rather than lost.
        SetInnerText(html);
        return;
    }
    RemoveChildren(m_document, m_node);
    // The fragment is a document of its own and ends with this method, so its nodes are copied,
    // not moved, and the copies indexed.
    for (pugi::xml_node child : fragment.child("x").children())
        m_document->IndexTree(m_node.append_copy(child));
    m_document->Touch();
}

namespace {
// The declarations of a style attribute, in order.
std::vector<std::pair<QString, QString>> Declarations(const QString &style)
{
    // Splits at semicolons and then at the first colon, so a value may hold colons itself. "Color:
    // Red; ;width:5px" gives color with Red and width with 5px; a part without a name is dropped.
    std::vector<std::pair<QString, QString>> result;
    for (const QString &part : style.split(u';', Qt::SkipEmptyParts)) {
        const qsizetype colon = part.indexOf(u':');
        if (colon <= 0)
            continue;
        result.emplace_back(part.left(colon).trimmed().toLower(), part.mid(colon + 1).trimmed());
    }
    return result;
}
} // namespace

// Names were put in lower case, so property must be too. When a name is declared twice, the first
// value is given.
QString HtmlElement::Style(const QString &property) const
{
    for (const auto &[name, value] : Declarations(GetAttribute(QStringLiteral("style")))) {
        if (name == property)
            return value;
    }
    return {};
}

void HtmlElement::SetStyle(const QString &property, const QString &value) const
{
    if (IsNull())
        return;
    auto declarations = Declarations(GetAttribute(QStringLiteral("style")));
    // Every earlier declaration of the property goes and the new one is put last; an empty value
    // just removes it. Setting color to blue in "color: red; width: 5px" gives "width: 5px; color:
    // blue".
    std::erase_if(declarations, [&property](const auto &d) { return d.first == property; });
    if (!value.isEmpty())
        declarations.emplace_back(property, value);
    QStringList parts;
    for (const auto &[name, text] : declarations)
        parts << name + u": " + text;
    if (property != u"background-color") {
        SetAttribute(QStringLiteral("style"), parts.join(QStringLiteral("; ")));
        return;
    }
    // A background does not move anything in the layout, so it is written directly and recorded
    // for this node alone. Through SetAttribute it would mark the whole document.
    pugi::xml_attribute attribute = m_node.attribute("style");
    if (!attribute)
        attribute = m_node.append_attribute("style");
    attribute.set_value(parts.join(QStringLiteral("; ")).toUtf8().constData());
    m_document->TouchBackground(m_node);
}

QString HtmlElement::GetAttribute(const QString &name) const
{
    const pugi::xml_attribute attribute = m_node.attribute(name.toUtf8().constData());
    // A missing attribute gives a null string, and one that is present but empty a string that is
    // empty and not null.
    return attribute ? FromXml(attribute.value()) : QString();
}

void HtmlElement::SetAttribute(const QString &name, const QString &value) const
{
    if (IsNull() || name.isEmpty())
        return;
    const QByteArray key = name.toUtf8();
    pugi::xml_attribute attribute = m_node.attribute(key.constData());
    if (!attribute)
        attribute = m_node.append_attribute(key.constData());
    const QByteArray text = value.toUtf8();
    // Setting the value an attribute already has must not cause a render.
    if (std::strcmp(attribute.value(), text.constData()) == 0)
        return; // as it was
    attribute.set_value(text.constData());
    // The index takes its values from the node, so this follows set_value.
    if (key == "id" || key == "name")
        m_document->Reindex(m_node, key.constData());
    if (key == "class")
        m_document->TouchClass(m_node);
    else
        m_document->TouchAttribute(m_node);
}

// Looks below this element, by id first and by name only if no id fits.
HtmlElement HtmlElement::Item(const QString &id) const
{
    if (IsNull() || id.isEmpty())
        return {};
    pugi::xml_node found = m_document->Find(m_node, "id", id);
    if (!found)
        found = m_document->Find(m_node, "name", id);
    return HtmlElement(m_document, found);
}

std::vector<HtmlElement> HtmlElement::Children() const
{
    std::vector<HtmlElement> children;
    for (pugi::xml_node child : m_node.children()) {
        if (child.type() == pugi::node_element)
            children.emplace_back(m_document, child);
    }
    return children;
}

// Counts elements only, from 0. An index past the end or below 0 gives a null element.
HtmlElement HtmlElement::Child(int index) const
{
    for (pugi::xml_node child : m_node.children()) {
        if (child.type() != pugi::node_element)
            continue;
        if (index-- == 0)
            return HtmlElement(m_document, child);
    }
    return {};
}

HtmlElement HtmlElement::ParentElement() const
{
    // Above html is the document node, which is not an element; the constructor drops it and the
    // result has no node.
    return HtmlElement(m_document, m_node.parent());
}

HtmlElement HtmlElement::NextSibling() const
{
    pugi::xml_node next = m_node.next_sibling();
    while (next && next.type() != pugi::node_element)
        next = next.next_sibling();
    return HtmlElement(m_document, next);
}

// The copy is made in the limbo, where it does not show, so no change is reported until it is
// placed. It keeps the id and name of its source, so that Find may meet several elements of one
// value.
HtmlElement HtmlElement::CloneNode(bool deep) const
{
    if (IsNull())
        return {};
    pugi::xml_node copy = m_document->Limbo().append_child(m_node.name());
    for (pugi::xml_attribute attribute : m_node.attributes())
        copy.append_copy(attribute);
    if (deep) {
        for (pugi::xml_node child : m_node.children())
            copy.append_copy(child);
    }
    m_document->IndexTree(copy);
    return HtmlElement(m_document, copy);
}

namespace {
// Unlike Inside, counts the node itself, so an element cannot be moved into itself either.
bool Contains(pugi::xml_node outer, pugi::xml_node inner)
{
    for (; inner; inner = inner.parent()) {
        if (inner == outer)
            return true;
    }
    return false;
}
} // namespace

HtmlElement HtmlElement::AppendChild(const HtmlElement &node) const
{
    // An element of another document, or one that holds this element, cannot be moved here; the
    // tree then stays as it was.
    if (IsNull() || node.IsNull() || node.m_document != m_document || Contains(node.m_node, m_node))
        return {};
    const HtmlElement moved(m_document, m_node.append_move(node.m_node));
    // A row at the end of a table can be shown without showing the rest again.
    if (IsTag(moved.m_node, "tr")
        && (IsTag(m_node, "table") || IsTag(m_node, "tbody") || IsTag(m_node, "thead")))
        m_document->TouchAppended(moved.m_node);
    else
        m_document->Touch();
    return moved;
}

HtmlElement HtmlElement::InsertBefore(const HtmlElement &node, const HtmlElement &reference) const
{
    // Without a reference among the children of this element the node goes to the end, where a
    // table row can still take the cheaper way of AppendChild.
    if (reference.IsNull() || reference.m_node.parent() != m_node)
        return AppendChild(node);
    if (IsNull() || node.IsNull() || node.m_document != m_document || Contains(node.m_node, m_node))
        return {};
    const HtmlElement moved(m_document, m_node.insert_move_before(node.m_node, reference.m_node));
    m_document->Touch();
    return moved;
}

void HtmlElement::Remove() const
{
    if (IsNull() || !m_node.parent())
        return;
    // The handle stays usable after this, and the element can be put back with AppendChild.
    m_document->Limbo().append_move(m_node);
    m_document->Touch();
}

std::vector<HtmlElement> HtmlElement::TBodies() const
{
    std::vector<HtmlElement> bodies;
    for (pugi::xml_node child : m_node.children()) {
        if (child.type() != pugi::node_element)
            continue;
        if (IsTag(child, "tbody"))
            bodies.emplace_back(m_document, child);
    }
    return bodies;
}

// For a table, the rows directly in it and those in its sections, in document order; for a
// section, its own rows. Rows of nested tables are not counted.
std::vector<HtmlElement> HtmlElement::Rows() const
{
    std::vector<HtmlElement> rows;
    const bool table = IsTag(m_node, "table");
    for (pugi::xml_node child : m_node.children()) {
        if (child.type() != pugi::node_element)
            continue;
        if (IsTag(child, "tr")) {
            rows.emplace_back(m_document, child);
        } else if (table && (IsTag(child, "thead") || IsTag(child, "tbody") || IsTag(child, "tfoot"))) {
            for (pugi::xml_node row : child.children()) {
        if (row.type() != pugi::node_element)
            continue;
                if (IsTag(row, "tr"))
                    rows.emplace_back(m_document, row);
            }
        }
    }
    return rows;
}

// The index counts as in Rows, from 0, across the sections. Outside the range nothing changes and
// the result is false.
bool HtmlElement::DeleteRow(int index) const
{
    const std::vector<HtmlElement> rows = Rows();
    if (index < 0 || size_t(index) >= rows.size())
        return false;
    m_document->Limbo().append_move(rows[size_t(index)].m_node);
    m_document->Touch();
    return true;
}

std::vector<HtmlElement> HtmlElement::Cells() const
{
    std::vector<HtmlElement> cells;
    for (pugi::xml_node child : m_node.children()) {
        if (child.type() != pugi::node_element)
            continue;
        if (IsTag(child, "td") || IsTag(child, "th"))
            cells.emplace_back(m_document, child);
    }
    return cells;
}

HtmlElement HtmlElement::Cell(int index) const
{
    for (pugi::xml_node child : m_node.children()) {
        if (child.type() != pugi::node_element)
            continue;
        // The index goes down on cells only, as the tag is tested first.
        if ((IsTag(child, "td") || IsTag(child, "th")) && index-- == 0)
            return HtmlElement(m_document, child);
    }
    return {};
}

void HtmlElement::Click() const
{
    if (IsNull())
        return;
    // Set before the handler runs, so that the handler can ask which element was clicked.
    m_document->SetActiveElement(*this);
    m_document->RunClick();
}

} // namespace platform::html
