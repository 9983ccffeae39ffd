#pragma once

// What the fake controllers of the parameter-model tests share: the lookups and
// registrations of IParamManager answered through their own GetParamInterface and
// PostParamMessage.

#include "Params/BaseParameter.h"
#include "Params/IParamManager.h"
#include "Params/ParamValue.h"
#include "Params/IParametersModifier.h"

#include <stdexcept>
#include <string>

namespace Brevoni::WrapperLib::Testing
{
class FakeParamManagerBase : public IParamManager
{
public:
    IMidiAssignmentManager* GetMidiAssignmentManager() override { return nullptr; }
    bool SetParamFromX(int32_t inSource, uint32_t inId, const ParamValue& inValue) override
    {
        PostParamMessage(kMessageSetFromSource, inSource, inId, inValue);
        return true;
    }
    void NotifyEditorValueSet(uint32_t, juce::Component*) override {}
    void NotifyEditorGestureBegin(uint32_t, juce::Component*) override {}
    void NotifyEditorGestureEnd(uint32_t, juce::Component*) override {}
    void SetParamMapping(uint32_t, const MappingTools::Mapping&) override {}
    int32_t AddParamListener(uint32_t inId, IParamListener* inListener, void*) override
    {
        if (BaseParameter* param = Find(inId))
            param->AddListener(inListener);
        mNextSource += 2;
        return mNextSource - 2;
    }
    void RemoveParamListener(uint32_t inId, IParamListener* inListener) override
    {
        if (BaseParameter* param = Find(inId))
            param->RemoveListener(inListener);
    }
    void ChangeRegisteredController(IParamListener* inListener, uint32_t inOldId, uint32_t inNewId) override
    {
        RemoveParamListener(inOldId, inListener);
        if (BaseParameter* param = Find(inNewId))
            param->AddListener(inListener);
    }
    // MIDI learn as a widget starts it: the last selection is kept as the target.
    void SetLastSelectedParameterId(int32_t inId, bool inRemove, bool, juce::Component*) override
    {
        mLearnTarget = inRemove ? -1 : inId;
    }
    int32_t MIDICCAssignmentParamChanged() override { return mLearnTarget; }
    BaseParameter* GetInternalMandatoryParam(uint32_t inIndex) override
    {
        int32_t id = IParametersModifier::kNoParamId;
        if (!GetParametersModifier().GetTemplateParamId(inIndex, &id, 0) || id == IParametersModifier::kNoParamId)
            return nullptr;
        return Find(static_cast<uint32_t>(id));
    }
    BaseParameter& GetReservedVstParam(uint32_t inIndex, uint32_t inSlot) override
    {
        int32_t id = IParametersModifier::kNoParamId;
        if (!GetParametersModifier().GetBrowsingParamId(inIndex, &id, inSlot))
            throw std::out_of_range("ParamInterface for reserved vst not found");
        return GetParamInterface(static_cast<uint32_t>(id));
    }
    BaseParameter& GetReservedInternalParam(uint32_t inIndex, uint32_t inSlot) override
    {
        int32_t id = IParametersModifier::kNoParamId;
        if (!GetParametersModifier().GetHardwareParamId(inIndex, &id, inSlot))
            throw std::out_of_range("ParamInterface for reserved internal not found");
        return GetParamInterface(static_cast<uint32_t>(id));
    }

private:
    BaseParameter* Find(uint32_t inId)
    {
        try
        {
            return &GetParamInterface(inId);
        }
        catch (const std::out_of_range&)
        {
            return nullptr;
        }
    }

    int32_t mNextSource = 9;
    int32_t mLearnTarget = -1;
};
} // namespace Brevoni::WrapperLib::Testing
