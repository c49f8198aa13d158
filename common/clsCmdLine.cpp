/*
 * Parses a command line into a table of options and operands and prints a usage text from the same
 * table. Parse walks the text once with a shared position that ReadName and ReadValue move
 * forward, while IsOptionStart decides whether a prefix character opens an option. Declared
 * options are filled in place, and undeclared ones and operands are appended. Keys and entries sit
 * in two parallel vectors, so both must change together.
 */
#include "common/clsCmdLine.h"

#include "platform/basic/Basic.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace zemcommon {

namespace {

constexpr QChar Blank = u' ';
const QString CrLf = QStringLiteral("\r\n");
const QString ExeMark = QStringLiteral("[.exe] ");

// Kind of a prefix character, -1 for any other character.
qint32 PrefixKind(QChar c)
{
    switch (c.unicode()) {
    case u'/':
        return 0;
    case u'-':
        return 1;
    case u'+':
        return 2;
    default:
        return -1;
    }
}

bool IsQuote(QChar c)
{
    return c == u'\'' || c == u'"';
}

// Empty without an application object. Only the last extension is cut: "tool.v2.exe" gives
// "tool.v2".
QString ProgramBaseName()
{
    if (!QCoreApplication::instance())
        return QString();
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}

} // namespace

// Entries are not cleared first, so declared options survive, and so do values from an earlier
// text that the new one does not mention.
void clsCmdLine::SetText(const QString &text)
{
    m_text = platform::basic::Trim(text);
    Parse();
}

clsCmdLine::Entry clsCmdLine::Item(int position) const
{
    if (position < 1 || position > Count())
        return nullptr;
    return m_entries[size_t(position - 1)];
}

clsCmdLine::Entry clsCmdLine::Item(const QString &name) const
{
    const qsizetype index = IndexOf(name);
    return index < 0 ? nullptr : m_entries[size_t(index)];
}

std::vector<clsCmdLine::Entry> clsCmdLine::NewEnum() const
{
    // The caller gets its own list, so adding or removing entries does not disturb a loop over it;
    // the entries themselves are shared.
    return m_entries;
}

bool clsCmdLine::Add(qint32 prefix, const QString &name, bool isOptional, bool matchCase,
                     const QString &valueDesc, const QString &description)
{
    Q_UNUSED(matchCase)
    if (name.isEmpty() || IndexOf(name) >= 0)
        return false;
    // The first option added to an empty table sets the prefix that UsageText shows for all
    // entries, whatever prefix the later ones have.
    if (m_entries.empty())
        m_usagePrefix = clsCmdLineOpt::PrefixText(prefix);
    const Entry &option = AddEntry(name);
    option->SetPrefix(prefix);
    option->SetName(name);
    option->SetIsOptional(isOptional);
    option->SetValueDesc(valueDesc);
    option->SetDescription(description);
    return true;
}

bool clsCmdLine::Exists(int position) const
{
    return position >= 1 && position <= Count();
}

bool clsCmdLine::Exists(const QString &name) const
{
    return IndexOf(name) >= 0;
}

bool clsCmdLine::Remove(int position)
{
    if (!Exists(position))
        return false;
    // Both vectors lose the same index; otherwise every later name would find the wrong entry.
    m_entries.erase(m_entries.begin() + (position - 1));
    m_keys.erase(m_keys.begin() + (position - 1));
    return true;
}

bool clsCmdLine::Remove(const QString &name)
{
    const qsizetype index = IndexOf(name);
    return index >= 0 && Remove(int(index) + 1);
}

void clsCmdLine::Clear()
{
    m_entries.clear();
    m_keys.clear();
}

// An optional "n" with value text "<node>" and prefix "-" adds "[-n <node>] " to the syntax line
// and " -n <node> " plus its description to the list below. A required option has no brackets.
QString clsCmdLine::UsageText() const
{
    QString syntax = ProgramBaseName() + ExeMark;
    QString lines;
    for (const Entry &option : m_entries) {
        QString word = m_usagePrefix + option->Name();
        if (!option->ValueDesc().isEmpty())
            word += Blank + option->ValueDesc();
        syntax += option->IsOptional() ? u'[' + word + u']' : word;
        syntax += Blank;
        lines += Blank + word + Blank + option->Description() + CrLf;
    }
    return syntax + CrLf + CrLf + lines;
}

// The returned reference points into the vector and is good only until the table next changes.
const clsCmdLine::Entry &clsCmdLine::AddEntry(const QString &key)
{
    m_keys.push_back(key);
    m_entries.push_back(std::make_shared<clsCmdLineOpt>());
    return m_entries.back();
}

qsizetype clsCmdLine::IndexOf(const QString &key) const
{
    for (size_t i = 0; i < m_keys.size(); ++i) {
        if (m_keys[i].compare(key, Qt::CaseInsensitive) == 0)
            return qsizetype(i);
    }
    return -1;
}

// For "-n node1 file.txt", "-" opens an option, ReadName takes "n" and ReadValue "node1"; the
// remaining word becomes operand "O1" with the value "file.txt".
void clsCmdLine::Parse()
{
    // The parse prefix belongs to one text; a second text finds its own.
    m_parsePrefix.clear();
    m_parseKind = 0;
    const qsizetype length = m_text.size();
    qsizetype position = 0;
    int operand = 1;
    while (position < length) {
        qint32 kind = 0;
        if (IsOptionStart(position, kind)) {
            ++position;
            if (position >= length)
                break;
            const QString name = ReadName(position);
            if (name.isEmpty())
                break;
            const qsizetype index = IndexOf(name);
            const Entry option = index >= 0 ? m_entries[size_t(index)] : AddEntry(name);
            option->SetPrefix(kind);
            // The entry takes the spelling that was typed, while its table key stays: "-N" renames
            // a declared "n" to "N", and both spellings still find it.
            option->SetName(name);
            if (position < length)
                option->SetValue(ReadValue(position));
            option->SetInCmdLine(true);
        } else if (m_text.at(position) == Blank) {
            ++position;
        } else {
            // A key taken already (a second text, or an option typed as "O1") is reused.
            const QString key = u'O' + QString::number(operand++);
            const qsizetype index = IndexOf(key);
            const Entry option = index >= 0 ? m_entries[size_t(index)] : AddEntry(key);
            option->SetName(key);
            // ReadValue takes at least one character here, as the position is neither a blank nor
            // an option start. The loop relies on this to end.
            option->SetValue(ReadValue(position));
            option->SetInCmdLine(true);
        }
    }
}

// A prefix at the very start of the text becomes the only one accepted: in "-a +b" the "+b" is the
// value of a. If the text starts with a plain word, all three prefixes open options. A lone prefix
// at the end of a longer text is an ordinary word.
bool clsCmdLine::IsOptionStart(qsizetype position, qint32 &kind)
{
    const QChar c = m_text.at(position);
    if (position == 0) {
        kind = PrefixKind(c);
        if (kind < 0)
            return false;
        m_parsePrefix = c;
        m_parseKind = kind;
        return true;
    }
    // An option needs a blank before it and at least one character of name after it.
    if (m_text.at(position - 1) != Blank || position >= m_text.size() - 1)
        return false;
    if (!m_parsePrefix.isEmpty()) {
        if (c != m_parsePrefix.at(0))
            return false;
        kind = m_parseKind;
        return true;
    }
    kind = PrefixKind(c);
    return kind >= 0;
}

// Blanks after the prefix are skipped, and only a blank ends the name: "- n" gives "n", "-n:5"
// gives "n:5".
QString clsCmdLine::ReadName(qsizetype &position) const
{
    const qsizetype length = m_text.size();
    while (position < length && m_text.at(position) == Blank)
        ++position;
    const qsizetype start = position;
    while (position < length && m_text.at(position) != Blank)
        ++position;
    return m_text.mid(start, position - start);
}

QString clsCmdLine::ReadValue(qsizetype &position)
{
    const qsizetype length = m_text.size();
    while (position < length && m_text.at(position) == Blank)
        ++position;
    if (position >= length)
        return QString();
    const qsizetype start = position;
    const QChar first = m_text.at(position);
    // Quotes are tested before prefixes, so a quoted value may begin with a prefix character: '-b'
    // is the value -b.
    if (IsQuote(first)) {
        // A quoted value ends after its matching closing quote, or with the text. Inside it
        // the quote written twice stands for one, so that any text can be quoted.
        QString value;
        ++position;
        while (position < length) {
            const QChar c = m_text.at(position++);
            if (c != first) {
                value.append(c);
            } else if (position < length && m_text.at(position) == first) {
                // With single quotes, 'it''s' is read as it's.
                value.append(c);
                ++position;
            } else {
                return value;
            }
        }
        return platform::basic::Trim(value);
    }
    qint32 kind = 0;
    // The position stays on the prefix, so Parse reads it as the next option: in "-a -b", a gets
    // an empty value.
    if (IsOptionStart(position, kind))
        return QString();
    while (position < length && m_text.at(position) != Blank)
        ++position;
    QString value = platform::basic::Trim(QStringView(m_text).mid(start, position - start));
    if (!value.isEmpty() && IsQuote(value.front()))
        value.remove(0, 1);
    // One closing quote without an opening one is dropped: abc" becomes abc.
    if (!value.isEmpty() && IsQuote(value.back()))
        value.chop(1);
    return value;
}

} // namespace zemcommon
