/*
 * Holds a template's backup media in a vector and carries them to and from the Media element. Each
 * medium handles its own fields, while the collection supplies the list element, the order and the
 * lookups. Add and ReadXml append through the same IndexedList helper.
 */
#include "settings/Media.h"

#include "platform/basic/Basic.h"
#include "settings/IndexedList_p.h"
#include "settings/modCommon_p.h"

namespace zemsettings {

using namespace modCommon;

std::shared_ptr<Medium> Media::Item(qint32 index) const
{
    return IndexedList::At(m_items, index);
}

std::shared_ptr<Medium> Media::ItemByName(const QString &name) const
{
    // Only the wanted name is trimmed: " tape1 " finds "Tape1", but a stored name that begins or
    // ends with a space matches nothing.
    const QString wanted = platform::basic::Trim(name).toUpper();
    for (const auto &medium : m_items) {
        if (medium->Name().toUpper() == wanted)
            return medium;
    }
    return nullptr;
}

std::shared_ptr<Medium> Media::Add(const QString &name, const QString &location,
                                   InstallTemplateMediumDeviceTypeConstants deviceType,
                                   InstallTemplateMediumBackupTypeConstants backuptype,
                                   qint32 sizePages, qint32 blockSize, bool overwrite,
                                   bool autoLoader, const QString &osCommand)
{
    auto medium = std::make_shared<Medium>();
    medium->SetName(name);
    medium->SetLocation(location);
    medium->SetDeviceType(deviceType);
    medium->SetBackuptype(backuptype);
    medium->SetSizePages(sizePages);
    medium->SetBlockSize(blockSize);
    medium->SetOverwrite(overwrite);
    medium->SetAutoLoader(autoLoader);
    medium->SetOSCommand(osCommand);
    return IndexedList::Append(m_items, medium);
}

void Media::Remove(qint32 index)
{
    IndexedList::Remove(m_items, index);
}

void Media::ReadXml(pugi::xml_node templateElement)
{
    // Media read here are appended to those already held; call Clear first to replace them.
    ForEachChildElement(templateElement.child("Media"), [this](const pugi::xml_node &child) {
        auto medium = std::make_shared<Medium>();
        medium->ReadXml(child);
        IndexedList::Append(m_items, medium);
    });
}

void Media::WriteXml(pugi::xml_node templateElement) const
{
    // An empty collection adds no Media element at all.
    if (m_items.empty())
        return;
    pugi::xml_node list = templateElement.append_child("Media");
    for (const auto &medium : m_items)
        medium->WriteXml(list);
}

} // namespace zemsettings
