#pragma once

#include "GUI/GuiParamController.h"

#include "DeclarativeUI/smart/IEngineTextKeeper.h"
#include "DeclarativeUI/smart/IParameterController.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Brevoni::JuceBrevoniLib
{
class MidiAssignable;
}

namespace Brevoni::JuceBrevoniLib::DeclarativeUI
{
class IViewControlled;
}

namespace Brevoni::WrapperLib
{
class BaseParameter;
class ParamMappingMgr;
struct ParamDescriptor;

// The parameter controller of the panel's widgets: answers from the live parameter
// and its descriptor at the time of each call, writes through the edit controller
// with its own change source, and keeps the widget and its MIDI-learn overlay in step
// with MIDI learn and hardware map assignment. Message thread only.
class VozedGuiParamController : public GuiParamController,
                                public JuceBrevoniLib::DeclarativeUI::IParameterController,
                                public JuceBrevoniLib::DeclarativeUI::IEngineTextKeeper
{
public:
    // Internal parameters of MIDI learn that every controller may follow.
    static constexpr uint32_t kMidiAssignModeId = 0x80000001u;
    static constexpr uint32_t kLearnTargetId = 0x80000002u;
    static constexpr uint32_t kAssignmentChangedId = 0x80000004u;
    // Rows of the mandatory internal parameters of hardware map assignment.
    static constexpr uint32_t kMapAssignModeOnRow = 14;
    static constexpr uint32_t kMacroAssignIndexRow = 18;
    static constexpr uint32_t kCurrentMapAssignTargetRow = 19;

    // Throws what IParamManager::GetParamInterface throws when a learn parameter the
    // descriptor needs is missing. inView and inMappingMgr may be null.
    VozedGuiParamController(IParamManager& ioManager, uint32_t inParamId, juce::Component* inOwner,
                            JuceBrevoniLib::DeclarativeUI::IViewControlled* inView, const ParamDescriptor& inDescriptor,
                            ParamMappingMgr* inMappingMgr);
    ~VozedGuiParamController() override;

    // Points the controller at another parameter; the learn listeners and the change
    // source stay as they are.
    void Rebind(uint32_t inNewParamId, const ParamDescriptor& inDescriptor);

    void ParamChangedNotification(uint32_t inParamId, const ParamValue* inValue, int32_t inChangeSource) override;

    // IParameterController
    float GetValue() const override;
    JuceBrevoniLib::DeclarativeUI::ParamDataRef GetDataValue() const override;
    std::string GetDataValueAsString() const override;
    bool HasName() const override;
    bool IsDiscrete() const override;
    int32_t GetItemCount() const override;
    int32_t GetDiscreteIndex() const override;
    bool IsResetable() const override;
    float GetNormalizedValue() const override { return GetValue(); }
    float GetDefaultNormalizedValue() const override;
    float GetResetValue() const override;
    int32_t GetEngineParamIndex() const override;
    int32_t GetSteinbergId() const override;
    std::string GetDescriptorName() const override;
    std::string GetParamName() const override;
    // The engine's text where it is known for the value; never throws: a value text
    // that is no number is shown as it is, and logged.
    std::string GetValueText() const override;
    std::string GetDescriptionText() const override;
    std::string GetUnit() const override;
    std::vector<std::string> GetItemNames() const override;
    const MappingTools::Mapping& GetMapping() const override;
    bool IsMidiAssignable() const override;
    bool IsMappable() const override;
    bool IsAutomatable() const override;
    bool IsPersistent() const override;
    bool IsBypass() const override;
    bool IsDataParam() const override;
    void BeginGesture() override;
    void EndGesture() override;
    bool SelectForMidiLearn(bool inUnassign, bool inSwitchMode) override;
    void SetNormalizedValue(float inValue, bool inNotify) override;
    void SetDataValue(const void* inData, std::size_t inSize, bool inNotify) override;
    bool IsSelectedForMidiLearn() const override;
    uint32_t GetParamId() const override { return mParamId; }

    // IEngineTextKeeper
    void KeepEngineText(const std::string& inText) override;

    const ParamDescriptor& GetDescriptor() const { return *mDescriptor; }

protected:
    void OnParamChanged(const ParamValue* inValue) override;
    void OnParamValue(const ParamValue* inValue) override;

private:
    // The one parameter a mappable parameter drives, when it drives exactly one.
    struct MappedTarget
    {
        bool mMapped = false;
        int32_t mId = -1;
    };

    void ListenToLearnParams();
    void ListenTo(BaseParameter& ioParam);
    void StopListeningToLearnParams();
    BaseParameter& Param() const;
    MappedTarget FindMappedTarget() const;
    JuceBrevoniLib::MidiAssignable* FindOverlay() const;
    // The parameter that the widget edits now (its macro parameter), -1 when none.
    int32_t GetSelectedParamId() const;
    static float MandatoryValue(BaseParameter* inParam);
    // The learn and assignment parameters drive the overlay; the first that matches wins.
    void HandleLearnParams(uint32_t inParamId, const ParamValue* inValue, JuceBrevoniLib::MidiAssignable& ioOverlay);
    void OnLearnTargetChanged(float inValue, JuceBrevoniLib::MidiAssignable& ioOverlay);
    void OnAssignmentChanged(const ParamValue* inValue, JuceBrevoniLib::MidiAssignable& ioOverlay);
    void CopyToActiveEntries(const ParamValue* inValue);
    void ShowValueInView();
    std::string FormatTimeText(const std::string& inUnit) const;

    JuceBrevoniLib::DeclarativeUI::IViewControlled* mView;
    const ParamDescriptor* mDescriptor;
    ParamMappingMgr* mMappingMgr;
    // What the controller listens to beside its parameter, in registration order.
    std::vector<uint32_t> mLearnParamIds;
};
} // namespace Brevoni::WrapperLib
