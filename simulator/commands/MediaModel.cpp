/*
 * Looks up an instance's backup media definitions and formats them as reply lines. The list lives
 * in a slot of the instance, so a change made through one session shows in the others, and Find
 * hands out a pointer into that list for editing in place.
 */
#include "simulator/commands/MediaModel.h"

#include "simulator/SimText.h"
#include "simulator/commands/InstanceModel.h"

namespace zemsim::media {

// The pointer goes into the vector itself: adding or removing definitions can invalidate it, so
// look the name up again afterwards.
Definition *Media::Find(std::string_view fullName)
{
    for (Definition &definition : definitions) {
        if (EqualsNoCase(definition.name, fullName))
            return &definition;
    }
    return nullptr;
}

Media &MediaOf(SimInstance &instance)
{
    return instance.Slot<Media>("media");
}

const std::vector<std::pair<std::string, std::string>> &ToolTypes()
{
    static const std::vector<std::pair<std::string, std::string>> types = {
        {"NONE", "no external backup tool"},
        {"BACK", "external backup tool of the BACK interface"},
        {"TSM", "external storage manager"},
        {"NSR", "external network storage recorder"},
    };
    return types;
}

std::string DefinitionLine(const SimInstance &instance, const Definition &definition)
{
    std::string line = definition.name + '\t' + definition.location + '\t'
                       + definition.deviceType + '\t' + definition.backupType + '\t'
                       + std::to_string(definition.sizePages) + '\t'
                       + std::to_string(definition.blocksize) + '\t' + definition.overwrite
                       + '\t' + definition.autoLoader + '\t' + definition.osCommand + '\t'
                       + definition.created + '\t' + definition.modified + '\t'
                       + (definition.old ? "OLD" : "");
    // Below 7.5.01 the line ends with the OLD field, so a definition that is not old leaves a
    // trailing tab.
    if (model::Reaches(instance, model::Release(7, 5, 1)))
        line += '\t' + definition.toolType;
    return line;
}

} // namespace zemsim::media
