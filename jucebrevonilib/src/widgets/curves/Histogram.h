#pragma once

#include "DeclarativeUI/smart/GuardedTimer.h"
#include "DeclarativeUI/smart/IViewControlled.h"
#include "DeclarativeUI/smart/SmartComponent.h"
#include "widgets/editing/EditGestureSet.h"

#include <boost/signals2/signal.hpp>
#include <juce_events/juce_events.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Brevoni::JuceBrevoniLib
{
namespace DeclarativeUI
{
struct ComponentCreation;
class ComponentRegistry;
} // namespace DeclarativeUI

// A bar editor of harmonic levels or phases: one bar per parameter, edited by
// drawing over the bars with a tool (freehand, straight line, back to the default,
// scaling, or chosen by the modifier keys). Editing can be kept to odd, even or
// octave harmonics; slots load the spectra of the classic waveforms, and an animation
// lets the bars grow to their values. Bars may grow from the middle (signed), and
// values may be shifted between what is drawn and what is stored. Message thread only.
class Histogram : public DeclarativeUI::SmartComponent,
                  public DeclarativeUI::IViewControlled,
                  public DeclarativeUI::GuardedTimer
{
public:
    enum Tool : std::int32_t
    {
        kToolDraw = 0,
        kToolLine = 1,
        kToolResetRange = 2,
        kToolScale = 3,
        kToolByModifiers = 4
    };
    enum Restriction : std::int32_t
    {
        kNoRestriction = 0,
        kOddHarmonics = 1,
        kEvenHarmonics = 2,
        kOctaves = 3,
        kThirdHarmonicOctaves = 4
    };
    static constexpr int kAnimationPeriodMs = 50;

    // Element "histogram". Throws CException.
    static DeclarativeUI::SmartComponent* Create(DeclarativeUI::ComponentCreation& ioCreation);
    static void RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry);

    // Throws CException when the bar count is not the number of parameters.
    Histogram(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
              const ParamIds& inIds, std::int32_t inBarCount, bool inSigned, float inShift, bool inFeedbackMode);
    ~Histogram() override;
    Histogram(const Histogram&) = delete;
    Histogram& operator=(const Histogram&) = delete;

    // Draws a bar as the mouse would; a restricted bar keeps its value.
    void SetBar(std::size_t inBar, float inValue);
    void SetRestriction(std::int32_t inRestriction);
    void SetTooltipText(const std::string& inWord) { mTooltipWord = inWord; }

    // Slots.
    void SwitchTool(int inTool) { mTool = inTool; }
    void Reset();
    void Animate();
    void SineHarmonics();
    void SawtoothHarmonics();
    void SquareHarmonics();
    void TriangleHarmonics();
    void TrianglePhases();

    std::size_t GetBarCount() const { return mValues.size(); }
    float GetBarValue(std::size_t inBar) const { return mValues.at(inBar); }
    bool IsRestricted(std::size_t inBar) const { return mRestricted.at(inBar); }
    std::int32_t GetTool() const { return mTool; }

    // IViewControlled
    void ParamChanged(std::uint32_t inId) override;
    // juce::Timer: one step of the animation.
    void OnTimer() override;
    // SmartComponent
    void PaintComponent(juce::Graphics& inGraphics) override;
    void mouseMove(const juce::MouseEvent& inEvent) override;
    void mouseDown(const juce::MouseEvent& inEvent) override;
    void mouseDrag(const juce::MouseEvent& inEvent) override;
    void mouseUp(const juce::MouseEvent& inEvent) override;
    void mouseDoubleClick(const juce::MouseEvent& inEvent) override;

private:
    struct BarPoint
    {
        std::size_t mBar = 0;
        float mValue = 0.0f;
    };

    BarPoint PositionToBar(juce::Point<float> inPosition) const;
    void ApplyTool(const juce::MouseEvent& inEvent);
    std::int32_t EffectiveTool(const juce::MouseEvent& inEvent) const;
    void DrawLine();
    void ResetRange();
    void Scale(float inY);
    // The value a bar's parameter is sent for what is drawn, and the value the bar
    // then shows.
    void WriteBar(std::size_t inBar, float inValue);
    void LoadSpectrum(const std::function<float(std::size_t)>& inLevel);
    void UpdateTooltip(std::size_t inBar);
    DeclarativeUI::IParameterController& BarParameter(std::size_t inBar);
    float ShiftedValue(float inValue) const;

    ParamIds mIds;
    std::vector<float> mValues;
    std::vector<float> mReferences;
    std::vector<bool> mRestricted;
    bool mSigned;
    float mShift;
    bool mPressed = false;
    bool mMoved = false;
    std::int32_t mAnchorBar = -1;
    float mAnchorValue = 0.0f;
    std::int32_t mCurrentBar = -1;
    float mCurrentValue = 0.0f;
    float mLastY = 0.0f;
    std::int32_t mTool = kToolDraw;
    float mDefaultValue;
    std::vector<float> mAnimationTargets;
    std::int32_t mAnimationStep = 0;
    bool mFeedbackMode;
    std::string mTooltipWord;
    boost::signals2::signal<void()> mAnimationTriggered;
    EditGestureSet mGestures;
};
} // namespace Brevoni::JuceBrevoniLib
