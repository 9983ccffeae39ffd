#pragma once

#include "DeclarativeUI/smart/ModulationManagerDest.h"
#include "widgets/buttons/ButtonControlled.h"

#include <boost/signals2/signal.hpp>

#include <cstdint>
#include <string>

namespace Brevoni::JuceBrevoniLib
{
// An on/off button whose parameter list is: 0 the on/off value, 1 a two-valued
// modulation amount that modulation routing re-points to the selected source, and
// optionally 2 a four-valued feedback from the engine (0 off, 1 not assigned off,
// 2 assigned on, 3 on). While routing has a source selected ("assigned") a click
// toggles the amount instead of the value. The button is usable exactly while
// assigned or while the feedback is 0 or 3. Element "modbutton". Message thread only.
class ModulableButton : public ButtonControlled, public DeclarativeUI::ModulationManagerDest
{
public:
    static constexpr juce::uint32 kDefaultModColour = 0xFFE88723u;

    // Throws CException unless the parameters are as described above.
    ModulableButton(const std::string& inTitle, bool inToggle,
                    DeclarativeUI::IParameterControllerGenerator* inGenerator, const ParamIds& inParamIds);
    ~ModulableButton() override;

    static void RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry);

    void SetModColour(juce::Colour inColour) { mModColour = inColour; }
    bool IsAssigned() const { return mAssigned; }
    std::int32_t GetFeedbackState() const { return mFeedbackState; }
    // Used by routing: changes of the assigned state only.
    void SetAssigned(bool inAssigned);

    // ModulationManagerDest
    std::int32_t GetAmountParamIdx() override { return kAmountIndex; }
    std::int32_t GetActivatedParamIdx() override { return -1; }
    std::int32_t GetAssignedParamIdx() override { return -1; }
    void SetDestIndex(std::int32_t /*inDestIndex*/) override {}
    float GetNoModulationValue(std::int32_t /*inSourceIndex*/) override { return 0.0f; }
    void SetHasModulation(bool inHasModulation) override { SetAssigned(inHasModulation); }

    void ParamChanged(std::uint32_t inId) override;
    void AppendParamDisplayInfo(DeclarativeUI::ParamDisplayInfos& outList) override;
    void mouseDown(const juce::MouseEvent& inEvent) override;
    void mouseUp(const juce::MouseEvent& inEvent) override;
    void PaintComponent(juce::Graphics& inGraphics) override;

private:
    static constexpr std::int32_t kAmountIndex = 1;
    static constexpr std::int32_t kFeedbackIndex = 2;

    DeclarativeUI::IParameterController& Entry(std::int32_t inIndex);
    void CheckParameters();
    void UpdateEnablement();
    bool AmountIsOn();
    void ToggleAmount();
    // The press belongs to MIDI learn.
    bool TakenByLearning(const juce::MouseEvent& inEvent);

    bool mAssigned = false;
    bool mHasFeedback = false;
    juce::Colour mModColour{kDefaultModColour};
    std::int32_t mFeedbackState = 0;
    bool mPressTaken = false;
    boost::signals2::signal<void(int)> mHasModulation;
};
} // namespace Brevoni::JuceBrevoniLib
