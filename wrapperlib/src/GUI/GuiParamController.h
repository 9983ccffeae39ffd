#pragma once

#include "Params/IParamListener.h"

#include <cstdint>

namespace juce
{
class Component;
}

namespace Brevoni::WrapperLib
{
class IParamManager;

// One widget's link to one parameter: it registers with the parameter for the life
// of the widget and gets its own change source, so that the widget's own changes are
// never handed back to it. Message thread only.
class GuiParamController : public IParamListener
{
public:
    GuiParamController(IParamManager& ioManager, uint32_t inParamId, juce::Component* inOwner);
    ~GuiParamController() override;
    GuiParamController(const GuiParamController&) = delete;
    GuiParamController& operator=(const GuiParamController&) = delete;

    // Changes of the bound parameter from elsewhere: the values a MIDI controller only
    // shows (kSourceMidiShown) go to OnParamValue, every other change to OnParamChanged.
    void ParamChangedNotification(uint32_t inParamId, const ParamValue* inValue, int32_t inChangeSource) override;

    uint32_t GetBoundParamId() const { return mParamId; }
    int32_t GetSourceId() const { return mSourceId; }

protected:
    virtual void OnParamChanged(const ParamValue* inValue) = 0;
    virtual void OnParamValue(const ParamValue* /*inValue*/) {}
    // Moves the registration; the change source stays the one handed out first.
    void MoveRegistration(uint32_t inNewParamId);

    IParamManager* mManager;
    uint32_t mParamId;
    int32_t mSourceId;
    juce::Component* mOwner;
};
} // namespace Brevoni::WrapperLib
