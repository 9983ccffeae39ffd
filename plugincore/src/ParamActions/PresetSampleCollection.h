#pragma once

#include "Preset/archives/FileToExport.h"
#include "Preset/archives/FileToImport.h"
#include "Preset/PresetData.h"
#include "Preset/samples/SamplesManagerDescription.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace Brevoni::WrapperLib
{
class SamplesManager;

// The sample files that travel with presets in bundles, as the edit controller
// collects them: which samples description applies to a preset, that of a slot's
// live samples manager or the one another instrument's actions file declares, and
// the bundle operation run on it. Message thread only.
class PresetSampleCollection
{
public:
    static constexpr unsigned kNbSlots = 3;

    // The slot's samples manager (null for none) and its instrument; not owned.
    void SetSlotSamplesManager(unsigned inSlot, int32_t inInstrument, SamplesManager* inManager);

    // False when the instrument declares no samples manager.
    bool GetInstrumentSamplesDescription(int32_t inInstrument,
                                         JuceBrevoniLib::SamplesManagerDescription& outDescription) const;

    // Points the preset's sample references into the bundle and lists their files.
    void CollectPresetSamplesToExport(JuceBrevoniLib::PresetData& ioPreset,
                                      std::vector<JuceBrevoniLib::FileToExport>& ioFiles) const;
    // Places the bundle's files the preset names below its samples folder.
    void CollectPresetSamplesToImport(JuceBrevoniLib::PresetData& ioPreset,
                                      std::vector<JuceBrevoniLib::FileToImport>& ioFiles) const;

private:
    struct Slot
    {
        int32_t mInstrument = 0;
        SamplesManager* mManager = nullptr;
    };

    // The manager of the slot that holds the instrument; outFound false when no slot does.
    SamplesManager* FindSlotManager(int32_t inInstrument, bool& outFound) const;
    template <typename Operation>
    void ForEachSamplesDescription(JuceBrevoniLib::PresetData& ioPreset, Operation inOperation) const;
    static bool ReadActionsFileDescription(int32_t inInstrument,
                                           JuceBrevoniLib::SamplesManagerDescription& outDescription);

    std::array<Slot, kNbSlots> mSlots{};
};
} // namespace Brevoni::WrapperLib
