#pragma once

#include <cstdint>
#include <string>

namespace Brevoni::WrapperLib
{
class BaseParameter;
class IParametersModifier;
class ParamValue;

// What the parameter actions and the preferences ask of the edit controller, which
// owns the live parameters of every slot. Every operation belongs to the message
// thread.
class IParamManager
{
public:
    // The kinds of PostParamMessage.
    static constexpr int32_t kMessageSetAndNotify = 0;
    static constexpr int32_t kMessageSetFromSource = 1;

    virtual ~IParamManager() = default;

    // Throws std::out_of_range "ParamInterface <id> not found" when no parameter has
    // the id.
    virtual BaseParameter& GetParamInterface(uint32_t inParamId) = 0;
    // Kind 1 is handled as a change of inChangeSource, checked and forwarded like any
    // other; kind 0 only sets the parameter and tells its listeners. Handled at once
    // on the message thread, queued to it from any other.
    virtual void PostParamMessage(int32_t inKind, int32_t inChangeSource, uint32_t inParamId,
                                  const ParamValue& inValue) = 0;
    // The host's edit gesture around a change, for the parameter and those mapped
    // onto it.
    virtual void BeginEdit(int32_t inChangeSource, uint32_t inParamId) = 0;
    virtual void EndEdit(int32_t inChangeSource, uint32_t inParamId) = 0;
    // The three do nothing when no parameter has the id; none tells listeners.
    virtual void SetParamTitle(uint32_t inParamId, const std::string& inTitle) = 0;
    virtual void SetParamNormalizedValue(uint32_t inParamId, float inValue) = 0;
    virtual void SetParamUnit(uint32_t inParamId, const std::string& inUnit) = 0;
    // Whether the preset manager is preloading or loading a preset; false while there
    // is no preset manager.
    virtual bool IsPresetLoading() const = 0;
    // Reads and writes values by identifier, and holds the slots' descriptors.
    virtual IParametersModifier& GetParametersModifier() = 0;
};
} // namespace Brevoni::WrapperLib
