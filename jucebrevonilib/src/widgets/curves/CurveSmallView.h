#pragma once

#include "DeclarativeUI/builder/ComponentRegistry.h"
#include "DeclarativeUI/smart/IViewControlled.h"
#include "DeclarativeUI/smart/SmartComponent.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Brevoni::JuceBrevoniLib
{
// A curve the engine uses as a table of N floats in [-1, 1] (a data parameter),
// drawn left to right with +1 at the top. Optional parameters, recognised by their
// names in the element's list: recent voice positions along the curve as fading
// traces, a step quantisation, and a moving tracking position whose trail fades.
// Message thread only.
class CurveSmallView : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlled
{
public:
    static constexpr int kNbTraces = 32;
    static constexpr int kMaxAge = 100;

    // Parameters whose names have no role are logged and left unused.
    CurveSmallView(const std::string& inTitle, const ParamIds& inIds, const std::vector<std::string>& inNames,
                   juce::Colour inColour, DeclarativeUI::IParameterControllerGenerator* inGenerator);

    static DeclarativeUI::SmartComponent* Create(DeclarativeUI::ComponentCreation& ioCreation);

    void ParamChanged(std::uint32_t inId) override;
    // Throws CException when no parameter is the curve.
    void UpdateAfterChildrenLoading() override;
    void PaintComponent(juce::Graphics& inGraphics) override;

    std::int32_t GetTrackingDirection() const { return mTrackingDirection; }
    std::int32_t GetTrackingPosition() const { return mTrackingPosition; }
    const std::vector<std::int32_t>& GetTrackingAges() const { return mTrackingAges; }

protected:
    // Logs why not when the curve parameter has no data or not N values.
    bool IsCurveParamDataValid();
    // The curve parameter's floats, stored little-endian.
    std::vector<float> ReadCurve();
    void WriteCurve(const std::vector<float>& inValues, bool inRefresh);
    void UpdateQuantization();
    void UpdateRemanence(const std::vector<float>& inCurve);
    // The index whose value is drawn at inIndex.
    std::int32_t QuantizedIndex(std::int32_t inIndex) const;
    float CurveY(float inValue) const;
    float IndexX(std::int32_t inIndex) const;
    float Scale() const;
    bool HasRole(std::uint32_t inId) const { return inId != DeclarativeUI::kNoParamId; }

    juce::Path mCurvePath;
    std::vector<juce::Path> mRemanencePaths;
    juce::Path mRemanenceMarkers;
    std::int32_t mNbValues = 0;
    float mHalfRange = 0.0f;
    std::int32_t mRemanenceLength = 0;
    std::int32_t mQuantizationSteps = 0;
    std::vector<std::int32_t> mTrackingAges;
    std::int32_t mTrackingDirection = 0;
    std::int32_t mTrackingPosition = 0;
    std::int32_t mInitialHeight = 0;
    juce::Colour mColour;
    juce::Colour mLightColour;
    juce::ColourGradient mTrackingGradient;
    bool mIsActive = true;
    std::uint32_t mCurveParamId = DeclarativeUI::kNoParamId;
    std::uint32_t mRemanenceParamId = DeclarativeUI::kNoParamId;
    std::uint32_t mQuantizationParamId = DeclarativeUI::kNoParamId;
    std::uint32_t mTrackingParamId = DeclarativeUI::kNoParamId;
    std::uint32_t mActiveParamId = DeclarativeUI::kNoParamId;

private:
    void AssignRole(std::uint32_t inId, const std::string& inName);
    void AddRemanenceTrace(const std::vector<float>& inTraces, std::int32_t inTrace, const std::vector<float>& inCurve);
    void UpdateTrackingTrail();
    void UpdateTracking();
    void BuildTrackingGradient();
};

// Alpha 255 x 0.8^k, halves to the even neighbour: each older trace is fainter.
std::uint8_t RemanenceAlpha(std::int32_t inAge);
// inColour moved 5/7 of the way to white, alpha kept.
juce::Colour LightColour(juce::Colour inColour);
} // namespace Brevoni::JuceBrevoniLib
