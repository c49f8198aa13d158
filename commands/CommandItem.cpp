/*
 * Keeps one command's caption, shortcut and state and passes changes in two directions. State
 * setters push to the entries registered in the linked items, while select and click events go up
 * to the command list, and only while the command is enabled and has a list. The linked items come
 * into being on first request; until then a setter just stores its value.
 */
#include "commands/CommandItem.h"

#include "commands/CommandList.h"
#include "commands/LinkedItems.h"

namespace zemcommands {

CommandItem::CommandItem() = default;

CommandItem::~CommandItem() = default;

CommandList *CommandItem::CommandList() const
{
    return m_commandList;
}

void CommandItem::SetCommandList(zemcommands::CommandList *list)
{
    m_commandList = list;
}

void CommandItem::SetCaption(const QString &caption)
{
    m_caption = caption;
    // Only the first ampersand counts: "Refres&h" gives the mnemonic H and the text "Refresh". A
    // doubled or trailing one gives no mnemonic and stays in the text.
    const qsizetype marker = caption.indexOf(u'&');
    const bool hasMnemonic = marker >= 0 && marker + 1 < caption.size()
                             && caption.at(marker + 1) != u'&';
    if (hasMnemonic) {
        m_mnemonic = static_cast<qint16>(caption.at(marker + 1).toUpper().unicode());
        m_captionText = caption.left(marker) + caption.mid(marker + 1);
    } else {
        // A caption without a mnemonic has none, whatever an earlier caption had.
        m_mnemonic = 0;
        m_captionText = caption;
    }
}

QString CommandItem::CaptionKey() const
{
    return m_keyString.isEmpty() ? m_caption : m_caption + u' ' + m_keyString;
}

QString CommandItem::ToolTipText() const
{
    return m_description.isEmpty() ? m_captionText : m_description;
}

void CommandItem::SetChecked(qint32 checked)
{
    m_checked = checked;
    if (m_linkedItems)
        m_linkedItems->Push(LinkedItems::ChangeChecked);
}

void CommandItem::SetValue(qint32 value)
{
    // An unchanged value ends here without a push. A changed one is stored first, so an entry that
    // reads it back during the push gets the new state.
    if (value == m_value)
        return;
    m_value = value;
    if (m_linkedItems)
        m_linkedItems->Push(LinkedItems::ChangeValue);
}

void CommandItem::SetEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    if (m_linkedItems)
        m_linkedItems->Push(LinkedItems::ChangeEnabled);
}

void CommandItem::SetVisible(bool visible)
{
    if (visible == m_visible)
        return;
    m_visible = visible;
    if (m_linkedItems)
        m_linkedItems->Push(LinkedItems::ChangeVisible);
}

void CommandItem::SetKeyCode(qint16 keyCode)
{
    m_keyCode = keyCode;
    m_keyString = BuildKeyString(m_keyCode, m_shift);
}

void CommandItem::SetShift(qint16 shift)
{
    m_shift = shift;
    m_keyString = BuildKeyString(m_keyCode, m_shift);
}

QString CommandItem::BuildKeyString(qint16 keyCode, qint16 shift)
{
    // Key code 83 with shift 3 gives "Shift+Ctrl+S", 116 gives "F5" (116 - 111), and a code
    // outside the three ranges, such as 46, gives "[46]".
    QString text;
    if (shift & 1)
        text += u"Shift+";
    if (shift & 4)
        text += u"Alt+";
    if (shift & 2)
        text += u"Ctrl+";
    if ((keyCode >= 48 && keyCode <= 57) || (keyCode >= 65 && keyCode <= 90))
        text += QChar(keyCode);
    else if (keyCode >= 112 && keyCode <= 127)
        text += u'F' + QString::number(keyCode - 111);
    else
        text += u'[' + QString::number(keyCode) + u']';
    return text;
}

void CommandItem::EventItemSelect()
{
    if (m_enabled && m_commandList)
        m_commandList->EventItemSelect(this);
}

void CommandItem::EventItemClick()
{
    if (m_enabled && m_commandList)
        m_commandList->EventItemClick(this);
}

void CommandItem::CleanUp()
{
    // The entries are cleaned up while their container still exists. A later LinkedItems() call
    // would start a new, empty one.
    if (m_linkedItems)
        m_linkedItems->CleanUp();
    m_linkedItems.reset();
    m_commandList = nullptr;
}

LinkedItems *CommandItem::LinkedItems()
{
    if (!m_linkedItems)
        m_linkedItems = std::make_unique<zemcommands::LinkedItems>();
    return m_linkedItems.get();
}

} // namespace zemcommands
