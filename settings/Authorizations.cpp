/*
 * Keeps the list of logons and maps it to the Authorizations element. Positions are handled by
 * IndexedList, while each entry reads and writes its own element. ReadXml appends to what the list
 * holds and then encodes the passwords it has just read if the layout is old, so CurrentConfigID
 * must already be that of the file being read.
 */
#include "settings/Authorizations.h"

#include "platform/codec/PasswordCodec.h"
#include "settings/IndexedList_p.h"
#include "settings/modCommon_p.h"

namespace zemsettings {

using namespace modCommon;

std::shared_ptr<Authorization> Authorizations::Item(qint32 index) const
{
    return IndexedList::At(m_items, index);
}

std::shared_ptr<Authorization> Authorizations::Add(const QString &username, const QString &password,
                                                   bool enabled)
{
    auto entry = std::make_shared<Authorization>();
    entry->SetUsername(username);
    entry->SetPassword(password);
    entry->SetEnabled(enabled);
    return IndexedList::Append(m_items, entry);
}

void Authorizations::Remove(qint32 index)
{
    IndexedList::Remove(m_items, index);
}

void Authorizations::ReadXml(pugi::xml_node settingsElement)
{
    const pugi::xml_node element = settingsElement.child("Authorizations");
    // Without the element both the list and the flag stay as they are.
    if (!element)
        return;
    m_saveUserPwd = OptionalBoolean(element, "SaveUserPwd");
    // Marks where the new logons begin: with 2 present and 3 read, the loop below covers indexes 2
    // to 4.
    const size_t first = m_items.size();
    ForEachChildElement(element, [this](const pugi::xml_node &child) {
        auto entry = std::make_shared<Authorization>();
        entry->ReadXml(child);
        IndexedList::Append(m_items, entry);
    });
    if (CurrentConfigID() > 3)
        return;
    // Older layouts kept the passwords as typed. Only the logons read here are plain:
    // encoding one that is stored already would make it unreadable.
    platform::codec::PasswordCodec codec;
    for (size_t i = first; i < m_items.size(); ++i) {
        const auto &entry = m_items[i];
        // An empty password stays empty, because an empty result from Encode means failure below.
        if (entry->Password().isEmpty())
            continue;
        const QString stored = codec.Encode(entry->Password());
        if (stored.isEmpty())
            Raise(ErrPasswordCodec, QStringLiteral("A stored password could not be encoded: %1")
                                        .arg(codec.LastError()));
        entry->SetPassword(stored);
    }
}

void Authorizations::WriteXml(pugi::xml_node settingsElement) const
{
    // An empty list writes no element, and so no SaveUserPwd either.
    if (m_items.empty())
        return;
    pugi::xml_node element = settingsElement.append_child("Authorizations");
    if (m_saveUserPwd)
        SetAttribute(element, "SaveUserPwd", BooleanText(true));
    for (const auto &entry : m_items)
        entry->WriteXml(element);
}

} // namespace zemsettings
