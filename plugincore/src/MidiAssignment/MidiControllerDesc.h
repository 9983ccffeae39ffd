#pragma once

#include "MidiOutputAction.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Brevoni::WrapperLib
{
// One hardware controller of the controllers file: the device names it may appear
// under and what it is sent.
struct MidiControllerDesc
{
    static constexpr uint32_t kDisplayValuesFlag = 1u << 0;

    bool ShowsDisplayValues() const { return (mFlags & kDisplayValuesFlag) != 0; }

    std::string mName;
    // Output device names in preference order; each pairs with the input name at the
    // same position.
    std::vector<std::string> mMidiOutputNames;
    std::vector<std::string> mMidiInputNames;
    std::vector<MidiOutputAction> mParamActions;
    std::vector<MidiOutputAction> mInitActions;
    bool mOpenOutput = true;
    // Which output name matched a present device at the last selection; -1 before any.
    int32_t mMatchedNameIndex = -1;
    uint32_t mFlags = 0;
};
} // namespace Brevoni::WrapperLib
