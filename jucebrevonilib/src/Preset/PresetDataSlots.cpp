#include "Preset/PresetData.h"

#include "Preset/ProductIdentity.h"
#include "basictools/CLog.h"

#include <cstring>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
constexpr unsigned kPlayerSlots = 2;
constexpr const char* kHardwareMappedPrefix = "__HW_Mapped__";
// Hardware mappings of the second slot are stored this much higher.
constexpr int32_t kSecondSlotMappingOffset = 20;

std::string SlotPrefix(unsigned inSlot)
{
    return "_Slot" + std::to_string(inSlot) + "_";
}

bool StartsWith(const std::string& inText, const std::string& inPrefix)
{
    return inText.compare(0, inPrefix.size(), inPrefix) == 0;
}

// A mapping value is a 4-byte little-endian integer; -1 means none and never moves.
void ShiftHardwareMapping(std::string& ioValue, int32_t inOffset)
{
    if (ioValue.size() < sizeof(int32_t))
        return;
    uint32_t raw = 0;
    for (int byte = 3; byte >= 0; --byte)
        raw = (raw << 8) | static_cast<unsigned char>(ioValue[static_cast<size_t>(byte)]);
    const auto mapping = static_cast<int32_t>(raw);
    if (mapping == -1)
        return;
    const auto shifted = static_cast<uint32_t>(mapping + inOffset);
    std::string bytes(sizeof(int32_t), '\0');
    for (size_t byte = 0; byte < bytes.size(); ++byte)
        bytes[byte] = static_cast<char>((shifted >> (8 * byte)) & 0xFF);
    ioValue = bytes;
}

// Keeps only the entries under inFrom, renamed under inTo.
template <typename Map>
void MovePrefix(Map& ioMap, const std::string& inFrom, const std::string& inTo)
{
    Map moved;
    for (auto& [name, value] : ioMap)
        if (StartsWith(name, inFrom))
            moved.emplace(inTo + name.substr(inFrom.size()), std::move(value));
    ioMap = std::move(moved);
}

template <typename Map>
void AddPrefix(Map& ioMap, const std::string& inPrefix)
{
    MovePrefix(ioMap, "", inPrefix);
}

template <typename Map>
void RemovePrefixed(Map& ioMap, const std::string& inPrefix)
{
    std::erase_if(ioMap, [&](const auto& inEntry) { return StartsWith(inEntry.first, inPrefix); });
}

void ShiftSlotMappings(std::map<std::string, std::string>& ioStrings, const std::string& inPrefix, int32_t inOffset)
{
    for (auto& [name, value] : ioStrings)
        if (StartsWith(name, inPrefix + kHardwareMappedPrefix))
            ShiftHardwareMapping(value, inOffset);
}
} // namespace

int PresetData::GetSingleInstrumentId() const
{
    if (mId.mInstrumentId != static_cast<int>(kPresetPlayerIndex))
        return mId.mInstrumentId;
    int first = 0;
    if (mParts.empty())
        BREVONI_LOG("preset", CLog::kError,
                    "This preset is a Single of Patchdeck, it should have children - " << mId.ToString());
    else
        first = mParts.front().mInstrumentId;
    return mId.mMode == 1 ? static_cast<int>(kPresetPlayerIndex) : first;
}

int PresetData::GetInstrumentIdOnSlot(unsigned inSlot) const
{
    if (inSlot == 0)
        return mId.mInstrumentId;
    if (inSlot <= mParts.size())
        return mParts[inSlot - 1].mInstrumentId;
    BREVONI_LOG_PLAIN("preset", CLog::kInfo,
                      "Cannot get instrument on slot " << inSlot << " - only " << mParts.size() << " slots availables");
    return 0;
}

bool PresetData::ConvertPresetToPatchdeckSlot(unsigned inSlot, int inMode)
{
    if (inSlot == 0)
    {
        BREVONI_LOG_PLAIN("preset", CLog::kInfo, "Cannot load a preset on slot 0 " << mId.ToString());
        return false;
    }
    if (inSlot > kPlayerSlots)
    {
        BREVONI_LOG("preset", CLog::kError,
                    "Cannot convert on slot bigger than 2 (patchdeck slots nb)" << mId.ToString());
        return false;
    }
    PresetDataId single = mId;
    std::vector<PresetDataId> singleParts = std::move(mParts);
    mParts.assign(kPlayerSlots, PresetDataId());
    mPartGroups.assign(kPlayerSlots, {});
    mParts[inSlot - 1] = std::move(single);
    mPartGroups[inSlot - 1] = std::move(singleParts);
    mId.mInstrumentId = static_cast<int>(kPresetPlayerIndex);
    mId.mMode = inMode;
    const std::string prefix = SlotPrefix(inSlot);
    AddPrefix(mParams, prefix);
    AddPrefix(mStringParams, prefix);
    if (inSlot == 2)
        ShiftSlotMappings(mStringParams, prefix, kSecondSlotMappingOffset);
    return true;
}

bool PresetData::ConvertPatchdeckSlotToPluginSingle(unsigned inSlot)
{
    if (inSlot == 0)
    {
        BREVONI_LOG_PLAIN("preset", CLog::kInfo, "Cannot convert slot 0 (Not supported) - " << mId.ToString());
        return false;
    }
    if (mId.mInstrumentId != static_cast<int>(kPresetPlayerIndex))
    {
        BREVONI_LOG("preset", CLog::kError, "Can convert ONLY patchdeck - " << mId.ToString());
        return false;
    }
    if (inSlot != 1 && mId.mMode == 0)
    {
        BREVONI_LOG("preset", CLog::kError,
                    "Cannot convert slot " << inSlot << " as the current slot is a Single - " << mId.ToString());
        return false;
    }
    if (inSlot > mParts.size())
    {
        BREVONI_LOG("preset", CLog::kError,
                    "Trying to extract slot " << inSlot << " to single when preset only has " << mParts.size()
                                              << " children - " << mId.ToString());
        return false;
    }
    mId = mParts[inSlot - 1];
    std::vector<PresetDataId> parts =
        inSlot <= mPartGroups.size() ? mPartGroups[inSlot - 1] : std::vector<PresetDataId>();
    mParts = std::move(parts);
    mPartGroups.resize(mParts.size());
    const std::string prefix = SlotPrefix(inSlot);
    MovePrefix(mParams, prefix, "");
    MovePrefix(mStringParams, prefix, "");
    if (inSlot == 2)
        ShiftSlotMappings(mStringParams, "", -kSecondSlotMappingOffset);
    return true;
}

bool PresetData::RemoveSlot(unsigned inSlot)
{
    if (inSlot == 0)
    {
        BREVONI_LOG("preset", CLog::kError, "This preset is a Single - cannot remove slot - " << mId.ToString());
        return false;
    }
    if (mId.mInstrumentId != static_cast<int>(kPresetPlayerIndex))
    {
        BREVONI_LOG("preset", CLog::kError, "Can remove slot ONLY on patchdeck - " << mId.ToString());
        return false;
    }
    if (inSlot > mParts.size())
    {
        BREVONI_LOG("preset", CLog::kError,
                    "Trying to remove slot " << inSlot << " when preset only has " << mParts.size() << " children - "
                                             << mId.ToString());
        return false;
    }
    mParts[inSlot - 1] = PresetDataId();
    if (inSlot <= mPartGroups.size())
        mPartGroups[inSlot - 1].clear();
    const std::string prefix = SlotPrefix(inSlot);
    RemovePrefixed(mParams, prefix);
    RemovePrefixed(mStringParams, prefix);
    return true;
}

bool PresetData::ConvertPresetChildXToChildY(unsigned inSource, unsigned inDestination)
{
    if (inSource == inDestination)
    {
        BREVONI_LOG_PLAIN("preset", CLog::kInfo, "Do not convert when src and dest are identical");
        return false;
    }
    const int namingType = mId.mInstrumentId;
    if (GetPartNames(0, namingType).first.empty())
    {
        BREVONI_LOG("preset", CLog::kError, "Cannot convert slot when no instrument specified - " << mId.ToString());
        return false;
    }
    const std::string source = GetPartNames(static_cast<int>(inSource) + 1, namingType).first;
    const std::string destination = GetPartNames(static_cast<int>(inDestination) + 1, namingType).first;
    MovePrefix(mParams, source, destination);
    MovePrefix(mStringParams, source, destination);
    return true;
}
} // namespace Brevoni::JuceBrevoniLib
