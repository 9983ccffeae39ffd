#pragma once

#include "Preset/IPresetParamWrapper.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Brevoni::WrapperLib
{
class IParametersModifier;
struct ParamDescriptor;

// Moves preset values into and out of the live parameters of one component, keyed
// by the descriptors of the instrument on each slot. It decides what a value missing
// from a preset means (the default), carries values saved by an older version of an
// instrument over to the current items and ranges, repairs data of the wrong size and
// leaves out of saved presets what need not be there.
//
// No lock: a context hook and the transfers that depend on it run on one thread.
class PresetParamWrapper : public JuceBrevoniLib::IPresetParamWrapper
{
public:
    // Flag masks of the contexts.
    static constexpr uint32_t kHostStateMask = 0x1;
    static constexpr uint32_t kPresetMask = 0x2;
    static constexpr uint32_t kProcessorStateMask = 0x9;

    PresetParamWrapper(JuceBrevoniLib::IPresetManager* inOwner, IParametersModifier* inParameters,
                       uint32_t inFlagMask = 0, int32_t inChangeSource = 0);

    void ResetContext() override { mFlagMask = 0; }
    void BeginStateContext() override;
    void BeginLoad() override { BeginPresetContext(); }
    void BeginSave() override { BeginPresetContext(); }
    void SetParamFromPreset(const JuceBrevoniLib::PresetData& inPreset, unsigned inParamId) override;
    void StoreParamInPreset(JuceBrevoniLib::PresetData& ioPreset, unsigned inParamId) override;
    std::string GetParamName(unsigned inParamId) override;
    int GetParamPart(unsigned inParamId) override;
    void GetParamIds(std::vector<unsigned>& outIds, unsigned inSlot) override;
    std::string GetInstrumentVersion(int inInstrument) override;

    uint32_t mFlagMask;
    int32_t mChangeSource;

private:
    void BeginPresetContext();
    // Name of the parameter in a preset: slot 1 and 2 names carry the slot's prefix.
    bool GetPresetKey(unsigned inParamId, const ParamDescriptor& inDesc, std::string& outKey) const;
    void SetFloatFromPreset(const JuceBrevoniLib::PresetData& inPreset, unsigned inParamId,
                            const ParamDescriptor& inDesc, const std::string& inKey);
    void SetDataFromPreset(const JuceBrevoniLib::PresetData& inPreset, unsigned inParamId,
                           const ParamDescriptor& inDesc, const std::string& inKey);
    void SetDefault(unsigned inParamId, const ParamDescriptor& inDesc);
    void SetFloat(unsigned inParamId, float inValue);
    // False when the value cannot be carried over and nothing is to be set.
    bool ConvertFromSavedVersion(const JuceBrevoniLib::PresetData& inPreset, unsigned inParamId,
                                 const ParamDescriptor& inDesc, const std::string& inKey, float& ioValue) const;
    std::string GetSavedVersion(const JuceBrevoniLib::PresetData& inPreset, unsigned inParamId) const;

    IParametersModifier* mParameters;
};
} // namespace Brevoni::WrapperLib
