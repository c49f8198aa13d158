/*
 * Adds one section for each info type from first to last, so a type number is also a position. The
 * database must be set before that, because each section takes its parent pointer when added.
 */
#include "objects/session/Infos.h"

namespace zemobjects {

std::shared_ptr<zemobjects::Info> Infos::Item(ZEMInfoTypeConstants Index) const
{
    return m_items.Item(int(Index));
}

void Infos::CleanUp()
{
    m_items.Clear();
    m_database = nullptr;
}

void Infos::CreateInfos()
{
    for (int type = zemInfoState; type <= zemInfoOMSClasscontainers; ++type)
        AddInfo(ZEMInfoTypeConstants(type));
}

void Infos::AddInfo(ZEMInfoTypeConstants infoType)
{
    auto info = std::make_shared<zemobjects::Info>();
    info->SetParent(m_database);
    info->SetInfoType(infoType);
    m_items.Add(info); // numbers it with the new count
}

} // namespace zemobjects
