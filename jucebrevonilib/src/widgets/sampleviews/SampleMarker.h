#pragma once

#include "DeclarativeUI/smart/IViewControlled.h"
#include "DeclarativeUI/smart/SmartComponent.h"

#include "basictools/XMLTools.h"
#include "basictools/description/UIBuildContext.h"

#include <array>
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

// Sample start and end (handles on the top edge) and loop start and end (handles on
// the bottom edge) over a sample waveform, each bound to a parameter and dragged with
// the mouse; the parts outside the played range are shaded, and tune and feedback
// positions can be shown as lines. The markers stay in order: sample start <= loop
// start, loop end <= sample end, and the loop at least its minimum length. A drag
// keeps the loop inside its minimum length, a parameter value keeps it inside the
// played range. The zoom of the waveform arrives through "NewZoom". Drawn in the
// view's OpenGL pass; message thread otherwise.
class SampleMarker : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlled
{
public:
    enum Role
    {
        kSampleStart = 0,
        kSampleEnd = 1,
        kLoopStart = 2,
        kLoopEnd = 3,
        kNoMarker = 4,
    };
    // The parameter roles, in the order of the names the description gives them.
    enum ParamRole
    {
        kSampleStartParam,
        kSampleEndParam,
        kLoopActiveParam,
        kLoopStartParam,
        kLoopEndParam,
        kTuneParam,
        kFeedbackParam,
        kParamRoleCount,
    };
    static const std::array<const char*, kParamRoleCount> kRoleNames;

    struct MarkerEntry
    {
        std::int32_t mRole;
        float mPosition;
    };
    using Triangle = std::array<juce::Point<float>, 3>;

    // Element "samplemarker". Throws CException for a bad description.
    static DeclarativeUI::SmartComponent* Create(DeclarativeUI::ComponentCreation& ioCreation);
    static void RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry);

    // inRoleIndices: for each parameter role, its index in inParamIds, or -1.
    SampleMarker(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                 const ParamIds& inParamIds, const std::array<std::int32_t, kParamRoleCount>& inRoleIndices);

    void SetMinLoopLength(int inFrames) { mMinLoopLength = inFrames; }
    void SetMarkerHeightRatio(float inRatio) { mMarkerHeightRatio = inRatio; }
    void SetMarkerColours(juce::Colour inSample, juce::Colour inLoop);

    float GetPosition(int inRole) const;
    int GetHoveredMarker() const { return mHoveredMarker; }
    float GetMinLoopFraction() const { return mMinLoopFraction; }
    bool IsUpdateLocked() const { return mUpdateLock; }
    const std::vector<Triangle>& GetShape(int inRole) const { return mMarkerShapes.at(std::size_t(inRole)); }
    // Pixels from the left edge of a position of the sample.
    float ToScreen(float inPosition) const;

    void NewZoom(double inWidth, double inStart);
    void SetSampleLength(int inFrames);
    void SetMarkerFromParameter(std::uint32_t inParamId, float inValue, bool inForce);

    void mouseMove(const juce::MouseEvent& inEvent) override;
    void mouseDrag(const juce::MouseEvent& inEvent) override;
    void mouseExit(const juce::MouseEvent& inEvent) override;
    void mouseDoubleClick(const juce::MouseEvent& inEvent) override;
    void ParamChanged(std::uint32_t inId) override;
    void RenderOpenGL() override;
    void UpdateChildrenBounds() override;
    void PaintComponent(juce::Graphics&) override {}

private:
    void RegisterSlots();
    MarkerEntry& Entry(int inRole);
    void SetHovered(int inRole);
    void UpdateMarkerShape(int inRole);
    void UpdateAllShapes();
    void MoveMarker(int inRole, float inPosition);
    void RaiseMarkerTo(int inRole, float inValue);
    void LowerMarkerTo(int inRole, float inValue);
    void WriteMarker(int inRole, float inValue);
    float DraggedPosition(int inRole, float inPointer);
    float ConstrainedValue(int inRole, float inValue);
    void ReadMarkersFromParameters();
    int FindHoveredTriangle(juce::Point<float> inPointer) const;
    int FindNearestMarker(float inPointerX);
    int ParamRoleOfMarker(int inRole) const;
    std::uint32_t ParamIdOfRole(int inParamRole) const;
    int MarkerRoleOfParam(std::uint32_t inParamId) const;
    void DrawMarkers(float inHeight);
    void DrawVerticalLine(float inX, float inHeight, juce::Colour inColour);

    std::array<MarkerEntry, 4> mMarkers{{{kSampleStart, 0.0f}, {kSampleEnd, 1.0f}, {kLoopStart, 0.0f}, {kLoopEnd, 1.0f}}};
    std::array<juce::Colour, 4> mMarkerColours;
    std::array<std::vector<Triangle>, 4> mMarkerShapes;
    int mHoveredMarker = kNoMarker;
    float mTunePosition = 0.5f;
    float mFeedbackPosition = 0.0f;
    float mZoomStart = 0.0f;
    float mZoomWidth = 1.0f;
    float mMinLoopFraction = 0.0f;
    int mMinLoopLength = 0;
    float mMarkerHeightRatio = 0.15f;
    std::array<std::int32_t, kParamRoleCount> mRoleIndices;
    bool mLoopActive = false;
    bool mUpdateLock = false;
    // Whether the markers have taken their parameters' values once.
    bool mMarkersRead = false;
};
} // namespace Brevoni::JuceBrevoniLib
