#include "widgets/curves/BasicCurveEditor.h"

#include "DeclarativeUI/builder/ComponentRegistry.h"
#include "widgets/curves/CurvePaths.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
constexpr float kLineThickness = 3.0f;
constexpr float kGlowWidth = 30.0f;

// The number the text starts with; any other text reads 0.
int LeadingInteger(const XMLNode& inElement, const char* inName)
{
    const XMLAttribute* attribute = inElement.first_attribute(inName);
    if (attribute == nullptr)
        return 0;
    const char* text = attribute->value();
    int value = 0;
    if (std::from_chars(text, text + std::strlen(text), value).ec != std::errc())
        return 0;
    return value;
}
} // namespace

CurveEditorOptions CurveEditorOptions::Read(const XMLNode& inElement)
{
    CurveEditorOptions options;
    options.mSeqXAxisConstraint = LeadingInteger(inElement, "seqxaxisconstraint") == 1;
    options.mFirstXAxisFixed = LeadingInteger(inElement, "firstxaxisfixed") == 1;
    options.mLastXAxisFixed = LeadingInteger(inElement, "lastxaxisfixed") == 1;
    options.mGapSize = LeadingInteger(inElement, "gap-size");
    return options;
}

// ---- Creation ----

DeclarativeUI::SmartComponent* BasicCurveEditor::Create(DeclarativeUI::ComponentCreation& ioCreation)
{
    return new BasicCurveEditor(ioCreation.mTitle, CurveEditorOptions::Read(ioCreation.mElement));
}

void BasicCurveEditor::RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry)
{
    ioRegistry.Register("basiccurveeditor", Create);
}

BasicCurveEditor::BasicCurveEditor(const std::string& inName, const CurveEditorOptions& inOptions)
    : SmartComponent(inName), mSeqXAxisConstraint(inOptions.mSeqXAxisConstraint),
      mFirstXAxisFixed(inOptions.mFirstXAxisFixed), mLastXAxisFixed(inOptions.mLastXAxisFixed),
      mGapSize(inOptions.mGapSize)
{
}

BasicCurveEditor::~BasicCurveEditor()
{
    mPoints.clear();
}

void BasicCurveEditor::UpdateAfterChildrenLoading()
{
    mInitialHeight = getHeight();
    mLastBounds = getBounds();
    if (const juce::Image* image = GetImage("bg-image"))
        mPointSize = image->getWidth();
    else
        mPointSize = HasNamedImages("bg-image") ? 0 : kPointSizeWithoutImage;
    ResetPoints();
}

float BasicCurveEditor::HeightRatio() const
{
    return mInitialHeight > 0 ? float(getHeight()) / float(mInitialHeight) : 1.0f;
}

std::string BasicCurveEditor::ImagePath(const std::string& inKey) const
{
    for (const NamedImage& image : mNamedImages)
        if (image.mKey == inKey)
            return image.mPath;
    return {};
}

// ---- Points ----

int BasicCurveEditor::AddPoint(float inX, float inY)
{
    const std::size_t count = mPoints.size();
    const int side = mInitialHeight > 0 ? mPointSize * getHeight() / mInitialHeight : mPointSize;
    auto point = std::make_unique<DraggablePoint>(getName().toStdString() + std::to_string(count), this,
                                                  static_cast<int>(count), juce::Point<int>());
    point->setSize(side, side);
    const int x = static_cast<int>(inX);
    point->SetPosition(x, static_cast<int>(inY));
    if (point->AddImage("bg-image", ImagePath("bg-image"), true))
        point->SetImage("bg-image");
    point->AddImage("bg-image-hover", ImagePath("bg-image-hover"), false);
    addAndMakeVisible(*point);
    const auto after = std::find_if(mPoints.begin(), mPoints.end(),
                                    [x](const std::unique_ptr<DraggablePoint>& inPoint) {
                                        return inPoint->GetCentre().x > x;
                                    });
    const auto inserted = mPoints.insert(after, std::move(point));
    Renumber();
    return static_cast<int>(inserted - mPoints.begin());
}

void BasicCurveEditor::RemovePoint(int inIndex)
{
    if (inIndex <= 0 || inIndex >= GetNumberOfPoints() - 1)
        return;
    mPoints.erase(mPoints.begin() + inIndex);
    Renumber();
    UpdatePaths();
}

void BasicCurveEditor::Renumber()
{
    for (std::size_t index = 0; index < mPoints.size(); ++index)
        mPoints[index]->mIndex = static_cast<int>(index);
}

void BasicCurveEditor::ResetPoints()
{
    mPoints.clear();
    AddPoint(0.0f, 1.0f);
    AddPoint(1.0f, 0.0f);
    ConstrainAllPoints();
}

void BasicCurveEditor::ConstrainPoint(int inIndex, int inX, int inY)
{
    const int count = GetNumberOfPoints();
    if (inIndex < 0 || inIndex >= count)
        return;
    const int width = getWidth();
    const auto centreX = [this](int inPoint) { return Point(inPoint).GetCentre().x; };
    int low = inIndex > 0 ? centreX(inIndex - 1) : 0;
    int high = inIndex < count - 1 ? centreX(inIndex + 1) : width;
    if (inIndex == 0 && mFirstXAxisFixed)
        high = 0;
    if (inIndex == count - 1 && mLastXAxisFixed)
        low = width;
    Point(inIndex).SetPosition(std::min(std::max(inX, low), high), std::clamp(inY, 0, std::max(getHeight(), 0)));
}

void BasicCurveEditor::ConstrainAllPoints()
{
    for (int index = 0; index < GetNumberOfPoints(); ++index)
    {
        const juce::Point<int> centre = Point(index).GetCentre();
        ConstrainPoint(index, centre.x, centre.y);
    }
    UpdatePaths();
}

// ---- Paths ----

void BasicCurveEditor::UpdatePaths()
{
    if (mPoints.empty())
        return;
    CurvePaths::Centres centres;
    for (const auto& point : mPoints)
        centres.push_back(point->GetCentre().toFloat());
    const int height = getHeight();
    if (mGapSize > 0)
    {
        const float gap = mInitialHeight > 0 ? std::trunc(float(mGapSize * height) / float(mInitialHeight))
                                             : float(mGapSize);
        // Points all on one spot leave the curve as it was.
        if (!CurvePaths::BuildGappedLine(centres, gap, mCurvePath))
            return;
    }
    else
        mCurvePath = CurvePaths::BuildLine(centres);
    mFillPath = CurvePaths::BuildFill(centres, float(getWidth()), float(height));
    repaint();
}

// ---- Layout ----

// Points keep their place relative to the editor's size and their size relative to
// its height, always even so that a centre falls on a whole pixel.
void BasicCurveEditor::UpdateChildrenBounds()
{
    if (mPoints.empty())
        return;
    int side = static_cast<int>(HeightRatio() * float(mPointSize));
    if (side % 2 != 0)
        ++side;
    const float lastWidth = float(std::max(mLastBounds.getWidth(), 1));
    const float lastHeight = float(std::max(mLastBounds.getHeight(), 1));
    for (const auto& point : mPoints)
    {
        const juce::Rectangle<int> old = point->getBounds();
        const float half = float(old.getWidth()) / 2.0f;
        point->setBounds(old.getX(), old.getY(), side, side);
        point->SetPosition(static_cast<int>((float(old.getX()) + half) / lastWidth * float(getWidth())),
                           static_cast<int>((float(old.getY()) + half) / lastHeight * float(getHeight())));
    }
    mLastBounds = getBounds();
    ConstrainAllPoints();
}

// ---- Painting ----

void BasicCurveEditor::PaintComponent(juce::Graphics& inGraphics)
{
    PaintCurve(inGraphics);
}

void BasicCurveEditor::PaintCurve(juce::Graphics& inGraphics)
{
    const float ratio = HeightRatio();
    CurvePaths::Paint(inGraphics, mCurvePath, mFillPath, mForegroundColour, kLineThickness * ratio,
                      kGlowWidth * ratio, float(getHeight()));
}

// ---- Mouse ----

bool BasicCurveEditor::AddPointAtPress(const juce::MouseEvent& inEvent)
{
    if (!inEvent.mods.isLeftButtonDown() || mPoints.size() >= mMaxNbPoints)
        return false;
    mDraggedPointIdx = AddPoint(float(inEvent.x), float(inEvent.y));
    DraggablePoint& point = Point(mDraggedPointIdx);
    point.mouseDown(inEvent.getEventRelativeTo(&point));
    ConstrainAllPoints();
    return true;
}

void BasicCurveEditor::mouseDown(const juce::MouseEvent& inEvent)
{
    SmartComponent::mouseDown(inEvent);
    AddPointAtPress(inEvent);
}

void BasicCurveEditor::mouseDrag(const juce::MouseEvent& inEvent)
{
    SmartComponent::mouseDrag(inEvent);
    if (mDraggedPointIdx < 0 || mDraggedPointIdx >= GetNumberOfPoints())
        return;
    DraggablePoint& point = Point(mDraggedPointIdx);
    point.mouseDrag(inEvent.getEventRelativeTo(&point));
}

void BasicCurveEditor::mouseUp(const juce::MouseEvent& inEvent)
{
    SmartComponent::mouseUp(inEvent);
    mDraggedPointIdx = -1;
}

void BasicCurveEditor::OnPointDragged(DraggablePoint* /*inPoint*/, int inIndex, juce::Point<int> inCentre,
                                      const juce::MouseEvent& /*inEvent*/)
{
    if (inIndex < 0 || inIndex >= GetNumberOfPoints())
        return;
    ConstrainPoint(inIndex, inCentre.x, inCentre.y);
    UpdatePaths();
}

// The removed point is destroyed inside its own press: nothing may touch it after.
void BasicCurveEditor::OnPointMouseDown(DraggablePoint* /*inPoint*/, int inIndex, juce::Point<int> /*inCentre*/,
                                        const juce::MouseEvent& inEvent)
{
    if (!inEvent.mods.isRightButtonDown() || inIndex < 0 || inIndex >= GetNumberOfPoints())
        return;
    RemovePoint(inIndex);
    UpdatePaths();
}
} // namespace Brevoni::JuceBrevoniLib
