#include "widgets/editing/DraggablePoint.h"

#include "look/AColour.h"

#include "basictools/description/UIBuilderUtils.h"

#include <algorithm>
#include <cmath>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
// Drawn proportions per base size of height.
constexpr float kRestSize = 10.4f;
constexpr float kHoverSize = 15.6f;
constexpr float kRingSize = 23.4f;
constexpr int kAnimationMs = 20;
constexpr juce::uint8 kHoveredBodyAlpha = 153;
constexpr juce::uint8 kRestingBodyAlpha = 76;
constexpr juce::uint8 kRingAlpha = 153;
constexpr float kTextHeight = 0.8f;
} // namespace

// ---- Owner ----

void DraggablePoint::Owner::ReadPointStyle(const XMLNode& inElement, const Brevoni::UIBuildContext& inContext)
{
    const XMLNode* style = Brevoni::GetPredefinedStyleNode(inElement.first_attribute("predefined-style"),
                                                           inContext.mPredefinedStyles, inContext.mStringConstants);
    const std::string shape
        = Brevoni::GetStringAttributeOrDefault("pt-shape", &inElement, style, "circle", inContext.mStringConstants);
    if (shape == "circle")
        mPointStyle.mShape = 0;
    else if (shape == "square")
        mPointStyle.mShape = 1;
    if (const XMLAttribute* colour = Brevoni::GetAttributeNode("pt-color", &inElement, style))
        mPointStyle.mColour = GetColourFromAttribute(colour, inContext);
    mPointStyle.mImagePath
        = Brevoni::GetStringAttributeOrDefault("pt-img", &inElement, style, "", inContext.mStringConstants);
    const auto flag = [&](const char* inName) {
        return Brevoni::GetBoolAttributeOrDefault(inName, &inElement, style, false, inContext);
    };
    mPointStyle.mFill = flag("pt-fill");
    mPointStyle.mCircled = flag("circled-pt");
    mPointStyle.mDisplayImage = flag("diplay-pt-img");
    mPointStyle.mDisplayOnHover = flag("display-pt-on-hover");
    mPointStyle.mDisplayShadow = flag("display-pt-shadow");
}

// ---- Placement ----

DraggablePoint::DraggablePoint(const std::string& inName, Owner* inOwner, int inIndex, juce::Point<int> inCentre)
    : SmartComponent(inName), mOwner(inOwner), mIndex(inIndex), mDrawnSize(kRestSize)
{
    setBounds(0, 0, kBaseSize, kBaseSize);
    SetPosition(inCentre.x, inCentre.y);
    setRepaintsOnMouseActivity(true);
    mTextDisplay = false;
    if (mOwner != nullptr)
        ApplyStyle(mOwner->mPointStyle);
}

DraggablePoint::~DraggablePoint()
{
    stopTimer();
}

const juce::Component* DraggablePoint::GetOwnerComponent() const
{
    return dynamic_cast<const juce::Component*>(mOwner);
}

void DraggablePoint::SetPosition(int inX, int inY)
{
    const juce::Component* owner = GetOwnerComponent();
    if (owner != nullptr && owner->getWidth() > 0 && owner->getHeight() > 0)
        mRelativePosition = {float(inX) / float(owner->getWidth()), float(inY) / float(owner->getHeight())};
    const int side = getWidth();
    setBounds(inX - side / 2, inY - side / 2, side, getHeight());
}

void DraggablePoint::SetX(int inX)
{
    const juce::Component* owner = GetOwnerComponent();
    if (owner != nullptr && owner->getWidth() > 0)
        mRelativePosition.x = float(inX) / float(owner->getWidth());
    setBounds(inX - getWidth() / 2, getY(), getWidth(), getHeight());
}

void DraggablePoint::SetY(int inY)
{
    const juce::Component* owner = GetOwnerComponent();
    if (owner != nullptr && owner->getHeight() > 0)
        mRelativePosition.y = float(inY) / float(owner->getHeight());
    setBounds(getX(), inY - getWidth() / 2, getWidth(), getHeight());
}

juce::Point<int> DraggablePoint::GetCentre() const
{
    return {getX() + getWidth() / 2, getY() + getWidth() / 2};
}

juce::Point<int> DraggablePoint::ClampToOwner(juce::Point<int> inCentre) const
{
    const juce::Component* owner = GetOwnerComponent();
    const int width = owner != nullptr ? owner->getWidth() : 0;
    const int height = owner != nullptr ? owner->getHeight() : 0;
    return {std::clamp(inCentre.x, 0, std::max(0, width)), std::clamp(inCentre.y, 0, std::max(0, height))};
}

// A point has no children: its re-layout only follows its height.
void DraggablePoint::UpdateChildrenBounds()
{
    mDrawnSize = float(getHeight()) / float(mBaseSize) * kRestSize;
}

// ---- Style ----

void DraggablePoint::ApplyStyle(const PointStyle& inStyle)
{
    mShape = inStyle.mShape;
    mFill = inStyle.mFill;
    mColour = inStyle.mColour;
    mCircled = inStyle.mCircled;
    mDisplayImage = inStyle.mDisplayImage;
    mDisplayOnHover = inStyle.mDisplayOnHover;
    mDisplayShadow = inStyle.mDisplayShadow;
    // A missing file leaves the plain body: registration fails and no image is drawn.
    if (AddImage("bg-image", inStyle.mImagePath, true))
        SetImage("bg-image");
    repaint();
}

void DraggablePoint::SetDisplayImage(bool inDisplay)
{
    if (inDisplay == mDisplayImage)
        return;
    mDisplayImage = inDisplay;
    repaint();
}

void DraggablePoint::SetTextDisplay(bool inDisplay)
{
    if (inDisplay == mTextDisplay)
        return;
    mTextDisplay = inDisplay;
    repaint();
}

// ---- Mouse ----

// A disabled point lets clicks through to the owner beneath it.
bool DraggablePoint::hitTest(int inX, int inY)
{
    return IsEnabledWithAncestors() && juce::Component::hitTest(inX, inY);
}

void DraggablePoint::mouseDown(const juce::MouseEvent& inEvent)
{
    SmartComponent::mouseDown(inEvent);
    mDragStartCentre = GetCentre();
    if (mOwner != nullptr)
        mOwner->OnPointMouseDown(this, mIndex, ClampToOwner(mDragStartCentre), inEvent);
}

// The offset is taken from the drag start, not from where the owner has put the
// point meanwhile, so that snapping and constraints never accumulate.
void DraggablePoint::mouseDrag(const juce::MouseEvent& inEvent)
{
    SmartComponent::mouseDrag(inEvent);
    const juce::Point<float> offset = inEvent.position - inEvent.mouseDownPosition;
    const juce::Point<int> centre(mDragStartCentre.x + int(std::lround(offset.x)),
                                  mDragStartCentre.y + int(std::lround(offset.y)));
    if (mOwner != nullptr)
        mOwner->OnPointDragged(this, mIndex, ClampToOwner(centre), inEvent);
}

void DraggablePoint::mouseUp(const juce::MouseEvent& inEvent)
{
    SmartComponent::mouseUp(inEvent);
    if (mOwner != nullptr)
        mOwner->OnPointMouseUp(this, mIndex, ClampToOwner(GetCentre()), inEvent);
}

void DraggablePoint::mouseDoubleClick(const juce::MouseEvent& inEvent)
{
    if (mOwner != nullptr)
        mOwner->OnPointDoubleClick(this, mIndex, inEvent);
}

void DraggablePoint::mouseEnter(const juce::MouseEvent& inEvent)
{
    if (mOwner != nullptr)
        mOwner->OnPointMouseEnter(this, mIndex, inEvent);
    mGrowing = true;
    StartAnimation();
}

void DraggablePoint::mouseExit(const juce::MouseEvent& inEvent)
{
    if (mOwner != nullptr)
        mOwner->OnPointMouseExit(this, mIndex, inEvent);
    mShrinking = true;
    StartAnimation();
}

void DraggablePoint::StartAnimation()
{
    if (!isTimerRunning())
        startTimer(kAnimationMs);
}

// Growing finishes before shrinking starts, so a quick pass over the point still
// shows it whole once.
void DraggablePoint::OnTimer()
{
    const float scale = float(getHeight()) / float(mBaseSize);
    if (mGrowing)
    {
        mDrawnSize += 1.0f;
        if (mDrawnSize > kHoverSize * scale)
        {
            mDrawnSize = kHoverSize * scale;
            mGrowing = false;
        }
    }
    else if (mShrinking)
    {
        mDrawnSize -= 1.0f;
        if (mDrawnSize < kRestSize * scale)
        {
            mDrawnSize = kRestSize * scale;
            mShrinking = false;
        }
    }
    if (!mGrowing && !mShrinking)
        stopTimer();
    repaint();
}

// ---- Painting ----

void DraggablePoint::PaintComponent(juce::Graphics& inGraphics)
{
    if (mDisplayOnHover && !isMouseOverOrDragging())
        return;
    const float width = float(getWidth());
    const float height = float(getHeight());
    if (mDisplayShadow && mColour.getAlpha() != 0)
    {
        inGraphics.setGradientFill(juce::ColourGradient(juce::Colours::black, width / 2.0f, height / 2.0f,
                                                        juce::Colours::transparentBlack, width, height / 2.0f, true));
        inGraphics.fillRect(getLocalBounds());
    }
    const juce::Colour body
        = mFill ? mColour : mColour.withAlpha(isMouseOverOrDragging() ? kHoveredBodyAlpha : kRestingBodyAlpha);
    if (mShape == 0)
        PaintCircle(inGraphics, body);
    else if (mShape == 1)
        PaintSquare(inGraphics, body);
    if (mTextDisplay)
        PaintText(inGraphics);
}

void DraggablePoint::PaintCircle(juce::Graphics& inGraphics, juce::Colour inBody)
{
    const float width = float(getWidth());
    const float scale = float(getHeight()) / float(mBaseSize);
    const float thickness = mLineThicknessFactor * scale;
    const float corner = (width - mDrawnSize) / 2.0f;
    const juce::Image* image = mDisplayImage ? GetImage("bg-image") : nullptr;
    if (image != nullptr)
    {
        const float diameter = mDrawnSize + 2.0f * thickness;
        const float offset = (width - diameter) / 2.0f;
        juce::Graphics::ScopedSaveState saved(inGraphics);
        juce::Path clip;
        clip.addEllipse(offset, offset, diameter, diameter);
        inGraphics.reduceClipRegion(clip);
        inGraphics.drawImage(*image, int(std::floor(offset)), int(std::floor(offset)), int(std::ceil(diameter)),
                             int(std::ceil(diameter)), 0, 0, image->getWidth(), image->getHeight());
    }
    else
    {
        inGraphics.setColour(mColour);
        inGraphics.drawEllipse(corner, corner, mDrawnSize, mDrawnSize, thickness);
        inGraphics.setColour(inBody);
        inGraphics.fillEllipse(corner, corner, mDrawnSize, mDrawnSize);
    }
    if (mCircled)
    {
        const float ring = kRingSize * scale;
        const float ringCorner = (width - ring) / 2.0f;
        inGraphics.setColour(mColour.withAlpha(kRingAlpha));
        inGraphics.drawEllipse(ringCorner, ringCorner, ring, ring, 2.0f * thickness / 3.0f);
    }
}

void DraggablePoint::PaintSquare(juce::Graphics& inGraphics, juce::Colour inBody)
{
    const float width = float(getWidth());
    const float thickness = mLineThicknessFactor * float(getHeight()) / float(mBaseSize);
    const float corner = (width - mDrawnSize) / 2.0f;
    if (const juce::Image* image = GetImage("bg-image"))
    {
        inGraphics.drawImage(*image, int(corner), int(corner), int(mDrawnSize), int(mDrawnSize), 0, 0,
                             image->getWidth(), image->getHeight());
        return;
    }
    const juce::Rectangle<float> square(corner, corner, mDrawnSize, mDrawnSize);
    inGraphics.setColour(mColour);
    inGraphics.drawRect(square, thickness);
    inGraphics.setColour(inBody);
    inGraphics.fillRect(square);
}

void DraggablePoint::PaintText(juce::Graphics& inGraphics)
{
    inGraphics.setColour(mColour);
    inGraphics.setFont(mFont.withHeight(kTextHeight * mDrawnSize));
    inGraphics.drawText(juce::String::fromUTF8(GetText().c_str()), getLocalBounds(), juce::Justification::centred,
                        true);
}
} // namespace Brevoni::JuceBrevoniLib
