#pragma once

#include "DeclarativeUI/smart/GuardedTimer.h"
#include "DeclarativeUI/smart/IViewControlled.h"
#include "DeclarativeUI/smart/SmartComponent.h"

#include "basictools/description/UIBuildContext.h"

#include "basictools/XMLTools.h"

#include <juce_events/juce_events.h>

#include <cstdint>
#include <string>
#include <vector>

namespace Brevoni::JuceBrevoniLib
{
namespace DeclarativeUI
{
class ComponentRegistry;
class IParameterControllerGenerator;
} // namespace DeclarativeUI

// A level meter over a parameter holding a linear amplitude: a bar, an image revealed
// up to the level or one frame of an image strip, with an instant rise, a timed fall
// and an optional peak marker that holds and then falls to meet the level. Times are
// counted in updates of kUpdateMs. Message thread only.
class VuMeter : public DeclarativeUI::SmartComponent,
                public DeclarativeUI::IViewControlled,
                public DeclarativeUI::GuardedTimer
{
public:
    static constexpr int kUpdateMs = 40;

    struct Ballistics
    {
        bool mVertical = true;
        // Grows from the top, or from the right.
        bool mInvert = false;
        // Falls back after each maximum instead of following the input.
        bool mGoBackToZero = true;
        std::int32_t mTimeToZero = 10;
        bool mShowPeak = false;
        std::int32_t mPeakCursorSize = 3;
        std::int32_t mPeakTime = 10;
        // The parameter's own mapping in place of the decibel curve.
        bool mUseParamMapping = false;
    };

    // One image of a peak strip, placed along the meter in fractions of its length.
    struct PeakSegment
    {
        juce::Image mImage;
        float mOffset = 0.0f;
        float mSize = 0.0f;
    };

    // Element "vumeter". Throws CException for a bad description or a missing image.
    static VuMeter* Create(XMLNode& inElement, const std::string& inTitle, UIBuildContext& ioContext,
                           DeclarativeUI::IParameterControllerGenerator* inGenerator);
    static void RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry);

    // The display position of a linear amplitude: 1 at 0 dB, 0.5 at -20 dB, 0.05 at
    // -60 dB, nothing from -70 dB down.
    static float DecibelScale(float inAmplitude);

    VuMeter(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
            std::uint32_t inParamId, const Ballistics& inBallistics);
    ~VuMeter() override;

    // Throws CException when an image cannot be registered.
    void SetImages(const std::string& inFgPath, std::int32_t inFrames, const std::string& inPeakPath,
                   std::int32_t inOverlap);

    float GetLevel() const { return mLevel; }
    float GetPeak() const { return mPeak; }
    std::int32_t GetCurrentFrame() const { return mCurrentFrame; }
    std::int32_t GetPeakFrame() const { return mPeakFrame; }
    const std::vector<PeakSegment>& GetPeakSegments() const { return mPeakSegments; }
    // The part of the meter the level covers.
    juce::Rectangle<int> GetLevelBounds() const;

    // One step of the ballistics: every kUpdateMs, and after every parameter change.
    void Update();

    void UpdateAfterChildrenLoading() override;
    void PaintComponent(juce::Graphics& inGraphics) override;
    void UpdateChildrenBounds() override;
    void ParamChanged(std::uint32_t inId) override;
    void OnTimer() override;

private:
    float MappedValue();
    std::int32_t FrameIndex(float inValue) const;
    void Fall();
    void UpdatePeakFall();
    void RepaintIfShowing();
    void RepaintIfMoved(float inPrevious, float inCurrent);
    void SetPeakSegments(std::int32_t inOverlap);
    void PaintLevel(juce::Graphics& inGraphics, const juce::Image& inImage, juce::Rectangle<int> inArea);
    void PaintPeak(juce::Graphics& inGraphics);
    juce::Rectangle<int> GetPeakCursorBounds() const;
    std::int32_t Length() const;

    Ballistics mBallistics;
    float mInputLevel = 0.0f;
    float mLevel = 0.0f;
    float mPeak = 0.0f;
    float mFallStep = 0.0f;
    std::int32_t mLevelCountdown = 0;
    std::int32_t mPeakCountdown = 0;
    std::int32_t mFrames = 0;
    std::int32_t mCurrentFrame = 1;
    float mPeakCursorFraction = 0.1f;
    std::vector<PeakSegment> mPeakSegments;
    std::int32_t mPeakFrame = -1;
};
} // namespace Brevoni::JuceBrevoniLib
