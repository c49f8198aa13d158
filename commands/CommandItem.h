#pragma once

#include "commands/CommandConstants.h"

#include <QPointer>
#include <QString>
#include <QVariant>

#include <memory>

namespace zemcommands {

class CommandList;
class LinkedItems;

// One command of a list: caption with mnemonic, image, type, state and accelerator. Created
// by CommandItems::Add and shared with the entries that show it; the back reference to the
// list is weak and reads nullptr once the list is gone or the command is cleaned up.
class CommandItem final
{
public:
    CommandItem();
    ~CommandItem();
    CommandItem(const CommandItem &) = delete;
    CommandItem &operator=(const CommandItem &) = delete;

    zemcommands::CommandList *CommandList() const;
    void SetCommandList(zemcommands::CommandList *list);
    qint32 Alignment() const { return m_alignment; }
    void SetAlignment(qint32 alignment) { m_alignment = alignment; }
    QString Caption() const { return m_caption; }
    // Derives CaptionText and Mnemonic from the first "&".
    void SetCaption(const QString &caption);
    QString CaptionText() const { return m_captionText; }
    QString CaptionKey() const;
    qint16 Mnemonic() const { return m_mnemonic; }
    // An image-list position or key; holds platform::com::Missing when the command has none.
    QVariant Image() const { return m_image; }
    void SetImage(const QVariant &image) { m_image = image; }
    qint32 ItemType() const { return m_itemType; }
    void SetItemType(qint32 itemType) { m_itemType = itemType; }
    QString Description() const { return m_description; }
    void SetDescription(const QString &description) { m_description = description; }
    qint32 Checked() const { return m_checked; }
    // Also set again unchanged: a check button the user pressed shows the command's state.
    void SetChecked(qint32 checked);
    qint32 Value() const { return m_value; }
    void SetValue(qint32 value);
    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    bool Visible() const { return m_visible; }
    void SetVisible(bool visible);
    qint32 Key() const { return m_key; }
    qint16 KeyCode() const { return m_keyCode; }
    void SetKeyCode(qint16 keyCode);
    // Modifier mask: 1 Shift, 2 Ctrl, 4 Alt.
    qint16 Shift() const { return m_shift; }
    void SetShift(qint16 shift);
    QString KeyString() const { return m_keyString; }
    QString ToolTipText() const;
    QVariant Tag() const { return m_tag; }
    void SetTag(const QVariant &tag) { m_tag = tag; }
    qint32 InstanceType() const { return m_instanceType; }
    void SetInstanceType(qint32 instanceType) { m_instanceType = instanceType; }
    qint32 VersionNumber() const { return m_versionNumber; }
    void SetVersionNumber(qint32 versionNumber) { m_versionNumber = versionNumber; }
    // Forward to the list while the command is enabled.
    void EventItemSelect();
    void EventItemClick();
    void CleanUp();

    // Library-internal: set once by CommandItems::Add.
    void SetKey(qint32 key) { m_key = key; }
    // Library-internal: the entries that show this command, created on first use.
    zemcommands::LinkedItems *LinkedItems();

    // The display text of an accelerator.
    static QString BuildKeyString(qint16 keyCode, qint16 shift);

private:
    QPointer<zemcommands::CommandList> m_commandList;
    qint32 m_alignment = cmdAlignmentLeft;
    QString m_caption;
    QString m_captionText;
    qint16 m_mnemonic = 0;
    QVariant m_image;
    QString m_description;
    qint32 m_checked = cmdItemUnchecked;
    qint32 m_value = cmdItemUnpressed;
    bool m_enabled = true;
    bool m_visible = true;
    qint32 m_itemType = cmdTypeDefault;
    qint32 m_key = 0;
    qint16 m_keyCode = 0;
    qint16 m_shift = 0;
    QString m_keyString;
    QVariant m_tag;
    qint32 m_instanceType = 0;
    qint32 m_versionNumber = 0;
    std::unique_ptr<zemcommands::LinkedItems> m_linkedItems;
};

} // namespace zemcommands
