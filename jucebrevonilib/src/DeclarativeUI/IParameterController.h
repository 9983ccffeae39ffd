#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Brevoni::JuceBrevoniLib::DeclarativeUI
{
// The GUI side of one bound parameter: what a widget's binding asks of the
// parameter and how it writes it. The edit controller implements it.
class IParameterController
{
public:
    virtual ~IParameterController() = default;
    virtual float GetValue() const = 0;
    virtual bool IsDiscrete() const = 0;
    virtual std::int32_t GetItemCount() const = 0;
    virtual float GetNormalizedValue() const = 0;
    virtual std::int32_t GetEngineParamIndex() const = 0;
    virtual std::string GetDescriptorName() const = 0;
    virtual std::string GetParamName() const = 0;
    virtual std::string GetValueText() const = 0;
    virtual std::string GetDescriptionText() const = 0;
    // The display names of a discrete parameter's items, in order; empty otherwise.
    virtual std::vector<std::string> GetItemNames() const = 0;
    virtual bool IsMidiAssignable() const = 0;
    virtual void BeginGesture() = 0;
    virtual void EndGesture() = 0;
    // Returns whether MIDI learn is active afterwards.
    virtual bool SelectForMidiLearn(bool inUnassign, bool inSwitchMode) = 0;
    // With notify, the controller also tells the plug-in view and the binding.
    virtual void SetNormalizedValue(float inValue, bool inNotify) = 0;
    virtual void SetDataValue(const void* inData, std::size_t inSize, bool inNotify) = 0;
    virtual std::uint32_t GetParamId() const = 0;
};
} // namespace Brevoni::JuceBrevoniLib::DeclarativeUI
