/*
 * Keeps a template's volumes as an ordered list of shared pointers and moves the list to and from
 * XML. Index handling is left to IndexedList, while each Volume reads and writes its own element.
 */
#include "settings/Volumes.h"

#include "settings/IndexedList_p.h"
#include "settings/modCommon_p.h"

namespace zemsettings {

using namespace modCommon;

std::shared_ptr<Volume> Volumes::Item(qint32 index) const
{
    return IndexedList::At(m_items, index);
}

std::shared_ptr<Volume> Volumes::Add(InstallTemplateVolumeClassConstans volumeClass,
                                     const QString &location,
                                     InstallTemplateVolumeDeviceTypeConstants deviceType,
                                     qint32 sizePages)
{
    auto volume = std::make_shared<Volume>();
    volume->SetClass(volumeClass);
    volume->SetLocation(location);
    volume->SetDeviceType(deviceType);
    volume->SetSizePages(sizePages);
    return IndexedList::Append(m_items, volume);
}

void Volumes::Remove(qint32 index)
{
    IndexedList::Remove(m_items, index);
}

void Volumes::ReadXml(pugi::xml_node templateElement)
{
    // A missing Volumes child is a null node, so nothing is visited. Child elements of any name
    // are read as volumes and join the items already held.
    ForEachChildElement(templateElement.child("Volumes"), [this](const pugi::xml_node &child) {
        auto volume = std::make_shared<Volume>();
        // Reading comes before appending, so a volume whose size overflows is not added.
        volume->ReadXml(child);
        IndexedList::Append(m_items, volume);
    });
}

void Volumes::WriteXml(pugi::xml_node templateElement) const
{
    if (m_items.empty())
        return;
    pugi::xml_node list = templateElement.append_child("Volumes");
    for (const auto &volume : m_items)
        volume->WriteXml(list);
}

} // namespace zemsettings
