#pragma once

#include "Preset/PresetDataId.h"

#include <map>
#include <string>
#include <vector>

namespace Brevoni::JuceBrevoniLib
{
// One preset: every parameter value of the instrument by parameter name, its
// identity and, for a multi, the identities of its parts. What a preset file, the
// host state of both components and a database row are made of; the controller,
// the processor and the preset manager each hold their own copy.
class PresetData
{
public:
    PresetData() = default;

    // Ordered byte-wise by name.
    std::map<std::string, float> mParams;
    // Texts, and binary values held in the string's bytes.
    std::map<std::string, std::string> mStringParams;
    PresetDataId mId;
    // Part k (from 1) is element k - 1; in a multi part k's parameters carry its
    // name prefix, the others belong to the container.
    std::vector<PresetDataId> mParts;
    // The parts of each part, kept when a multi goes into a slot of another multi.
    std::vector<std::vector<PresetDataId>> mPartGroups;
};
} // namespace Brevoni::JuceBrevoniLib
