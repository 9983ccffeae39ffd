#pragma once

#include "Preset/PresetDataId.h"

#include <cstdint>
#include <string>

namespace Brevoni::JuceBrevoniLib
{
// One preset of the browser's last result query.
struct PresetResultRow
{
    PresetDataId mId;
    // Preset_Id key_id.
    int64_t mKey = 0;
    std::string mFilePath;
    bool mFeatured = false;
};
} // namespace Brevoni::JuceBrevoniLib
