#pragma once

#include "DeclarativeUI/smart/ISmartComponentListener.h"
#include "DeclarativeUI/smart/SmartComponent.h"
#include "widgets/envelopes/IMultiPointEnvelopeEditor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Brevoni::JuceBrevoniLib
{
namespace DeclarativeUI
{
class ComponentRegistry;
struct ComponentCreation;
} // namespace DeclarativeUI
class MsegShapeTool;

// Paints ready-made shapes into the multi-segment envelope editor it wraps (element
// "msegshapedrawer", attributes "mseg-comp", "tool-comp" and "grid-size"). While Shift
// is held the editor lets the mouse through: a left drag fills the grid cell under the
// mouse with four points (a jump from the envelope to the shape, the shape, a jump
// back) in the shape chosen on the palette, a right drag erases the points of the swept
// range on release. It edits only through the editor's own operations, so the editor
// writes its parameters, and keeps the centres of the editor's points in step through
// the editor's envelope listener. Message thread only.
class MsegShapeDrawer : public DeclarativeUI::SmartComponent,
                        public IMultiPointEnvelopeEditor::EnvelopeListener,
                        public DeclarativeUI::ISmartComponentListener
{
public:
    static constexpr std::uint8_t kEraseAlpha = 0x26;

    static void RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry);
    // Throws CException for a bad description.
    static DeclarativeUI::SmartComponent* Create(DeclarativeUI::ComponentCreation& ioCreation);

    // Throws CException when the grid has no cell.
    MsegShapeDrawer(const std::string& inName, const std::string& inEditorName, const std::string& inToolName,
                    int inGridSize);
    ~MsegShapeDrawer() override;

    // Finds the editor and the palette among the children; throws CException when
    // either is missing or of another kind.
    void UpdateAfterChildrenLoading() override;
    void DrawOverlay(juce::Graphics& inGraphics) override;

    // IMultiPointEnvelopeEditor::EnvelopeListener
    void OnPointAdded(int inIndex) override;
    // Forgets the point; false, which keeps it, for a point the drawer never heard of.
    bool CanRemovePoint(int inIndex) override;
    void OnPointMoved(DraggablePoint* inPoint, int inIndex) override;

    // ISmartComponentListener, for the editor
    void onSmartComponentClicked(DeclarativeUI::SmartComponent*, const juce::MouseEvent&) override {}
    void OnComponentMouseEnter(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent) override;
    void OnComponentMouseExit(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent) override;
    void OnComponentDeleted(DeclarativeUI::SmartComponent* inComponent) override;

    // juce::Component
    void modifierKeysChanged(const juce::ModifierKeys& inModifiers) override;
    void mouseEnter(const juce::MouseEvent& inEvent) override;
    void mouseExit(const juce::MouseEvent& inEvent) override;
    void mouseDown(const juce::MouseEvent& inEvent) override;
    void mouseDrag(const juce::MouseEvent& inEvent) override;
    void mouseUp(const juce::MouseEvent& inEvent) override;

    IMultiPointEnvelopeEditor* GetEditor() const { return mEditor; }
    MsegShapeTool* GetTool() const { return mTool; }
    int GetGridSize() const { return mGridSize; }
    const std::vector<juce::Point<int>>& GetPointCentres() const { return mCentres; }
    int GetCurrentCell() const { return mCurrentCell; }
    const std::vector<int>& GetCellPoints() const { return mCellPoints; }
    juce::Rectangle<int> GetEraseRange() const { return mEraseRange; }
    const juce::MouseCursor& GetPenCursor() const { return mPenCursor; }
    const juce::MouseCursor& GetEraserCursor() const { return mEraserCursor; }

private:
    juce::Point<int> CentreOfPoint(int inIndex) const;
    void FillCentres();
    void SetEditorTakesMouse(bool inTakes);
    void HideTool();
    void ShowToolAt(juce::Point<int> inMouse);
    bool IsWithin(const juce::MouseEvent& inEvent);
    void SweepEraseRange(const juce::MouseEvent& inEvent);
    void EraseRange();
    void DrawAt(juce::Point<int> inMouse);
    // Gives the cell exactly four points, the first and the last at the envelope's
    // levels at its edges; false, with nothing changed, when the editor cannot.
    bool EnterCell(int inCell, int inLeft, int inRight);
    bool FitFourPoints(int inInsertX, int inSegmentBefore);
    // The envelope's pixel y at x on segment inSegment (the level of its only point
    // when the segment has no end).
    float LevelOnSegment(int inSegment, int inX) const;
    void MoveTo(int inIndex, int inX, float inY);
    std::pair<int, int> ShapeLevels(int inMouseY) const;

    std::string mEditorName;
    std::string mToolName;
    int mGridSize;
    IMultiPointEnvelopeEditor* mEditor = nullptr;
    MsegShapeTool* mTool = nullptr;
    juce::MouseCursor mPenCursor;
    juce::MouseCursor mEraserCursor;
    std::vector<juce::Point<int>> mCentres;
    int mCurrentCell = -1;
    std::vector<int> mCellPoints;
    juce::Rectangle<int> mEraseRange;
    // How the editor took the mouse before Shift let it through: a stacked editor that
    // is not the edited one must not start taking it when Shift is released.
    std::optional<std::pair<bool, bool>> mEditorClicks;
};
} // namespace Brevoni::JuceBrevoniLib
