#pragma once

#include "Params/BaseParameter.h"
#include "basictools/math/mapping/Mapping.h"

#include <public.sdk/source/vst/vstparameters.h>

#include <string>
#include <vector>

namespace Brevoni::WrapperLib
{
// A live parameter the host sees: at the same time a VST3 parameter, whose normalized
// value is the one the host reads, and a BaseParameter mirroring it as a float.
// Discrete parameters show their item names; continuous ones their mapped plain value.
class VstParam : public Steinberg::Vst::Parameter, public BaseParameter
{
public:
    VstParam(uint32_t inId, bool inIsDiscrete, const std::string& inDisplayName, const std::string& inUnit,
             float inDefaultNormalized, int32_t inVstFlags, const std::vector<std::string>& inItemNames,
             int32_t inVstUnitId, const MappingTools::Mapping& inMapping);

    void toString(Steinberg::Vst::ParamValue inNormalized, Steinberg::Vst::String128 outString) const override;
    bool fromString(const Steinberg::Vst::TChar* inString, Steinberg::Vst::ParamValue& outNormalized) const override;
    Steinberg::Vst::ParamValue toPlain(Steinberg::Vst::ParamValue inNormalized) const override;
    Steinberg::Vst::ParamValue toNormalized(Steinberg::Vst::ParamValue inPlain) const override;

    const ParamValue* GetValue() override;
    void SetName(const std::string& inName) override;

    const MappingTools::Mapping& GetMapping() const { return mMapping; }
    void SetMapping(const MappingTools::Mapping& inMapping) { mMapping = inMapping; }

    OBJ_METHODS(VstParam, Steinberg::Vst::Parameter)

protected:
    // Host automation and a host state (kSourceHost, kSourceState) are stored as the
    // host sent them; every other source goes through the SDK, which clamps and raises
    // its change notification.
    void OnValueSet(const ParamValue& inValue, int32_t inChangeSource) override;

private:
    bool FindItem(const Steinberg::Vst::TChar* inString, size_t& outIndex) const;

    MappingTools::Mapping mMapping;
};
} // namespace Brevoni::WrapperLib
