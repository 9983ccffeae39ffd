#pragma once

#include "DeclarativeUI/smart/GuardedTimer.h"
#include "DeclarativeUI/smart/IViewControlled.h"
#include "widgets/editing/EditGestureCloser.h"
#include "widgets/editing/EditGestureSet.h"
#include "widgets/envelopes/IMultiPointEnvelopeEditor.h"
#include "widgets/curves/NoteCurveData.h"
#include "widgets/curves/NoteFades.h"

#include <juce_events/juce_events.h>

#include <array>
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

// A curve over the 128 MIDI notes, drawn as a multipoint envelope over a keyboard
// axis with octave marks. Its points live in one data parameter; unless the
// description says otherwise, a table of one level per note goes to the processor
// with every change. Played notes glow at their place and fade over 20 ticks of 60 ms.
//
// Parameters: the note feedback of MIDI notes 0 to 127, the curve block, then the
// processor's table.
class NoteCurveEditor : public IMultiPointEnvelopeEditor,
                        public DeclarativeUI::IViewControlled,
                        public DeclarativeUI::GuardedTimer
{
public:
    static constexpr std::size_t kNbNotes = NoteFades::kNbNotes;
    static constexpr std::size_t kTableSize = kNbNotes * 4;

    struct OctaveMark
    {
        int mNote;
        std::string mLabel;
    };

    // Element "notecurveeditor".
    static DeclarativeUI::SmartComponent* Create(DeclarativeUI::ComponentCreation& ioCreation);
    static void RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry);
    // The C of every octave from MIDI note 0 ("C-2") up, left to right.
    static std::vector<OctaveMark> OctaveMarks();
    // The level of every note under a curve, 1 at the top and 0 at the bottom; notes
    // right of the last point keep its level.
    static std::array<float, kNbNotes> ComputeTable(const std::vector<float>& inX, const std::vector<float>& inY,
                                                    const std::vector<float>& inBends);

    // Throws CException for a list too short for the notes and the curve.
    NoteCurveEditor(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                    const ParamIds& inIds);
    ~NoteCurveEditor() override;

    // Takes a block the curve parameter holds; false when it was damaged (too short
    // to be read, or with fewer than two points, which is repaired in the parameter).
    bool ConsumeGuiData(const std::uint8_t* inData, std::size_t inSize);
    void SendCurve();
    const NoteCurveData& GetStoredCurve() const { return mBlock; }

    // IMultiPointEnvelopeEditor: the model is the block last read or written.
    int GetNumberOfPoints() override;
    float GetPointX(int inIndex) override;
    float GetPointY(int inIndex) override;
    float GetSegmentCurve(int inIndex) override;
    float PixelToX(int inPixelX, int inSegment) override;
    float PixelToY(int inPixelY) override;
    int XToPixel(int inIndex) override;
    int YToPixel(int inIndex) override;
    void CommitPoint(int inIndex) override;
    void CommitNumberOfPoints() override {}
    void CommitSegment(int inIndex) override;
    void NotifyPointMoved(int inIndex) override;
    void CommitFrom(int inIndex) override;
    // Throws CException.
    void ReadAttributes(const XMLNode& inElement, const UIBuildContext& inContext) override;
    // DraggablePoint::Owner
    void OnPointDragged(DraggablePoint* inPoint, int inIndex, juce::Point<int> inCentre,
                        const juce::MouseEvent& inEvent) override;
    void OnPointMouseUp(DraggablePoint* inPoint, int inIndex, juce::Point<int> inCentre,
                        const juce::MouseEvent& inEvent) override;
    // IViewControlled
    void ParamChanged(std::uint32_t inId) override;
    // juce::Timer: the notes' fading.
    void OnTimer() override;
    // SmartComponent
    void PaintComponent(juce::Graphics& inGraphics) override;

private:
    void NoteChanged(std::size_t inNote);
    void SendToProcessor(int inCount);
    void Write(std::size_t inPosition, const void* inData, std::size_t inSize);
    void PaintOctaveMarks(juce::Graphics& inGraphics);
    void PaintNoteBars(juce::Graphics& inGraphics);

    ParamIds mIds;
    NoteCurveData mBlock;
    std::vector<std::uint32_t> mNoteIds;
    NoteFades mNoteFades;
    std::vector<int> mNoteLevels;
    bool mSendToProcessor = true;
    // Set while the editor writes, so that its own block does not come back to it.
    bool mWriting = false;
    EditGestureSet mGestures;
    EditGestureCloser mGestureCloser{*this, mGestures};
};
} // namespace Brevoni::JuceBrevoniLib
