#pragma once

#include "DeclarativeUI/smart/IViewControlled.h"
#include "DeclarativeUI/smart/SmartComponent.h"
#include "widgets/editing/DraggablePoint.h"
#include "widgets/editing/EditGestureSet.h"
#include "widgets/editing/IMouseBoundsScrollComp.h"

#include "basictools/description/UIBuildContext.h"
#include "basictools/math/mapping/Mapping.h"

#include "basictools/XMLTools.h"

#include <boost/signals2/signal.hpp>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace Brevoni::JuceBrevoniLib
{
namespace DeclarativeUI
{
struct ComponentCreation;
}

struct ADSREnvelopeAttributes
{
    int mIndex = -1;
    // 0 none, 1 the sustain point's image, 2 a plateau line.
    int mSustainStyle = 0;
    float mSustainSize = 1.0f;
    bool mUsingRates = false;
    bool mLinearTime = true;
    bool mShiftDragEnabled = false;
    bool mDrawGlow = true;
    bool mPrettyAlpha = false;
    juce::Colour mDefaultColour{0x4C6551D0u};
    juce::Colour mHighlightColour{0x0000A8FFu};
    float mFakeCurve = 0.0f;
};

// The classic envelope: optional delay, attack, decay, sustain level and release, with
// optional levels and curvatures, found among the element's parameters by their titles.
// Four points turn drags into times and levels; the running stage reported by the
// processor is marked on the outline. Several editors may share one place: a status
// decides which one is editable and how the others are drawn behind it.
class ADSREnvelope : public DeclarativeUI::SmartComponent,
                     public DeclarativeUI::IViewControlled,
                     public DraggablePoint::Owner,
                     public IMouseBoundsScrollComp
{
public:
    // Property order: the first name found inside a parameter's title wins, so
    // "releaseLevel" is taken by "release".
    enum Property : int
    {
        kAttack = 0,
        kDecay,
        kSustain,
        kRelease,
        kDelay,
        kAttackCurve,
        kDecayCurve,
        kReleaseCurve,
        kPeak,
        kInitialPeak,
        kReleaseLevel,
        kCurrentPhase,
        kPhasePosition,
        kEditedPoint,
        kNbProperties
    };
    static constexpr int kNbPoints = 5;

    // Element "adsrenvelope". Throws CException for a bad description.
    static DeclarativeUI::SmartComponent* Create(DeclarativeUI::ComponentCreation& ioCreation);
    static ADSREnvelopeAttributes ReadAttributes(const XMLNode& inElement, const UIBuildContext& inContext);

    // Throws CException when attack, decay, sustain or release has no parameter.
    ADSREnvelope(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                 const ParamIds& inIds, const std::vector<std::string>& inNames,
                 const ADSREnvelopeAttributes& inAttributes);
    ~ADSREnvelope() override;

    // 0 plain outline, 1 faint, 2 highlighted, 3 editable.
    void SetStatus(int inStatus);
    int GetStatus() const { return mStatus; }
    void SendLastPosition();
    bool IsBound(Property inProperty) const { return mEntryOf[inProperty] >= 0; }
    DraggablePoint& Point(int inIndex) const { return *mPoints[static_cast<std::size_t>(inIndex)]; }
    // The outline as drawn, from the start to the release end.
    juce::Path MakeOutline() const;

    // juce::Component
    bool hitTest(int inX, int inY) override;
    // SmartComponent
    void UpdateAfterChildrenLoading() override;
    void UpdateChildrenBounds() override;
    void PaintComponent(juce::Graphics& inGraphics) override;
    // IViewControlled
    void ParamChanged(std::uint32_t inId) override;
    // DraggablePoint::Owner
    void OnPointDragged(DraggablePoint* inPoint, int inIndex, juce::Point<int> inCentre,
                        const juce::MouseEvent& inEvent) override;
    void OnPointMouseDown(DraggablePoint* inPoint, int inIndex, juce::Point<int> inCentre,
                          const juce::MouseEvent& inEvent) override;
    void OnPointMouseUp(DraggablePoint* inPoint, int inIndex, juce::Point<int> inCentre,
                        const juce::MouseEvent& inEvent) override;
    float GetLastPointPosition() override;
    // IMouseBoundsScrollComp
    DraggablePoint* GetPoint(int inIndex) override;

private:
    void MatchProperties(const ParamIds& inIds, const std::vector<std::string>& inNames);
    DeclarativeUI::IParameterController* ControllerOf(int inProperty);
    float Stored(int inProperty) const;
    float UnboundValue(int inProperty) const;
    bool UpdatePropertyValue(int inProperty);
    float SegmentLength(float inNormalized, const MappingTools::Mapping& inMapping) const;
    void PlacePoints(int inProperty, bool inOnlyThis);
    int CentreX(int inPoint) const;
    float SegmentsPerWidth() const { return mHasDelay ? 0.25f : 1.0f / 3.0f; }
    // The handles' centres keep half a handle from every edge, so that the first and
    // last handles are drawn whole: the envelope spans the width and height inside.
    float Inset() const;
    float InnerWidth() const { return float(getWidth()) - 2.0f * Inset(); }
    float LevelSpan() const { return float(getHeight()) - 2.0f * Inset(); }
    int ConstrainX(int inX, int inPoint, bool inShiftDrag) const;
    float ToParameterTime(float inFraction, int inProperty);
    void Write(int inProperty, float inValue, bool inNotify);
    float Curvature(int inProperty) const;
    void AddSegment(juce::Path& ioPath, juce::Point<float> inEnd, float inCurvature) const;
    juce::Colour StatusColour() const;
    void PaintFill(juce::Graphics& inGraphics, const juce::Path& inOutline) const;
    void PaintMarker(juce::Graphics& inGraphics) const;
    float LastPointFraction() const;
    template <typename Callback>
    void TellListeners(Callback&& inCallback);

    int mStatus = 3;
    juce::Colour mDefaultColour;
    juce::Colour mHighlightColour;
    bool mDrawGlow;
    bool mPrettyAlpha;
    float mFakeCurve;
    int mIndex;
    int mReferenceHeight = 1;
    // The binding's entry of each property, -1 when it has no parameter.
    std::array<int, kNbProperties> mEntryOf{};
    std::array<float, kNbProperties> mValues{};
    std::array<DraggablePoint*, kNbPoints> mPoints{};
    bool mUsingRates;
    bool mLinearTime;
    bool mHasDelay = false;
    int mSustainStyle;
    float mSustainSize;
    float mSustainWidth = 0.0f;
    bool mShiftDragEnabled;
    int mMouseDownX = 0;
    EditGestureSet mGestures;
    boost::signals2::signal<void(double)> mSendLastPtPosition;
};
} // namespace Brevoni::JuceBrevoniLib
