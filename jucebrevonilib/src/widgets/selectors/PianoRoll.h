#pragma once

#include "DeclarativeUI/smart/IViewControlledWithParamList.h"
#include "DeclarativeUI/smart/SmartComponent.h"

#include <boost/signals2/signal.hpp>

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

// What a "pianoroll" element says beyond its parameters.
struct PianoRollAttributes
{
    std::int32_t mRows = 4;
    std::int32_t mSteps = 32;
    bool mEdit = false;
    juce::Colour mBackgroundDark{0xFF4C4C4Cu};
    juce::Colour mBackgroundLight{0xFF545454u};
    juce::Colour mInactive{0xFF404040u};
    juce::Colour mLines{0xFF404040u};
    juce::Colour mNotes{0xFF202020u};
    juce::Colour mEditedNote{0xFFFFFFFFu};
    juce::Colour mTrackLength{0xFFFFFFFFu};
    juce::Colour mPlaybackLine{0xFFFF4040u};
    bool mStepEdit = true;
    bool mShowParamInStep = false;
    bool mShowSelectedStep = true;
    bool mParam1AsNote = false;
    bool mParam2AsVelocity = false;
    float mParam1Default = 0.0f;
    float mParam2Default = 0.0f;
    float mParam1Sensitivity = 0.004f;
    float mParam2Sensitivity = 0.004f;
    bool mColourKeyRows = false;
};

// The step sequencer's editor: rows (one per key) by steps of notes, each note a
// length stored at its start cell, with two values per cell. The sequence lives in
// data parameters of 32-bit floats, row-major; the widget edits its copy with the
// mouse and writes every block back once per gesture, at mouse-up. It also follows
// the playback position the engine reports per row.
class PianoRoll : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlledWithParamList
{
public:
    enum Role : std::size_t
    {
        kIsRunning = 0,
        kCurrentStep,
        kInStep,
        kState,
        kParam1,
        kParam2,
        kTrackLength,
        kPolyrhythm,
        kOnOff,
        kNbRoles
    };

    // What a press and drag does, chosen while the pointer moves without a button.
    enum Mode : int
    {
        kCreate = 0,
        kResizeStart,
        kResizeEnd,
        kMove,
        kLoopLength,
        kDragParam1,
        kDragParam2
    };

    struct Cell
    {
        int mRow = -1;
        int mStep = -1;
        bool operator==(const Cell& inOther) const { return mRow == inOther.mRow && mStep == inOther.mStep; }
    };

    // Element "pianoroll". Throws CException.
    static DeclarativeUI::SmartComponent* Create(DeclarativeUI::ComponentCreation& ioCreation);
    static void RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry);

    // The name of MIDI note round(v × 127): "C-2" for 0, "C3" for 60/127, "G8" for 1;
    // values outside 0 .. 1 name the nearest end.
    static std::string NoteName(float inValue);

    // Binds and checks the roles and reads the blocks they hold. Throws CException.
    PianoRoll(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
              DeclarativeUI::ParamList&& inParams, const PianoRollAttributes& inAttributes);
    ~PianoRoll() override;

    const PianoRollAttributes& GetAttributes() const { return mAttributes; }
    const std::vector<float>& GetNotes() const { return mNotes; }
    const std::vector<float>& GetParam1() const { return mParam1; }
    const std::vector<float>& GetParam2() const { return mParam2; }
    const std::vector<float>& GetLoopLengths() const { return mLoopLengths; }
    const std::vector<float>& GetCurrentSteps() const { return mCurrentSteps; }
    const std::vector<float>& GetPositionsInStep() const { return mPositionsInStep; }
    bool IsRunning() const { return mRunning; }
    bool IsOn() const { return mOn; }
    bool IsPolyrhythm() const { return mPolyrhythm; }
    int GetMode() const { return mMode; }
    Cell GetPressedCell() const { return mPressed; }
    Cell GetSelectedCell() const { return mSelected; }
    Cell GetHoveredCell() const { return mHovered; }
    // The edited step as published: the pressed cell moved by the offsets, clamped.
    Cell GetEditedCell() const;
    float GetShownLength() const { return mShownLength; }

    // The start of the note covering the cell, -1 when none does.
    int FindNoteStart(int inRow, int inStep) const;
    // The note's length at a cell counted in whole cells, no further than the row's end;
    // 0 for a length that is not a positive number.
    int CellCount(int inRow, int inStep) const;

    // IViewControlled
    void ParamChanged(std::uint32_t inId) override;
    // SmartComponent
    void PaintComponent(juce::Graphics& inGraphics) override;
    void SwitchToVisible(const std::string& inText) override;
    void mouseMove(const juce::MouseEvent& inEvent) override;
    void mouseDown(const juce::MouseEvent& inEvent) override;
    void mouseDrag(const juce::MouseEvent& inEvent) override;
    void mouseUp(const juce::MouseEvent& inEvent) override;

private:
    bool IsBound(Role inRole) const { return RoleIds()[inRole] != DeclarativeUI::kNoParamId; }
    bool IsDataRole(Role inRole);
    bool Inside(int inRow, int inStep) const;
    std::size_t Index(int inRow, int inStep) const;
    Cell PointerCell(juce::Point<float> inPosition) const;
    Cell NoteCellAt(Cell inPointer) const;

    void CheckRoles();
    void CheckBlockSize(Role inRole, std::size_t inBytes, const char* inName);
    void ReadAll();
    // Copies the block when it has the size of the vector, else logs and keeps it;
    // false when it was refused or changes nothing.
    bool ReadBlock(Role inRole, std::vector<float>& ioTarget, const char* inName);
    bool ReadRole(Role inRole, bool inApply);
    bool ReadCurrentStep();
    bool ReadInStep();
    bool ReadTrackLength();
    void ApplyPolyrhythm();

    void ChooseHoverMode(const juce::MouseEvent& inEvent);
    void SetModeCursor();
    void DragLeft(const juce::MouseEvent& inEvent, Cell inPointer);
    void FinishGesture(const juce::MouseEvent& inEvent);
    void ResetEdit();

    void CreateNote(int inRow, int inStep);
    void EraseNote(int inRow, int inStep);
    void ResizeStart(int inRow, int inStart, int inNewStart);
    void ResizeEnd(int inRow, int inStart, int inLast);
    void MoveNote(Cell inFrom, Cell inTo, bool inCopy);
    void DragValue(std::vector<float>& ioGrid, float& ioStartValue, Cell inCell, float inDelta);
    void SetLoopLength(int inRow, int inBoundary);
    void ClearCell(std::size_t inIndex);
    void FollowMovedNote(Cell inTo);

    void WriteBack();
    void WriteGrid(Role inRole, const std::vector<float>& inGrid);
    void WritePlain(Role inRole, float inValue);
    void PublishEditedStep();
    bool TargetCell(Cell& outCell) const;

    void EditedLengthChanged(float inValue);
    void EditedParamChanged(Role inRole, std::vector<float>& ioGrid, float inValue);
    void Param1TrackChanged(double inValue, int inRow);

    // Painting
    void PaintBands(juce::Graphics& inGraphics, float inStepWidth, float inRowHeight) const;
    void PaintLines(juce::Graphics& inGraphics, float inStepWidth, float inRowHeight) const;
    void PaintNotes(juce::Graphics& inGraphics, float inStepWidth, float inRowHeight);
    void PaintEditedNote(juce::Graphics& inGraphics, float inStepWidth, float inRowHeight) const;
    void PaintRowEnds(juce::Graphics& inGraphics, float inStepWidth, float inRowHeight) const;
    // The note's text and colour; false when the note is not drawn at all.
    bool NoteText(std::size_t inIndex, std::string& outText, juce::Colour& outColour);

    PianoRollAttributes mAttributes;
    std::vector<float> mNotes;
    std::vector<float> mParam1;
    std::vector<float> mParam2;
    std::vector<float> mLoopLengths;
    std::vector<float> mCurrentSteps;
    std::vector<float> mPositionsInStep;
    bool mRunning = false;
    bool mOn = true;
    bool mPolyrhythm = false;

    Cell mPressed;
    Cell mSelected;
    Cell mHovered;
    Cell mOrigin;
    int mStepOffset = 0;
    int mRowOffset = 0;
    int mLengthOffset = 0;
    float mPressedLength = 0.0f;
    float mShownLength = 0.0f;
    int mMode = kCreate;
    float mParam1AtDragStart = -1.0f;
    float mParam2AtDragStart = -1.0f;
    float mPressY = 0.0f;

    boost::signals2::signal<void(int)> mEditedNoteOn;
    boost::signals2::signal<void(double)> mEditedLength;
    boost::signals2::signal<void(double)> mEditedParam1;
    boost::signals2::signal<void(double)> mEditedParam2;
    boost::signals2::signal<void(const std::string&)> mEditedStepInfo;
    boost::signals2::signal<void(int)> mCurrentStepChanged;
};
} // namespace Brevoni::JuceBrevoniLib
