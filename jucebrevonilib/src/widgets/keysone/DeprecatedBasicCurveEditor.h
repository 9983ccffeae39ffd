#pragma once

#include "DeclarativeUI/smart/SmartComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Brevoni::JuceBrevoniLib
{
// The sibling instrument's point curve: square points placed by their top-left
// corners, kept in x order between their neighbours and joined by a glowing line
// with a fading fill below. A left click on empty space adds a point, a right click
// on a point removes it; the first and the last stay. The points appear once the
// children are loaded. Message thread only.
class DeprecatedBasicCurveEditor : public DeclarativeUI::SmartComponent
{
public:
    static constexpr std::size_t kDefaultMaxPoints = 32;
    static constexpr int kPointSizeWithoutImage = 40;

    // A point of the curve, dragged by the user; its owner keeps it in place.
    class DeprecatedBasicPoint : public DeclarativeUI::SmartComponent
    {
    public:
        DeprecatedBasicPoint(const std::string& inName, DeprecatedBasicCurveEditor& inOwner, int inIndex);

        void mouseEnter(const juce::MouseEvent& inEvent) override;
        void mouseExit(const juce::MouseEvent& inEvent) override;
        void mouseDown(const juce::MouseEvent& inEvent) override;
        void mouseDrag(const juce::MouseEvent& inEvent) override;
        void mouseUp(const juce::MouseEvent& inEvent) override;
        void PaintComponent(juce::Graphics& inGraphics) override;

        int mIndex;
        bool mPressed = false;

    private:
        DeprecatedBasicCurveEditor& mOwner;
        juce::Point<int> mPressPosition;
    };

    DeprecatedBasicCurveEditor(const std::string& inName, bool inFirstXFixed, bool inLastXFixed, int inGapSize);
    ~DeprecatedBasicCurveEditor() override;

    virtual void MovePoint(int inIndex, juce::Point<int> inPosition);
    virtual void OnPointClicked(int inIndex, const juce::MouseEvent& inEvent);
    // The end of a press that began on a point.
    virtual void OnPointReleased(int /*inIndex*/) {}
    // Normalised, y from the top; neither the limit nor the order of x is checked.
    virtual void AddPoint(float inX, float inY);
    // The first and the last point stay.
    virtual void RemovePoint(int inIndex);
    virtual void RebuildPath();
    // Back to the diagonal from bottom left to top right.
    virtual void ResetPoints();
    // Exactly these points, each as (x, level), kept in order and in place.
    void ReplacePoints(const std::vector<std::pair<float, float>>& inPoints);

    void ConstrainPoint(int inIndex, int inX, int inY);
    void UpdatePointPositions();
    // Each point as (x, level), both 0 .. 1, left to right.
    std::vector<std::pair<float, float>> GetPoints() const;
    int GetPointSize() const;

    int GetNumberOfPoints() const { return int(mPoints.size()); }
    DeprecatedBasicPoint& Point(int inIndex) const { return *mPoints.at(std::size_t(inIndex)); }
    std::size_t GetMaxNbPoints() const { return mMaxNbPoints; }
    bool IsModified() const { return mModified; }
    void SetModified(bool inModified) { mModified = inModified; }
    const juce::Path& GetStrokePath() const { return mStrokePath; }
    const juce::Path& GetFillPath() const { return mFillPath; }

    void mouseDown(const juce::MouseEvent& inEvent) override;
    void UpdateAfterChildrenLoading() override;
    void UpdateChildrenBounds() override;
    void PaintComponent(juce::Graphics& inGraphics) override;

protected:
    // The press on empty space that adds a point: false when the curve is full.
    bool AddPointAtPress(const juce::MouseEvent& inEvent);
    float HeightRatio() const;

    std::size_t mMaxNbPoints = kDefaultMaxPoints;

private:
    std::string ImagePath(const std::string& inKey) const;
    void Renumber();

    bool mFirstXFixed;
    bool mLastXFixed;
    int mGapSize;
    juce::Path mStrokePath;
    juce::Path mFillPath;
    int mReferenceHeight = 0;
    int mReferencePointSize = kPointSizeWithoutImage;
    juce::Rectangle<int> mLastBounds;
    bool mModified = true;
    std::vector<std::unique_ptr<DeprecatedBasicPoint>> mPoints;
};
} // namespace Brevoni::JuceBrevoniLib
