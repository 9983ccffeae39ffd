#pragma once

#include "DeclarativeUI/smart/SmartComponent.h"
#include "widgets/editing/DraggablePoint.h"
#include "widgets/editing/IMouseBoundsScrollComp.h"

#include "basictools/description/UIBuildContext.h"

#include "basictools/XMLTools.h"

#include <boost/signals2/signal.hpp>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <string>
#include <vector>

namespace Brevoni::JuceBrevoniLib
{
class BendableSegment;
class RandomnessMarker;

// The base of the editors that draw an envelope as a chain of points joined by
// curved segments. It owns the points, the bend handles of the segments and the
// randomness markers, keeps a cache of the values they show, and implements every
// gesture: dragging a point between its neighbours (with Shift, all following points
// too), inserting a point by pressing the background, removing one with a right
// click, hovering, resetting with a double click, bending a segment. The subclass
// supplies the model: where values come from, how they map to pixels and how edits
// are written back.
//
// Point x values are times in [0, 1] from the left edge, y values levels in [0, 1]
// from the bottom; a segment's curve is (bend + T) / (2T) with T the maximum tension,
// 0.5 meaning straight. Component j always shows the values of index j.
class IMultiPointEnvelopeEditor : public DeclarativeUI::SmartComponent,
                                  public DraggablePoint::Owner,
                                  public IMouseBoundsScrollComp
{
public:
    // Observers of the points: they add themselves to mEnvelopeListeners and erase
    // themselves from it before they or the editor go.
    class EnvelopeListener
    {
    public:
        virtual ~EnvelopeListener() = default;
        virtual void OnPointAdded(int /*inIndex*/) {}
        // One false answer cancels a removal.
        virtual bool CanRemovePoint(int /*inIndex*/) { return true; }
        virtual void OnPointMoved(DraggablePoint* /*inPoint*/, int /*inIndex*/) {}
    };

    static constexpr float kStraightCurve = 0.5f;

    explicit IMultiPointEnvelopeEditor(const std::string& inName);
    ~IMultiPointEnvelopeEditor() override;

    // ---- The model, supplied by the subclass ----
    virtual int GetNumberOfPoints() = 0;
    virtual float GetPointX(int inIndex) = 0;
    virtual float GetPointY(int inIndex) = 0;
    virtual float GetSegmentCurve(int inIndex) = 0;
    virtual float GetPointRandomX(int /*inIndex*/) { return 0.0f; }
    virtual float GetPointRandomY(int /*inIndex*/) { return 0.0f; }
    // The segment is the one the pixel lies in: i - 1 while point i moves, the split
    // segment while a point is inserted.
    virtual float PixelToX(int inPixelX, int inSegment) = 0;
    virtual float PixelToY(int inPixelY) = 0;
    virtual int XToPixel(int inIndex) = 0;
    virtual int YToPixel(int inIndex) = 0;
    virtual void CommitPoint(int inIndex) = 0;
    virtual void CommitNumberOfPoints() = 0;
    virtual void CommitSegment(int inIndex) = 0;
    virtual void CommitPointRandomness(int /*inIndex*/) {}
    virtual void OnPointInserted(int /*inIndex*/) {}
    virtual void OnPointRemoved(int /*inIndex*/) {}
    virtual bool CanRemoveLastPoint(int /*inIndex*/, bool /*inNotify*/) { return false; }

    // ---- Editing ----
    // The new point's index, or -1 when the editor is full.
    virtual int InsertPoint(int inPixelX, int inPixelY, float inLeftCurve, float inRightCurve, bool inNotify);
    virtual void RemovePoint(int inIndex, bool inNotify);
    virtual void MovePoint(int inPixelX, int inPixelY, int inIndex, bool inCommitNow, bool inMoveFollowing);
    // Rebuilds every point, handle and marker from the model.
    virtual void BuildPoints(bool inCommitLast);
    virtual void SetBipolar(bool inBipolar);
    // Subclasses call it first, then read their own keys. Throws CException.
    virtual void ReadAttributes(const XMLNode& inElement, const Brevoni::UIBuildContext& inContext);
    // Grows or shrinks the points to the model's count, then takes every value from it.
    virtual void SetNumberOfPoints(int inCount);
    virtual void SelectPoint(int inIndex, bool inFlag);
    virtual BendableSegment* CreateSegment(const std::string& inName, int inIndex);
    // The pixel x point i may take for a wanted x, between its neighbours.
    virtual int ClampPointX(int inIndex, int inPixelX, bool inFreeEnd);
    virtual void UpdateSegmentCurve(int inIndex);
    virtual void UpdatePointPosition(int inIndex);
    // Rebuilds the path and repaints only when it changed.
    virtual void UpdateEnvelopePath();
    virtual void NotifyPointMoved(int inIndex);
    virtual void CommitFrom(int inIndex);
    // Frame the writes of a gesture made over the editor rather than on its points
    // (a shape painted into it), for editors that tell the host about gestures.
    virtual void BeginEditGestures() {}
    virtual void EndEditGestures() {}

    // Places handle i on its segment.
    void UpdateSegmentPosition(int inIndex);
    void PaintEnvelope(juce::Graphics& inGraphics);
    // The part of a path between the clip's columns, closed down to its base line, so
    // that a view zoomed far wider than the screen strokes only what shows.
    juce::Path BuildVisiblePath(juce::Rectangle<int> inClip, const juce::Path& inPath, bool inBipolar, int inHeight,
                                bool inFillBottom) const;
    void SetEditable(bool inEditable);
    // The index of the first point right of x, minus one.
    int GetSegmentIndexAt(int inPixelX) const;

    int GetPointSize() const;
    int GetSegmentWidth() const;
    int GetSegmentHeight() const;
    int GetNumberOfPointComponents() const { return static_cast<int>(mPoints.size()); }
    DraggablePoint* GetPointComponent(int inIndex) const;
    BendableSegment* GetSegmentComponent(int inIndex) const;
    RandomnessMarker* GetMarkerComponent(int inIndex) const;

    // DraggablePoint::Owner
    void OnPointDragged(DraggablePoint* inPoint, int inIndex, juce::Point<int> inCentre,
                        const juce::MouseEvent& inEvent) override;
    void OnPointMouseDown(DraggablePoint* inPoint, int inIndex, juce::Point<int> inCentre,
                          const juce::MouseEvent& inEvent) override;
    void OnPointMouseUp(DraggablePoint* inPoint, int inIndex, juce::Point<int> inCentre,
                        const juce::MouseEvent& inEvent) override;
    void OnPointDoubleClick(DraggablePoint* inPoint, int inIndex, const juce::MouseEvent& inEvent) override;
    void OnPointMouseEnter(DraggablePoint* inPoint, int inIndex, const juce::MouseEvent& inEvent) override;
    void OnPointMouseExit(DraggablePoint* inPoint, int inIndex, const juce::MouseEvent& inEvent) override;
    // IMouseBoundsScrollComp: the first point never scrolls.
    DraggablePoint* GetPoint(int inIndex) override;
    // SmartComponent
    void mouseDown(const juce::MouseEvent& inEvent) override;
    void mouseDrag(const juce::MouseEvent& inEvent) override;
    void mouseUp(const juce::MouseEvent& inEvent) override;
    void UpdateAfterChildrenLoading() override;
    void PaintComponent(juce::Graphics& inGraphics) override;
    void UpdateChildrenBounds() override;

    std::vector<EnvelopeListener*> mEnvelopeListeners;
    float mMaxTension = 10.0f;
    int mReferenceHeight = 0;
    int mMinPoints = 2;
    int mMaxPoints = 2;
    float mWidgetsScale = 1.0f;
    bool mFillBottom = true;
    bool mShowRandom = false;
    bool mPendingDelete = false;
    std::vector<float> mX;
    std::vector<float> mY;
    std::vector<float> mRandomX;
    std::vector<float> mRandomY;
    std::vector<float> mCurves;
    int mCount = 0;
    int mCreatedPoint = -1;
    int mSelected = 0;
    int mSavedSelection = 0;
    bool mConstrainedLastPoint = true;
    juce::Colour mSegmentColour{0x00000000u};
    float mFillAlpha = 0.3f;
    bool mDrawGlow = true;
    bool mDrawAlpha = true;
    bool mPrettyAlpha = false;
    bool mEditable = true;
    bool mBipolar = false;
    bool mSetValueOnMouseUp = false;
    juce::Path mEnvelopePath;
    boost::signals2::signal<void(int)> mPointMoved;

private:
    void AllocateCache();
    DraggablePoint* AddPointComponent(int inIndex, juce::Point<int> inCentre);
    void AddMarkerComponent(int inIndex, juce::Point<int> inCentre);
    void AddSegmentComponent(int inIndex);
    void RemoveLastComponents();
    void DeleteComponents();
    void UpdatePositionsFrom(int inPoint);
    void UpdateMarker(int inIndex, juce::Point<int> inCentre);
    juce::Point<int> CentreOf(int inIndex) const;
    float ClampedBend(int inSegment) const;
    float BaseLine() const;
    float HeightScale() const;
    float Scale() const;
    bool ShouldIgnoreMouse() const;
    void PaintCentreLine(juce::Graphics& inGraphics) const;
    void FillEnvelope(juce::Graphics& inGraphics, const juce::Path& inPath) const;

    std::vector<std::unique_ptr<DraggablePoint>> mPoints;
    std::vector<std::unique_ptr<RandomnessMarker>> mMarkers;
    std::vector<std::unique_ptr<BendableSegment>> mSegments;
};
} // namespace Brevoni::JuceBrevoniLib
