#pragma once

#include "DeclarativeUI/smart/IViewControlled.h"
#include "widgets/buttons/Button.h"
#include "widgets/buttons/ButtonTimerReset.h"

#include <cstdint>
#include <string>

namespace Brevoni::WrapperLib
{
class IMidiLearnManager;
}

namespace Brevoni::JuceBrevoniLib
{
// The parameter values a bound button writes for its two states.
struct ButtonControlledAttributes
{
    bool mInvert = false;
    float mOnValue = 1.0f;
    float mOffValue = 0.0f;
    // Only the value signal fires; the parameter is left alone.
    bool mMidiOnly = false;
    // The MIDI-learn overlay is drawn as an outline rather than a fill.
    bool mMidiCCDisplay = false;
};

// A button whose two states are two values of one parameter. A press writes the
// value of the new state in one edit gesture, unless the parameter already holds it;
// a change of the parameter sets the state without writing back, optionally fading
// out before it switches off. Message thread only.
class ButtonControlled : public Button, public DeclarativeUI::IViewControlled, public ButtonControlledAttributes
{
public:
    ButtonControlled(const std::string& inTitle, bool inToggle,
                     DeclarativeUI::IParameterControllerGenerator* inGenerator, std::uint32_t inParamId);
    // For buttons that keep further parameters after the one they toggle.
    ButtonControlled(const std::string& inTitle, bool inToggle,
                     DeclarativeUI::IParameterControllerGenerator* inGenerator, const ParamIds& inParamIds);
    ~ButtonControlled() override;

    // Adds the creators of "buttoncontrolled" and "icon-buttoncontrolled".
    static void RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry);

    // Throws CException for a bad description.
    void InitFromNode(XMLNode& inNode, const std::string& inTitle, WrapperLib::IMidiLearnManager* inMidiManager,
                      UIBuildContext& ioContext, const ToggleAttributes& inToggle,
                      const DeclarativeUI::ParametersAttributes& inParameters);
    void SetButtonControlledAttributes(const XMLNode& inNode, const std::string& inTitle, UIBuildContext& ioContext);

    void mouseDown(const juce::MouseEvent& inEvent) override;
    void mouseUp(const juce::MouseEvent& inEvent) override;
    void UpdateAfterChildrenLoading() override;
    void PaintComponent(juce::Graphics& inGraphics) override;
    void SetToggleState(bool inState) override;
    // The bound parameter changed, whoever changed it.
    void ParamChanged(std::uint32_t inId) override;

    void UpdateParameterFromToggleState();
    ButtonTimerReset& GetResetTimer() { return mResetTimer; }

private:
    void FillLearnOverlay(juce::Graphics& inGraphics);
    float ClampedValue();
    bool ParameterSaysOn(float inValue);
    // The press belongs to MIDI learn while an assignment is going on.
    bool IsAssigning();

    ButtonTimerReset mResetTimer;
    bool mPressTakenByLearning = false;
};
} // namespace Brevoni::JuceBrevoniLib
