#pragma once

#include <cstdint>
#include <string>

namespace juce
{
class Component;
}

namespace Brevoni::MappingTools
{
class Mapping;
}

namespace Brevoni::WrapperLib
{
class BaseParameter;
class IMidiAssignmentManager;
class IParamListener;
class IParametersModifier;
class ParamValue;

// What widgets, builders, parameter actions, the preferences and the mapping manager
// ask of the edit controller, which owns the live parameters of every slot. Every
// operation belongs to the message thread.
class IParamManager
{
public:
    // The kinds of PostParamMessage.
    static constexpr int32_t kMessageSetAndNotify = 0;
    static constexpr int32_t kMessageSetFromSource = 1;
    static constexpr int32_t kMessageApplyPresetState = 2;
    // A mappable that follows its target: a change like kind 1, which the host hears
    // as a whole gesture of the mappable's own.
    static constexpr int32_t kMessageSetMirror = 3;

    virtual ~IParamManager() = default;

    virtual IMidiAssignmentManager* GetMidiAssignmentManager() = 0;

    // The one road of a change: checked against the parameter's descriptor, stored,
    // told to the listeners and sent on to the host or the processor as the change
    // source decides. False when the change was refused, a send failed or the source
    // only shows the value (6).
    virtual bool SetParamFromX(int32_t inChangeSource, uint32_t inParamId, const ParamValue& inValue) = 0;
    // Kind 1 is handled as a change of inChangeSource, checked and forwarded like any
    // other; kind 0 only sets the parameter and tells its listeners. Handled at once
    // on the message thread, queued to it from any other.
    virtual void PostParamMessage(int32_t inKind, int32_t inChangeSource, uint32_t inParamId,
                                  const ParamValue& inValue) = 0;
    // The host's edit gesture around a change, for the parameter and those mapped
    // onto it.
    virtual void BeginEdit(int32_t inChangeSource, uint32_t inParamId) = 0;
    virtual void EndEdit(int32_t inChangeSource, uint32_t inParamId) = 0;

    // What a widget did, for the editor view; nothing while no view is open.
    virtual void NotifyEditorValueSet(uint32_t inParamId, juce::Component* inOwner) = 0;
    virtual void NotifyEditorGestureBegin(uint32_t inParamId, juce::Component* inOwner) = 0;
    virtual void NotifyEditorGestureEnd(uint32_t inParamId, juce::Component* inOwner) = 0;

    // These do nothing when no parameter has the id; none tells listeners.
    virtual void SetParamTitle(uint32_t inParamId, const std::string& inTitle) = 0;
    virtual void SetParamNormalizedValue(uint32_t inParamId, float inValue) = 0;
    virtual void SetParamMapping(uint32_t inParamId, const MappingTools::Mapping& inMapping) = 0;
    virtual void SetParamUnit(uint32_t inParamId, const std::string& inUnit) = 0;

    // Registers the listener with the parameter when it exists and hands out the
    // change source the listener's own changes carry (9, 11, 13, ...), also for an
    // unknown id.
    virtual int32_t AddParamListener(uint32_t inParamId, IParamListener* inListener, void* inOwner) = 0;
    virtual void RemoveParamListener(uint32_t inParamId, IParamListener* inListener) = 0;
    // Moves the listener's registration from one parameter to another.
    virtual void ChangeRegisteredController(IParamListener* inListener, uint32_t inOldParamId,
                                            uint32_t inNewParamId) = 0;

    // Throws std::out_of_range "ParamInterface <id> not found" when no parameter has
    // the id.
    virtual BaseParameter& GetParamInterface(uint32_t inParamId) = 0;
    // Null for a row past the table or a parameter the instrument lacks.
    virtual BaseParameter* GetInternalMandatoryParam(uint32_t inIndex) = 0;
    // Throw std::out_of_range naming the reserved parameter when it is missing.
    virtual BaseParameter& GetReservedVstParam(uint32_t inIndex, uint32_t inSlot) = 0;
    virtual BaseParameter& GetReservedInternalParam(uint32_t inIndex, uint32_t inSlot) = 0;

    // MIDI learn from a widget: selects the parameter (or what it maps to) as the
    // target of the next moved controller; inRemove takes its assignment away instead,
    // inSwitchMode switches learn mode on or off with it.
    virtual void SetLastSelectedParameterId(int32_t inParamId, bool inRemove, bool inSwitchMode,
                                            juce::Component* inOwner) = 0;
    // The current MIDI-learn target, -1 when none.
    virtual int32_t MIDICCAssignmentParamChanged() = 0;

    // Whether the preset manager is preloading or loading a preset; false while there
    // is no preset manager.
    virtual bool IsPresetLoading() const = 0;
    // Reads and writes values by identifier, and holds the slots' descriptors.
    virtual IParametersModifier& GetParametersModifier() = 0;
};
} // namespace Brevoni::WrapperLib
