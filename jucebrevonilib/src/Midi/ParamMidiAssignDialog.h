#pragma once

#include "DeclarativeUI/smart/ISmartComponentListener.h"
#include "DeclarativeUI/smart/IViewControlled.h"
#include "widgets/opengl/OpenGLRenderedSmartComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>
#include <juce_gui_extra/juce_gui_extra.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Brevoni::WrapperLib
{
class IMidiLearnManager;
}

namespace Brevoni::JuceBrevoniLib
{
class Button;

// The dialog that MIDI learn opens beside the clicked widget: the parameter's name
// and its controller in the current user table, with the controller's range, its
// relative mode and the removal of the assignment. It watches the assignment record
// (to follow edits made elsewhere) and the learn mode (it closes with it). One per
// view, built hidden with the shared components as "Midi_Assignment_Dialog"; a new
// assignment closes it.
// Message thread only.
class ParamMidiAssignDialog : public OpenGLRenderedSmartComponent,
                              public DeclarativeUI::ISmartComponentListener,
                              public DeclarativeUI::IViewControlled,
                              public juce::Button::Listener,
                              public juce::Slider::Listener
{
public:
    static constexpr const char* kName = "Midi_Assignment_Dialog";
    static constexpr int kWidth = 310;
    static constexpr int kHeight = 120;
    // How far the dialog keeps from its target, its own size included.
    static constexpr int kHorizontalRoom = 330;
    static constexpr int kVerticalRoom = 140;
    static constexpr juce::uint32 kDisabledTextColour = 0xFF808080u;

    // inWatchedIds: the assignment record's parameter, then the learn mode's.
    ParamMidiAssignDialog(WrapperLib::IMidiLearnManager& ioManager,
                          DeclarativeUI::IParameterControllerGenerator* inGenerator,
                          const std::vector<std::uint32_t>& inWatchedIds);
    ~ParamMidiAssignDialog() override;

    void SetParamId(std::int32_t inParamId) { mParamId = inParamId; }
    std::int32_t GetParamId() const { return mParamId; }
    // Fills the controls for the parameter from the current user table.
    void UpdateContent();
    // Beside the target, where the window has room: left of it first, then right;
    // above it first, then below.
    void PlaceNextToComponent(const juce::Component& inTarget);
    bool IsPlacedLeft() const { return mPlacedLeft; }
    bool IsPlacedAbove() const { return mPlacedAbove; }

    // SmartComponent
    void PaintComponent(juce::Graphics& ioGraphics) override;
    void resized() override;
    // ISmartComponentListener: the close button.
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent) override;
    // IViewControlled: the watched parameters.
    void ParamChanged(std::uint32_t inId) override;
    // juce::Button::Listener and juce::Slider::Listener
    void buttonClicked(juce::Button* inButton) override;
    void sliderValueChanged(juce::Slider* inSlider) override;

    // For the tests, which press the controls as a user would.
    juce::Label& GetParamNameLabel() { return mParamNameLabel; }
    juce::Label& GetStatusLabel() { return mStatusLabel; }
    juce::Label& GetAssignmentLabel() { return mAssignmentLabel; }
    juce::TextButton& GetUnassignButton() { return mUnassignButton; }
    juce::Slider& GetMinSlider() { return mMinSlider; }
    juce::Slider& GetMaxSlider() { return mMaxSlider; }
    juce::ToggleButton& GetRelativeToggle() { return mRelativeToggle; }
    Button* GetCloseButton() const { return mCloseButton; }
    std::int32_t GetController() const { return mController; }
    std::int32_t GetChannel() const { return mChannel; }

private:
    void AddLabel(juce::Label& ioLabel, const std::string& inText, juce::Rectangle<int> inBounds);
    void AddCloseButton();
    void ShowUnassigned();
    void ShowAssigned();
    std::string DescribeController() const;
    void SetStatusColour(juce::Colour inColour);
    void SetControlsEnabled(bool inEnabled);
    bool IsAssigned() const { return mController != -1 && mChannel != -1; }
    void ShowValueBubble(juce::Slider& inSlider);

    std::unique_ptr<juce::BubbleMessageComponent> mValueBubble;
    juce::Label mTitleLabel;
    // Owned by the component tree, as every smart child is.
    Button* mCloseButton = nullptr;
    juce::Component mBody;
    juce::Label mLearnLabel;
    juce::Label mParamNameLabel;
    juce::Label mMinLabel;
    juce::Label mMaxLabel;
    juce::Label mStatusLabel;
    juce::Label mAssignmentLabel;
    juce::TextButton mUnassignButton;
    juce::Slider mMinSlider;
    juce::Slider mMaxSlider;
    juce::ToggleButton mRelativeToggle;
    WrapperLib::IMidiLearnManager& mManager;
    std::uint32_t mAssignmentChangedId;
    std::uint32_t mAssignModeId;
    std::int32_t mParamId = -1;
    std::int32_t mController = -1;
    std::int32_t mChannel = -1;
    bool mPlacedLeft = true;
    bool mPlacedAbove = true;
};
} // namespace Brevoni::JuceBrevoniLib
