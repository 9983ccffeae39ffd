#include "widgets/keysone/DeprecatedBasicCurveEditor.h"

#include "widgets/curves/CurvePaths.h"

#include <algorithm>
#include <cmath>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
constexpr float kLineThickness = 3.0f;
constexpr float kGlowWidth = 30.0f;
} // namespace

// ---- Points ----

DeprecatedBasicCurveEditor::DeprecatedBasicPoint::DeprecatedBasicPoint(const std::string& inName,
                                                                       DeprecatedBasicCurveEditor& inOwner, int inIndex)
    : SmartComponent(inName), mIndex(inIndex), mOwner(inOwner)
{
}

void DeprecatedBasicCurveEditor::DeprecatedBasicPoint::mouseEnter(const juce::MouseEvent& /*inEvent*/)
{
    repaint();
}

void DeprecatedBasicCurveEditor::DeprecatedBasicPoint::mouseExit(const juce::MouseEvent& /*inEvent*/)
{
    repaint();
}

void DeprecatedBasicCurveEditor::DeprecatedBasicPoint::mouseDown(const juce::MouseEvent& inEvent)
{
    mPressPosition = getPosition();
    mPressed = true;
    // Last: a right click may remove this very point.
    mOwner.OnPointClicked(mIndex, inEvent);
}

void DeprecatedBasicCurveEditor::DeprecatedBasicPoint::mouseDrag(const juce::MouseEvent& inEvent)
{
    SmartComponent::mouseDrag(inEvent);
    const int x = std::clamp(mPressPosition.x + juce::roundToInt(inEvent.getDistanceFromDragStartX()), 0,
                             std::max(mOwner.getWidth(), 0));
    const int y = std::clamp(mPressPosition.y + juce::roundToInt(inEvent.getDistanceFromDragStartY()), 0,
                             std::max(mOwner.getHeight(), 0));
    mOwner.MovePoint(mIndex, {x, y});
}

void DeprecatedBasicCurveEditor::DeprecatedBasicPoint::mouseUp(const juce::MouseEvent& /*inEvent*/)
{
    mPressed = false;
    mOwner.OnPointReleased(mIndex);
}

void DeprecatedBasicCurveEditor::DeprecatedBasicPoint::PaintComponent(juce::Graphics& inGraphics)
{
    if (mPressed)
        if (const juce::Image* hover = GetImage("bg-image-hover"))
        {
            inGraphics.drawImage(*hover, getLocalBounds().toFloat());
            return;
        }
    SmartComponent::PaintComponent(inGraphics);
}

// ---- Editor ----

DeprecatedBasicCurveEditor::DeprecatedBasicCurveEditor(const std::string& inName, bool inFirstXFixed,
                                                       bool inLastXFixed, int inGapSize)
    : SmartComponent(inName), mFirstXFixed(inFirstXFixed), mLastXFixed(inLastXFixed), mGapSize(inGapSize)
{
}

DeprecatedBasicCurveEditor::~DeprecatedBasicCurveEditor()
{
    mPoints.clear();
}

// The editor's "bg-image" is the picture of its points, which it does not draw itself.
void DeprecatedBasicCurveEditor::UpdateAfterChildrenLoading()
{
    mReferenceHeight = getHeight();
    mLastBounds = getBounds();
    if (const juce::Image* image = GetImage("bg-image"))
        mReferencePointSize = image->getWidth();
    else
        mReferencePointSize = HasNamedImages("bg-image") ? 0 : kPointSizeWithoutImage;
    ResetPoints();
}

std::string DeprecatedBasicCurveEditor::ImagePath(const std::string& inKey) const
{
    for (const NamedImage& image : mNamedImages)
        if (image.mKey == inKey)
            return image.mPath;
    return {};
}

float DeprecatedBasicCurveEditor::HeightRatio() const
{
    return mReferenceHeight > 0 ? float(getHeight()) / float(mReferenceHeight) : 1.0f;
}

int DeprecatedBasicCurveEditor::GetPointSize() const
{
    return mReferenceHeight > 0 ? getHeight() * mReferencePointSize / mReferenceHeight : mReferencePointSize;
}

void DeprecatedBasicCurveEditor::ResetPoints()
{
    ReplacePoints({{0.0f, 0.0f}, {1.0f, 1.0f}});
}

void DeprecatedBasicCurveEditor::ReplacePoints(const std::vector<std::pair<float, float>>& inPoints)
{
    for (const auto& point : mPoints)
        removeChildComponent(point.get());
    mPoints.clear();
    for (const auto& [x, level] : inPoints)
        AddPoint(x, 1.0f - level);
    UpdatePointPositions();
}

void DeprecatedBasicCurveEditor::AddPoint(float inX, float inY)
{
    const int size = GetPointSize();
    auto point = std::make_unique<DeprecatedBasicPoint>(getName().toStdString() + std::to_string(mPoints.size()),
                                                        *this, int(mPoints.size()));
    point->setBounds(int(float(getWidth() - size) * inX), int(float(getHeight() - size) * inY), size, size);
    if (point->AddImage("bg-image", ImagePath("bg-image"), true))
        point->SetImage("bg-image");
    point->AddImage("bg-image-hover", ImagePath("bg-image-hover"), false);
    addAndMakeVisible(*point);
    const int x = point->getX();
    const auto after = std::find_if(mPoints.begin(), mPoints.end(),
                                    [x](const std::unique_ptr<DeprecatedBasicPoint>& inPoint) {
                                        return inPoint->getX() > x;
                                    });
    mPoints.insert(after, std::move(point));
    Renumber();
}

void DeprecatedBasicCurveEditor::RemovePoint(int inIndex)
{
    if (inIndex <= 0 || inIndex >= GetNumberOfPoints() - 1)
        return;
    removeChildComponent(mPoints[std::size_t(inIndex)].get());
    mPoints.erase(mPoints.begin() + inIndex);
    Renumber();
    RebuildPath();
}

void DeprecatedBasicCurveEditor::Renumber()
{
    for (std::size_t index = 0; index < mPoints.size(); ++index)
        mPoints[index]->mIndex = int(index);
}

void DeprecatedBasicCurveEditor::MovePoint(int inIndex, juce::Point<int> inPosition)
{
    ConstrainPoint(inIndex, inPosition.x, inPosition.y);
    RebuildPath();
}

void DeprecatedBasicCurveEditor::OnPointClicked(int inIndex, const juce::MouseEvent& inEvent)
{
    if (!inEvent.mods.isRightButtonDown() || inIndex < 0 || inIndex >= GetNumberOfPoints())
        return;
    RemovePoint(inIndex);
    RebuildPath();
}

// Points may share an x with a neighbour but never pass it.
void DeprecatedBasicCurveEditor::ConstrainPoint(int inIndex, int inX, int inY)
{
    const int count = GetNumberOfPoints();
    if (inIndex < 0 || inIndex >= count)
        return;
    const int right = getWidth() - GetPointSize();
    int low = 0;
    int high = 0;
    if (inIndex == 0)
        high = mFirstXFixed || count < 2 ? 0 : Point(1).getX();
    else if (inIndex == count - 1)
    {
        low = mLastXFixed ? right : Point(inIndex - 1).getX();
        high = right;
    }
    else
    {
        low = Point(inIndex - 1).getX();
        high = Point(inIndex + 1).getX();
    }
    const int x = std::min(std::max(inX, low), high);
    const int y = std::min(std::max(inY, 0), getHeight() - GetPointSize());
    Point(inIndex).setTopLeftPosition(x, y);
}

void DeprecatedBasicCurveEditor::UpdatePointPositions()
{
    for (int index = 0; index < GetNumberOfPoints(); ++index)
        ConstrainPoint(index, Point(index).getX(), Point(index).getY());
    RebuildPath();
}

std::vector<std::pair<float, float>> DeprecatedBasicCurveEditor::GetPoints() const
{
    const int size = GetPointSize();
    const float width = float(getWidth() - size);
    const float height = float(getHeight() - size);
    std::vector<std::pair<float, float>> points;
    for (const auto& point : mPoints)
        points.emplace_back(width != 0.0f ? float(point->getX()) / width : 0.0f,
                            height != 0.0f ? 1.0f - float(point->getY()) / height : 0.0f);
    return points;
}

// ---- Paths ----

void DeprecatedBasicCurveEditor::RebuildPath()
{
    CurvePaths::Centres centres;
    for (const auto& point : mPoints)
        centres.push_back(point->getBounds().getCentre().toFloat());
    if (mGapSize > 0)
    {
        const float gap = mReferenceHeight > 0 ? float(mGapSize * getHeight() / mReferenceHeight) : float(mGapSize);
        // Points all on one spot leave the curve as it was.
        if (!CurvePaths::BuildGappedLine(centres, gap, mStrokePath))
            return;
    }
    else
        mStrokePath = CurvePaths::BuildLine(centres);
    mFillPath = CurvePaths::BuildFill(centres, float(getWidth()), float(getHeight()));
    repaint();
}

// ---- Mouse and layout ----

bool DeprecatedBasicCurveEditor::AddPointAtPress(const juce::MouseEvent& inEvent)
{
    if (!inEvent.mods.isLeftButtonDown() || mPoints.empty() || mPoints.size() >= mMaxNbPoints)
        return false;
    const float size = float(Point(0).getWidth());
    const float width = float(getWidth()) - size;
    const float height = float(getHeight()) - size;
    AddPoint(width != 0.0f ? (float(inEvent.x) - size / 2.0f) / width : 0.0f,
             height != 0.0f ? (float(inEvent.y) - size / 2.0f) / height : 0.0f);
    mModified = true;
    UpdatePointPositions();
    return true;
}

void DeprecatedBasicCurveEditor::mouseDown(const juce::MouseEvent& inEvent)
{
    SmartComponent::mouseDown(inEvent);
    AddPointAtPress(inEvent);
}

// Points keep their place relative to the editor's size, at an even size.
void DeprecatedBasicCurveEditor::UpdateChildrenBounds()
{
    if (mPoints.empty())
        return;
    int size = int(HeightRatio() * float(mReferencePointSize));
    if (size % 2 != 0)
        ++size;
    const float lastWidth = float(std::max(mLastBounds.getWidth(), 1));
    const float lastHeight = float(std::max(mLastBounds.getHeight(), 1));
    for (const auto& point : mPoints)
        point->setBounds(int(float(point->getX()) / lastWidth * float(getWidth())),
                         int(float(point->getY()) / lastHeight * float(getHeight())), size, size);
    mLastBounds = getBounds();
    UpdatePointPositions();
}

void DeprecatedBasicCurveEditor::PaintComponent(juce::Graphics& inGraphics)
{
    const float ratio = HeightRatio();
    CurvePaths::Paint(inGraphics, mStrokePath, mFillPath, mForegroundColour, kLineThickness * ratio,
                      std::trunc(kGlowWidth * ratio), float(getHeight()));
}
} // namespace Brevoni::JuceBrevoniLib
