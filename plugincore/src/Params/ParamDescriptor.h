#pragma once

#include "Params/ParamValue.h"
#include "Params/VersionedParamEntry.h"
#include "basictools/math/mapping/Mapping.h"

#include <bitset>
#include <cstdint>
#include <string>
#include <vector>

namespace Brevoni::WrapperLib
{
// One parameter as the instrument's description file declares it. Copies share the
// mapping's curve, which belongs to the process-wide curve cache.
struct ParamDescriptor
{
    // Numbers of the storage and transmission flags.
    enum StorageFlag : size_t
    {
        kSavedInHostState = 0,
        kSavedInPreset = 1,
        kSavedInPreferences = 2,
        kTransmittedToProcessor = 3,
        kDoesNotModifyPreset = 4,
        kIgnoredOnPresetLoad = 5,
        kFilePathIndex = 6,
        kAudioSampleObject = 7,
        kAudioSamplePath = 8,
        kResetOnPresetLoad = 9,
        kVariableSizeData = 10,
        kOptimizedSave = 11,
        kOptimizedLoad = 12,
        kHiddenInMono = 13,
        kNbStorageFlags = 14
    };

    // VST3 flags word handed to the host.
    static constexpr int32_t kVstCanAutomate = 1 << 0;
    static constexpr int32_t kVstReadOnly = 1 << 1;
    static constexpr int32_t kVstProgramChange = 1 << 15;
    static constexpr int32_t kVstBypass = 1 << 16;

    // Processor parameter name of a parameter that never reaches the engine.
    static constexpr const char* kDontTransmitToEngine = "DONT_TRANSMIT_TO_ENGINE";

    ParamDescriptor();

    bool IsAutomatable() const { return (mVstFlags & kVstCanAutomate) != 0; }

    bool mMidiAssignable = true;
    bool mMappable = false;
    std::string mMappingParamName;
    std::string mAmountParamName;
    int32_t mNbMapping = 1;
    int32_t mMappedSlot = -1;
    bool mMapAssignable = false;
    bool mIsMappingParam = false;
    bool mIsMappingAmountParam = false;
    bool mIsMacroNameParam = false;
    bool mIsDiscrete = false;
    std::vector<std::string> mItemNames;
    std::vector<int32_t> mItemProcessorValues;
    std::vector<VersionedParamEntry> mVersionedEntries; // ascending versions
    ParamValue mDefaultValue{0.5f};
    bool mResetable = false;
    float mResetValueNorm = 0.5f;
    // Whether the description gives "resetvalnorm"; without it a reset goes to the default.
    bool mHasResetValue = false;
    int32_t mVstFlags = kVstCanAutomate;
    std::string mName;
    std::string mDisplayName;
    std::string mUnit;
    std::string mTextDesc;
    MappingTools::Mapping mMapping;
    int32_t mSingleId = -1;
    int32_t mVstUnitId = 0;
    // Section of the instrument (an upper or lower patch) the parameter belongs to.
    int32_t mPart = 0;
    // bitset's set() and test() reject numbers past the last flag with std::out_of_range.
    std::bitset<kNbStorageFlags> mStorageFlags;
    bool mEngineListener = false;
    bool mCanLoseMessageFromProcessor = false;
    bool mHasStream = false;
    int32_t mStream = 0;
    int32_t mProcessorInstanceIndex = -1;
    std::string mProcessorParamName;
    int32_t mEngineParamIndex = -1;
    bool mSendToEngine = true;
};
} // namespace Brevoni::WrapperLib
