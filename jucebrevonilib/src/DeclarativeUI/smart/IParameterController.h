#pragma once

#include "basictools/math/mapping/Mapping.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Brevoni::JuceBrevoniLib::DeclarativeUI
{
// The bytes of a parameter's value as the parameter holds them; valid until the
// value changes.
struct ParamDataRef
{
    const std::uint8_t* mData = nullptr;
    std::int32_t mSize = 0;
};

// The GUI side of one bound parameter: what a widget's binding asks of the
// parameter and how it writes it. The edit controller implements it. Every answer
// is read from the parameter at the time of the call. Message thread only.
class IParameterController
{
public:
    virtual ~IParameterController() = default;
    virtual float GetValue() const = 0;
    virtual ParamDataRef GetDataValue() const = 0;
    // The value's bytes as text, up to the first zero byte.
    virtual std::string GetDataValueAsString() const = 0;
    virtual bool HasName() const = 0;
    virtual bool IsDiscrete() const = 0;
    virtual std::int32_t GetItemCount() const = 0;
    // The item the current value selects: 0 without items, else the value times the
    // item count, clamped to the items.
    virtual std::int32_t GetDiscreteIndex() const = 0;
    virtual bool IsResetable() const = 0;
    // The current value, which parameters keep normalised.
    virtual float GetNormalizedValue() const = 0;
    // The value the parameter starts from.
    virtual float GetDefaultNormalizedValue() const = 0;
    // Where a reset (a double click, a reset glide) brings the parameter back to: the
    // description's reset value where it gives one, else the default.
    virtual float GetResetValue() const = 0;
    virtual std::int32_t GetEngineParamIndex() const = 0;
    // The host's id linked to the parameter, -1 when none is.
    virtual std::int32_t GetSteinbergId() const = 0;
    // The name the instrument's description gives.
    virtual std::string GetDescriptorName() const = 0;
    // The name the parameter has now, which a title change may have replaced.
    virtual std::string GetParamName() const = 0;
    virtual std::string GetValueText() const = 0;
    virtual std::string GetDescriptionText() const = 0;
    virtual std::string GetUnit() const = 0;
    // The display names of a discrete parameter's items, in order; empty otherwise.
    virtual std::vector<std::string> GetItemNames() const = 0;
    virtual const MappingTools::Mapping& GetMapping() const = 0;
    virtual bool IsMidiAssignable() const = 0;
    virtual bool IsMappable() const = 0;
    virtual bool IsAutomatable() const = 0;
    // False for a parameter that is neither saved in the host's state nor in presets
    // and does not mark the preset modified.
    virtual bool IsPersistent() const = 0;
    virtual bool IsBypass() const = 0;
    // Whether the parameter holds a block of bytes rather than a float.
    virtual bool IsDataParam() const = 0;
    virtual void BeginGesture() = 0;
    virtual void EndGesture() = 0;
    // Returns whether MIDI learn (or a hardware map assignment) is active afterwards.
    virtual bool SelectForMidiLearn(bool inUnassign, bool inSwitchMode) = 0;
    // With notify, the controller also tells the plug-in view and the binding.
    virtual void SetNormalizedValue(float inValue, bool inNotify) = 0;
    virtual void SetDataValue(const void* inData, std::size_t inSize, bool inNotify) = 0;
    virtual bool IsSelectedForMidiLearn() const = 0;
    virtual std::uint32_t GetParamId() const = 0;
};
} // namespace Brevoni::JuceBrevoniLib::DeclarativeUI
