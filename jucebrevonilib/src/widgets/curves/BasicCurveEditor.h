#pragma once

#include "DeclarativeUI/smart/SmartComponent.h"
#include "widgets/editing/DraggablePoint.h"

#include "basictools/XMLTools.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstddef>
#include <deque>
#include <memory>
#include <string>

namespace Brevoni::JuceBrevoniLib
{
namespace DeclarativeUI
{
struct ComponentCreation;
class ComponentRegistry;
} // namespace DeclarativeUI

// What the description says of a point curve: the flags read "1" to be on, the gap
// is the half-length, in pixels at the loading height, of the break in the line
// around every point.
struct CurveEditorOptions
{
    bool mSeqXAxisConstraint = false;
    bool mFirstXAxisFixed = false;
    bool mLastXAxisFixed = false;
    int mGapSize = 0;

    // Read on the element itself, with no predefined style.
    static CurveEditorOptions Read(const XMLNode& inElement);
};

// A polyline through draggable points kept in x order in the editor's own pixels: a
// left click adds a point and drags it in the same gesture, a right click removes an
// inner point. The line glows with a translucent fill below it. It binds to nothing:
// derived editors store the points where they belong.
class BasicCurveEditor : public DeclarativeUI::SmartComponent, public DraggablePoint::Owner
{
public:
    static constexpr std::size_t kDefaultMaxPoints = 32;
    static constexpr int kPointSizeWithoutImage = 50;

    // Element "basiccurveeditor".
    static DeclarativeUI::SmartComponent* Create(DeclarativeUI::ComponentCreation& ioCreation);
    static void RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry);

    BasicCurveEditor(const std::string& inName, const CurveEditorOptions& inOptions);
    ~BasicCurveEditor() override;

    // The new point's index; neither the limit nor the neighbours are checked here.
    virtual int AddPoint(float inX, float inY);
    // The first and the last point stay.
    virtual void RemovePoint(int inIndex);
    virtual void UpdatePaths();
    virtual void ResetPoints();

    void ConstrainPoint(int inIndex, int inX, int inY);
    void ConstrainAllPoints();

    int GetNumberOfPoints() const { return static_cast<int>(mPoints.size()); }
    DraggablePoint& Point(int inIndex) const { return *mPoints.at(static_cast<std::size_t>(inIndex)); }
    const juce::Path& GetCurvePath() const { return mCurvePath; }
    const juce::Path& GetFillPath() const { return mFillPath; }
    int GetPointSize() const { return mPointSize; }

    // DraggablePoint::Owner
    void OnPointDragged(DraggablePoint* inPoint, int inIndex, juce::Point<int> inCentre,
                        const juce::MouseEvent& inEvent) override;
    void OnPointMouseDown(DraggablePoint* inPoint, int inIndex, juce::Point<int> inCentre,
                          const juce::MouseEvent& inEvent) override;
    // SmartComponent
    void mouseDown(const juce::MouseEvent& inEvent) override;
    void mouseDrag(const juce::MouseEvent& inEvent) override;
    void mouseUp(const juce::MouseEvent& inEvent) override;
    void UpdateAfterChildrenLoading() override;
    void PaintComponent(juce::Graphics& inGraphics) override;
    void UpdateChildrenBounds() override;

protected:
    // Current height over the loading height.
    float HeightRatio() const;
    // The left press that adds a point: false when the editor is full.
    bool AddPointAtPress(const juce::MouseEvent& inEvent);
    void PaintCurve(juce::Graphics& inGraphics);

    bool mSeqXAxisConstraint;
    bool mFirstXAxisFixed;
    bool mLastXAxisFixed;
    juce::Path mCurvePath;
    juce::Path mFillPath;
    int mInitialHeight = 0;
    int mPointSize = kPointSizeWithoutImage;
    juce::Rectangle<int> mLastBounds;
    int mGapSize;
    int mDraggedPointIdx = -1;
    std::deque<std::unique_ptr<DraggablePoint>> mPoints;
    std::size_t mMaxNbPoints = kDefaultMaxPoints;

private:
    std::string ImagePath(const std::string& inKey) const;
    void Renumber();
};
} // namespace Brevoni::JuceBrevoniLib
