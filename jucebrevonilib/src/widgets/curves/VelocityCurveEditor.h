#pragma once

#include "DeclarativeUI/smart/GuardedTimer.h"
#include "DeclarativeUI/smart/IViewControlled.h"
#include "widgets/curves/BasicCurveEditor.h"
#include "widgets/editing/EditGestureCloser.h"
#include "widgets/editing/EditGestureSet.h"
#include "widgets/curves/NoteFades.h"

#include <juce_events/juce_events.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Brevoni::JuceBrevoniLib
{
// A velocity response curve over the point curve: its points are stored as pairs of
// parameters (input velocity, output velocity) on the 128 MIDI steps, with a
// parameter holding how many there are, and follow those parameters when they change
// elsewhere. Played notes show as grey lines at their velocity, from the curve down,
// fading over 20 ticks of 60 ms.
//
// Parameters: the note feedback of MIDI notes 0 to 127, the point count (discrete,
// read as the item index), then x and y of every point; the pairs set the most points.
class VelocityCurveEditor : public BasicCurveEditor,
                            public DeclarativeUI::IViewControlled,
                            public DeclarativeUI::GuardedTimer
{
public:
    static constexpr std::size_t kNbNotes = NoteFades::kNbNotes;

    // Element "velocitycurveeditor".
    static DeclarativeUI::SmartComponent* Create(DeclarativeUI::ComponentCreation& ioCreation);
    static void RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry);

    // Throws CException for a list too short for the notes and the count, or with an
    // odd number of point parameters.
    VelocityCurveEditor(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                        const ParamIds& inIds, const CurveEditorOptions& inOptions);
    ~VelocityCurveEditor() override;

    // The point count's one rule, for both directions: a discrete count parameter holds
    // the item whose index is the count (whatever its number of items), another one
    // the count over the most points.
    static float PointCountToNormalized(const DeclarativeUI::IParameterController& inCount, std::size_t inPoints,
                                        std::size_t inMaxPoints);
    static int PointCountOf(const DeclarativeUI::IParameterController& inCount, std::size_t inMaxPoints);

    // Writes the count and every point, quantised to the 128 velocity steps.
    void SendCurve();
    std::size_t GetMaxNbPoints() const { return mMaxNbPoints; }

    // IViewControlled
    void ParamChanged(std::uint32_t inId) override;
    // juce::Timer: the notes' fading.
    void OnTimer() override;
    // DraggablePoint::Owner
    void OnPointDragged(DraggablePoint* inPoint, int inIndex, juce::Point<int> inCentre,
                        const juce::MouseEvent& inEvent) override;
    void OnPointMouseDown(DraggablePoint* inPoint, int inIndex, juce::Point<int> inCentre,
                          const juce::MouseEvent& inEvent) override;
    // SmartComponent
    void mouseDown(const juce::MouseEvent& inEvent) override;
    void UpdateAfterChildrenLoading() override;
    void PaintComponent(juce::Graphics& inGraphics) override;

private:
    void NoteChanged(std::size_t inNote);
    void PointChanged(std::size_t inPoint);
    void CountChanged();
    void Write(std::size_t inPosition, float inValue);
    void PaintNoteMarkers(juce::Graphics& inGraphics);

    ParamIds mIds;
    std::uint32_t mCountId;
    std::vector<std::uint32_t> mNoteIds;
    std::vector<std::uint32_t> mCurveIds;
    NoteFades mNoteFades;
    std::vector<float> mNoteVelocities;
    // Set while the editor writes, so that its own values do not come back to it.
    bool mWriting = false;
    EditGestureSet mGestures;
    EditGestureCloser mGestureCloser{*this, mGestures};
};
} // namespace Brevoni::JuceBrevoniLib
