/*
 * Holds the trace options and, for newer servers, fills and switches them. Refresh turns the
 * tab-separated reply of trace_show into option objects, callers tick some of them, and Switch
 * sends the names of the ticked ones in a single command. Older servers use the same collection,
 * but KernelTrace fills it through AddOption and builds the statements itself.
 */
#include "objects/configuration/KernelTraceOptions.h"

#include "objects/configuration/ConfigStatements_p.h"
#include "objects/configuration/ItemIndex_p.h"
#include "objects/configuration/KernelTrace.h"

#include "platform/basic/Basic.h"

namespace zemobjects {

namespace basic = platform::basic;

namespace {
constexpr char16_t StopErrorCodeName[] = u"TRACE_STOP_ERRORCODE";
} // namespace

zemobjects::Database *KernelTraceOption::Database() const
{
    return m_parent ? m_parent->Database() : nullptr;
}

zemobjects::Database *KernelTraceOptions::Database() const
{
    return m_parent ? m_parent->Database() : nullptr;
}

// The type of Index decides, not its content: the number 2 is the second option, while the text
// "2" is looked up as a name.
std::shared_ptr<KernelTraceOption> KernelTraceOptions::Item(const QVariant &Index) const
{
    return detail::IsPosition(Index) ? m_items.Item(Index.toInt()) : m_items.Item(Index.toString());
}

bool KernelTraceOptions::Exists(const QVariant &Index) const
{
    return detail::IsPosition(Index) ? m_items.Exists(Index.toInt())
                                     : m_items.Exists(Index.toString());
}

void KernelTraceOptions::Clear()
{
    m_items.Clear();
    m_stopErrorCode.reset();
}

void KernelTraceOptions::CleanUp()
{
    Clear();
    m_parent = nullptr;
}

void KernelTraceOptions::AddOption(std::shared_ptr<KernelTraceOption> option, const QString &key)
{
    // The parent is set before the move, since the pointer is null afterwards.
    option->SetParent(this);
    m_items.Add(std::move(option), key);
}

bool KernelTraceOptions::Refresh()
{
    // Emptied before the command is sent, so after a failure the list is empty and not outdated.
    Clear();
    zemobjects::Database *database = Database();
    if (!database)
        return false;
    Result result;
    if (!database->Command(QStringLiteral("trace_show verbose"), &result)) {
        detail::CopySessionError(*database);
        return false;
    }
    const QString tab = QStringLiteral("\t");
    result.SkipLine();
    while (!result.EndOfData()) {
        const QString name = result.GetField1(tab);
        const QString state = result.GetField1(tab);
        const QString level = result.GetField1(tab);
        const QString description = result.GetField1(tab);
        result.NextLine();
        auto option = std::make_shared<KernelTraceOption>();
        option->SetName(name);
        option->SetState(state.toUpper() == u"ON");
        option->SetLevel(level);
        option->SetDescription(description);
        // The stop-error option never enters the list, so OptionList cannot send it. For a
        // repeated name the first row wins.
        if (name == StopErrorCodeName)
            m_stopErrorCode = option;
        else if (!name.isEmpty() && !m_items.Exists(name))
            AddOption(option, name);
    }
    return true;
}

// With INDEX at level "3" and TIME at level "-" both ticked, the result is " INDEX 3 TIME" with
// levels and " INDEX TIME" without. The comparison is by text, so "10" is sent too, while "0" is
// left out.
QString KernelTraceOptions::OptionList(bool withLevels) const
{
    QString list;
    for (const auto &option : m_items) {
        if (!option->Checked())
            continue;
        list += u' ' + option->Name();
        const QString level = option->Level();
        if (withLevels && level >= u"1" && level <= u"9")
            list += u' ' + level;
    }
    return list;
}

// The list starts with a blank, so it is appended to the command word as it is. The State of the
// options does not change here; it takes a Refresh to see the effect.
bool KernelTraceOptions::Switch(const QString &word, bool withLevels)
{
    zemobjects::Database *database = Database();
    const QString list = OptionList(withLevels);
    if (!database || list.isEmpty())
        return false;
    if (detail::HasLineBreakers(list))
        return detail::RefuseInput(
            *database, QStringLiteral("A trace option or level holds a line break and cannot be sent."));
    if (!database->Command(word + list)) {
        detail::CopySessionError(*database);
        return false;
    }
    return true;
}

bool KernelTraceOptions::OptionsOn()
{
    return Switch(QStringLiteral("trace_on"), true);
}

bool KernelTraceOptions::OptionsOff()
{
    return Switch(QStringLiteral("trace_off"), false);
}

} // namespace zemobjects
