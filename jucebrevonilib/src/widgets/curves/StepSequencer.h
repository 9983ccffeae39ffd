#pragma once

#include "DeclarativeUI/smart/ISmartComponentListener.h"
#include "DeclarativeUI/smart/IViewControlled.h"
#include "DeclarativeUI/smart/SmartComponent.h"
#include "widgets/editing/EditGestureSet.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Brevoni::JuceBrevoniLib
{
namespace DeclarativeUI
{
struct ComponentCreation;
class ComponentRegistry;
} // namespace DeclarativeUI
class Slider;

// What a "step-sequencer" element says beyond its parameters.
struct StepSequencerAttributes
{
    juce::Colour mAccentColour{0u};
    juce::Colour mCurrentColour{0u};
    juce::Colour mAxisColour{0u};
    bool mDrawGradient = true;
    float mGradientAlpha = 0.3f;
    bool mGlowOnAxis = false;
    std::int32_t mStepCount = 0;
    std::int32_t mMinTrackLength = 0;
    bool mLink = true;
    bool mAccent = true;
    bool mUniformStepsColour = false;
};

// The editor of a step sequence over its step sliders, which are its children: a
// drag across them draws the steps (freehand, as a straight line, or back to the
// middle), the playing step shows with a fading trail, steps beyond the track length
// are greyed out, accented steps take the accent colour and tied steps are drawn as
// one bar. With the control key a press leaves the drag to the pressed slider.
//
// Parameters: the track length, the current step, then, when the element asks for
// them, one link per step (from position 2) and one accent per step (from position
// 1 + n without links, 2 + n with them). Message thread only.
class StepSequencer : public DeclarativeUI::SmartComponent,
                      public DeclarativeUI::IViewControlled,
                      public DeclarativeUI::ISmartComponentListener
{
public:
    enum Tool : std::int32_t
    {
        kToolDraw = 0,
        kToolLine = 1,
        kToolReset = 2,
        // The sliders handle the drag themselves until the release.
        kToolSliders = 3
    };

    static DeclarativeUI::SmartComponent* Create(DeclarativeUI::ComponentCreation& ioCreation);
    static void RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry);
    // Reads the element, then its predefined style. Throws CException.
    static StepSequencerAttributes GetStepSequencerAttribute(const XMLNode& inNode, const std::string& inTitle,
                                                             UIBuildContext& ioContext);

    // Throws CException for fewer than two steps, or a parameter list too short for
    // the links and accents asked for.
    StepSequencer(const std::string& inName, const StepSequencerAttributes& inAttributes,
                  DeclarativeUI::IParameterControllerGenerator* inGenerator, const ParamIds& inIds);
    ~StepSequencer() override;
    StepSequencer(const StepSequencer&) = delete;
    StepSequencer& operator=(const StepSequencer&) = delete;

    // Slots.
    void SelectCurrentTool(int inTool);
    void EraseAll();
    void Randomize();
    // Where "Randomize" draws from: the system's shared generator unless replaced by
    // one that can be seeded (the shared one refuses a seed).
    void SetRandom(juce::Random& ioRandom) { mRandom = &ioRandom; }
    // Moves a step's slider, which writes the step's parameter; the value is clamped to 0..1.
    void SetStepValue(std::size_t inStep, float inValue);

    std::int32_t GetTool() const { return mTool; }
    std::int32_t GetSelectedTool() const { return mSelectedTool; }
    std::int32_t GetCurrentStep() const { return mCurrentStep; }
    std::int32_t GetTrackLength() const { return mTrackLength; }

    // SmartComponent. Throws CException when the children are not one per step.
    void UpdateAfterChildrenLoading() override;
    void PaintComponent(juce::Graphics& inGraphics) override;
    void DrawOverlay(juce::Graphics& inGraphics) override;
    void UpdateChildrenBounds() override;
    // IViewControlled
    void ParamChanged(std::uint32_t inId) override;
    // ISmartComponentListener: the step sliders' mouse.
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* /*inComponent*/,
                                 const juce::MouseEvent& /*inEvent*/) override
    {
    }
    void OnComponentMouseDown(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent) override;
    void OnComponentMouseUp(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent) override;
    void OnComponentMouseDrag(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent) override;

private:
    bool IsOverlayLabel(const DeclarativeUI::SmartComponent* inChild);
    std::size_t StepAt(int inX) const;
    void ApplyTool(int inX, float inY);
    // A drag's write: the step's gesture opens before its first one.
    void DrawStep(std::size_t inStep, float inValue);
    void ReadModel();
    void UpdateStepColours();
    void RecordUnlinkedWidths();
    void SetSlidersHandleDrags(bool inHandle);
    void StopListening();
    void Refresh();
    float ParameterValue(std::size_t inPosition);
    void PaintTrail(juce::Graphics& inGraphics);
    void PaintAxis(juce::Graphics& inGraphics);

    StepSequencerAttributes mAttributes;
    std::size_t mStepCount;
    // Position of the first link; the accents follow the links' places even without them.
    std::size_t mLinkPosition;
    std::vector<float> mLinkValues;
    std::vector<float> mAccentValues;
    std::vector<int> mUnlinkedWidths;
    std::vector<DeclarativeUI::SmartComponent*> mSteps;
    std::int32_t mTool = kToolDraw;
    std::int32_t mSelectedTool = kToolDraw;
    std::size_t mDragStartStep = 0;
    float mDragStartValue = 0.0f;
    std::size_t mDragStep = 0;
    float mDragValue = 0.0f;
    std::int32_t mCurrentStep = 0;
    std::int32_t mTrackLength = 0;
    juce::Colour mStepBackgroundColour;
    juce::Colour mStepColour;
    juce::Colour mInactiveColour;
    // The slider whose own press holds its gesture open.
    DeclarativeUI::SmartComponent* mPressed = nullptr;
    EditGestureSet mGestures;
    juce::Random* mRandom = &juce::Random::getSystemRandom();
};
} // namespace Brevoni::JuceBrevoniLib
