#pragma once

#include "DeclarativeUI/smart/GuardedTimer.h"
#include "DeclarativeUI/smart/IViewControlled.h"
#include "widgets/editing/EditGestureSet.h"
#include "widgets/keysone/DeprecatedBasicCurveEditor.h"

#include <juce_events/juce_events.h>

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

// The sibling instrument's velocity curve: the point count and every point's x and
// level are parameters, written at each edit and followed when they change elsewhere;
// played velocities show as grey markers under the curve that fade over 1.2 s.
// Parameters, in order: the 128 notes' velocity feedback, the point count, then an
// x and a level per point. Message thread only.
class DeprecatedVelocityCurveEditor : public DeprecatedBasicCurveEditor,
                                      public DeclarativeUI::IViewControlled,
                                      public DeclarativeUI::GuardedTimer
{
public:
    static constexpr std::size_t kNbNotes = 128;
    static constexpr int kMarkerTicks = 20;
    static constexpr int kMarkerIntervalMs = 60;

    // Element "velocitycurveeditor" in the sibling instrument's slot views. Throws
    // CException for a parameter list that does not fit.
    static DeclarativeUI::SmartComponent* Create(DeclarativeUI::ComponentCreation& ioCreation);
    // After the standard editor's registration, which it replaces.
    static void RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry);

    DeprecatedVelocityCurveEditor(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                                  const ParamIds& inIds, bool inFirstXFixed, bool inLastXFixed, int inGapSize);
    ~DeprecatedVelocityCurveEditor() override;

    void WriteCurveToParameters();
    // The curve written as one finished edit, as after a preset load.
    void CommitCurve();
    void UpdateViewFromModel(std::uint32_t inId);
    int GetMarkerTicks(std::size_t inNote) const { return mMarkerTicks.at(inNote); }

    void MovePoint(int inIndex, juce::Point<int> inPosition) override;
    void OnPointClicked(int inIndex, const juce::MouseEvent& inEvent) override;
    void OnPointReleased(int inIndex) override;
    void mouseDown(const juce::MouseEvent& inEvent) override;
    void mouseUp(const juce::MouseEvent& inEvent) override;
    void UpdateAfterChildrenLoading() override;
    void PaintComponent(juce::Graphics& inGraphics) override;
    void ParamChanged(std::uint32_t inId) override;
    void OnTimer() override;

private:
    void Write(std::uint32_t inId, float inValue);
    void PlacePoint(std::size_t inCurvePosition);
    void RebuildFromCount();
    void ShowMarker(std::size_t inNote);
    void PaintMarkers(juce::Graphics& inGraphics);

    std::vector<std::uint32_t> mNoteIds;
    std::uint32_t mCountId;
    std::vector<std::uint32_t> mCurveIds;
    std::array<int, kNbNotes> mMarkerTicks{};
    std::array<float, kNbNotes> mMarkerPositions{};
    EditGestureSet mGestures;
};
} // namespace Brevoni::JuceBrevoniLib
