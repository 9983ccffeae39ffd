#include "widgets/windows/ZoomableComponent.h"

#include "DeclarativeUI/builder/ComponentRegistry.h"
#include "DeclarativeUI/builder/UIBuilder.h"
#include "DeclarativeUI/painting/ViewCompImageCache.h"
#include "widgets/buttons/Button.h"

#include "basictools/CException.h"
#include "basictools/description/UIBuilderUtils.h"

#include <algorithm>
#include <cmath>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
// Zoom buttons step by a tenth as the single-precision arithmetic of the drawn panel
// always has: 1.1f - 1 and 0.9f - 1.
const double kZoomInStep = double(1.1f - 1.0f);
const double kZoomOutStep = double(0.9f - 1.0f);

DeclarativeUI::SmartComponent* FindDirectChild(const DeclarativeUI::SmartComponent& inParent,
                                               const std::string& inName)
{
    for (const auto& entry : inParent.GetChildren())
        if (entry.mName == inName)
            return entry.mChild.get();
    return nullptr;
}

void ReadScrollbarsShown(const XMLNode& inElement, const std::string& inTitle, ZoomableAttributes& ioAttributes)
{
    const XMLAttribute* attribute = inElement.first_attribute("show-scrollbar");
    if (attribute == nullptr)
        return;
    const std::string value = attribute->value();
    if (value == "vertical" || value == "horizontal")
    {
        ioAttributes.mShowVerticalBar = value == "vertical";
        ioAttributes.mShowHorizontalBar = value == "horizontal";
        return;
    }
    const bool shown = ParseBoolAttribute(value, inTitle, "show-scrollbar");
    ioAttributes.mShowVerticalBar = shown;
    ioAttributes.mShowHorizontalBar = shown;
}
} // namespace

ZoomableComponent* ZoomableComponent::Create(const XMLNode& inElement, const std::string& inTitle,
                                             Brevoni::UIBuildContext& inContext)
{
    // Read on the element alone: a style would make one viewport's gestures another's.
    const auto flag = [&](const char* inName, bool inDefault) {
        return GetBoolAttributeOrDefault(inName, &inElement, nullptr, inDefault, inContext);
    };
    ZoomableAttributes attributes;
    attributes.mAttachedName
        = GetStringAttribute("attached_comp", &inElement, nullptr, inContext.mStringConstants, inTitle);
    attributes.mControllerName
        = GetStringAttributeOrDefault("controller_comp", &inElement, nullptr, "", inContext.mStringConstants);
    attributes.mZooming = flag("zooming", true);
    attributes.mStretchWidth = flag("stretch-width", false);
    ReadScrollbarsShown(inElement, inTitle, attributes);
    attributes.mScrollWithoutBar = flag("scroll-without-bar", true);
    attributes.mScrollbarWidth = GetDoubleAttribute("scrollbar-width", &inElement, nullptr, 0.0, inContext, 1.0e6);
    attributes.mButtonCombos = flag("button-combos", true);
    attributes.mScrollXOnDrag = flag("scroll-x-on-drag", true);
    attributes.mUseKeyboard = flag("use-keyboard", true);
    return new ZoomableComponent(inTitle, attributes);
}

void ZoomableComponent::RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry)
{
    ioRegistry.Register("zoomablecomponent", [](DeclarativeUI::ComponentCreation& ioCreation) {
        return static_cast<DeclarativeUI::SmartComponent*>(
            Create(ioCreation.mElement, ioCreation.mTitle, ioCreation.mBuilder.GetContext()));
    });
}

ZoomableComponent::ZoomableComponent(const std::string& inName, const ZoomableAttributes& inAttributes)
    : SmartComponent(inName),
      ISmartComponentListener(inName + "_Listener"),
      mAttributes(inAttributes),
      mViewport(std::make_unique<BrevoniViewport>("Viewport")),
      // No view cache is linked yet: the width is kept as described, before any scale.
      mStoredScrollbarWidth(inAttributes.mScrollbarWidth)
{
    mViewport->AddListener(this);
    RegisterSignal("IsScrolling", &mIsScrolling);
    RegisterSlot<void(int)>("ChildDraggedY", [this](int inY) { ChildDraggedY(inY); });
    RegisterSlot<void()>("ScrollToTopLeft", [this] { ScrollToTopLeft(); });
    RegisterSlot<void()>("ScrollToBottomRight", [this] { ScrollToBottomRight(); });
    RegisterSlot<void(double, double)>("ScrollToProportion",
                                       [this](double inX, double inY) { ScrollToProportion(inX, inY); });
    mViewport->setWantsKeyboardFocus(mAttributes.mUseKeyboard);
    mViewport->setScrollBarsShown(mAttributes.mShowVerticalBar, mAttributes.mShowHorizontalBar,
                                  mAttributes.mScrollWithoutBar,
                                  mAttributes.mScrollWithoutBar && mAttributes.mScrollXOnDrag);
    ApplyScrollbarThickness();
}

ZoomableComponent::~ZoomableComponent()
{
    stopTimer(kScrollEndTimer);
    stopTimer(kAutoScrollTimer);
    mViewport->RemoveListener(this);
    for (Button* button : {mZoomIn, mZoomOut})
        if (button != nullptr)
            button->RemoveListener(this);
    ReleaseAttached();
}

void ZoomableComponent::ReleaseAttached()
{
    if (mController != nullptr)
        mController->removeMouseListener(this);
    mController = nullptr;
    mViewport->setViewedComponent(nullptr, false);
    mAttached.reset();
}

void ZoomableComponent::UpdateAfterChildrenLoading()
{
    SmartComponent* attached = FindDirectChild(*this, mAttributes.mAttachedName);
    if (attached == nullptr)
        BREVONI_THROW("ZoomableComponent " + getName().toStdString() + " : undefined attached_comp "
                      + mAttributes.mAttachedName);
    const int formerIndex = getIndexOfChildComponent(attached);
    mAttached.reset(RemoveChild(mAttributes.mAttachedName));
    removeChildComponent(attached);
    mController = attached;
    if (!mAttributes.mControllerName.empty())
    {
        mController = FindDirectChild(*attached, mAttributes.mControllerName);
        if (mController == nullptr)
            BREVONI_THROW("ZoomableComponent " + getName().toStdString() + " : undefined controller_comp "
                          + mAttributes.mControllerName);
    }
    mController->addMouseListener(this, true);
    // Both are still as described: no placement has scaled them yet.
    mAttachedForWidth = getWidth();
    mViewport->setViewedComponent(attached, false);
    addChildComponent(mViewport.get(), formerIndex);
    mViewport->setVisible(true);
    mViewport->setBounds(getLocalBounds());

    mZoomIn = dynamic_cast<Button*>(FindDirectChild(*this, "h_zoom_in"));
    mZoomOut = dynamic_cast<Button*>(FindDirectChild(*this, "h_zoom_out"));
    for (Button* button : {mZoomIn, mZoomOut})
    {
        if (button == nullptr)
            continue;
        button->toFront(false);
        button->AddListener(this);
    }
    StretchAttachedWidth();
}

// Zoom and pan

void ZoomableComponent::mouseDown(const juce::MouseEvent& inEvent)
{
    mSavedPointer = inEvent.source.getScreenPosition();
    const float globalScale = juce::Desktop::getInstance().getGlobalScaleFactor();
    if (globalScale != 1.0f)
        mSavedPointer /= globalScale;
    mLastDrag = inEvent.getScreenPosition();
    if (mAttached == nullptr || !mAttributes.mZooming)
        return;
    if (!mAttributes.mButtonCombos || inEvent.mods.isCtrlDown())
    {
        inEvent.source.enableUnboundedMouseMovement(true);
        mZoomDrag = true;
    }
}

void ZoomableComponent::mouseDrag(const juce::MouseEvent& inEvent)
{
    if (mAttached == nullptr)
        return;
    const juce::Point<int> position = inEvent.getScreenPosition();
    const int dy = position.y - mLastDrag.y;
    if (mZoomDrag)
    {
        if (mAttributes.mButtonCombos && inEvent.mods.isShiftDown())
            ZoomVertically(dy);
        else if (getHeight() > 0)
            ZoomHorizontally(double(dy) / double(getHeight()), juce::roundToInt(inEvent.mouseDownPosition.x));
    }
    if (mAttributes.mScrollXOnDrag && (!mAttributes.mButtonCombos || !mZoomDrag) && !inEvent.mods.isShiftDown())
    {
        const juce::Point<int> view = mViewport->getViewPosition();
        mViewport->setViewPosition(view.x + mLastDrag.x - position.x, view.y);
    }
    mLastDrag = position;
}

void ZoomableComponent::mouseUp(const juce::MouseEvent& inEvent)
{
    if (!mZoomDrag)
        return;
    inEvent.source.enableUnboundedMouseMovement(false);
    juce::MouseInputSource source = inEvent.source;
    source.setScreenPosition(mSavedPointer);
    mZoomDrag = false;
}

void ZoomableComponent::mouseDoubleClick(const juce::MouseEvent& inEvent)
{
    if (mAttached != nullptr && mAttributes.mZooming && inEvent.mods.isCtrlDown())
        mAttached->setBounds(0, 0, getWidth(), getHeight());
}

void ZoomableComponent::onSmartComponentClicked(DeclarativeUI::SmartComponent* inComponent,
                                                const juce::MouseEvent& inEvent)
{
    if (mAttached == nullptr || (inComponent != mZoomIn && inComponent != mZoomOut))
        return;
    ZoomHorizontally(inComponent == mZoomIn ? kZoomInStep : kZoomOutStep,
                     juce::roundToInt(inEvent.mouseDownPosition.x));
}

void ZoomableComponent::ZoomHorizontally(double inDelta, int inAnchor)
{
    const juce::Rectangle<int> bounds = mAttached->getBounds();
    const double x = double(bounds.getX()) - double(inAnchor - bounds.getX()) * inDelta;
    const int width = std::max(getWidth(), int(double(bounds.getWidth()) * (1.0 + inDelta)));
    mAttached->setBounds(juce::roundToInt(x), bounds.getY(), width, bounds.getHeight());
}

void ZoomableComponent::ZoomVertically(int inDeltaY)
{
    const juce::Rectangle<int> bounds = mAttached->getBounds();
    const int height = std::max(getHeight(), bounds.getHeight() + inDeltaY);
    mAttached->setBounds(bounds.getX(), (getHeight() - height) / 2, bounds.getWidth(), height);
}

// Scrolling

void ZoomableComponent::ScrollToTopLeft()
{
    mViewport->setViewPosition(0, 0);
}

void ZoomableComponent::ScrollToBottomRight()
{
    mViewport->setViewPositionProportionately(1.0, 1.0);
}

void ZoomableComponent::ScrollToProportion(double inX, double inY)
{
    mViewport->setViewPositionProportionately(std::clamp(inX, 0.0, 1.0), std::clamp(inY, 0.0, 1.0));
}

// A call while an autoscroll runs ends it, wherever the drag is: the dragging
// widget calls again once the drop or a move away from the edge is known.
void ZoomableComponent::ChildDraggedY(int inY)
{
    if (inY < kAutoScrollBand && mAutoScrollStep == 0)
    {
        mAutoScrollStep = -kAutoScrollStep;
        startTimer(kAutoScrollTimer, kAutoScrollDelayMs);
    }
    else if (inY > getHeight() - kAutoScrollBand && mAutoScrollStep == 0)
    {
        mAutoScrollStep = kAutoScrollStep;
        startTimer(kAutoScrollTimer, kAutoScrollDelayMs);
    }
    else
        StopAutoScroll();
}

void ZoomableComponent::StopAutoScroll()
{
    stopTimer(kAutoScrollTimer);
    mAutoScrollStep = 0;
}

void ZoomableComponent::OnVisibleAreaChanged(const juce::Rectangle<int>& inNewVisibleArea)
{
    if (inNewVisibleArea.getWidth() == getWidth() && inNewVisibleArea.getHeight() == getHeight())
        return;
    startTimer(kScrollEndTimer, kScrollEndDelayMs);
    mIsScrolling(1);
    mScrolling = true;
}

void ZoomableComponent::timerCallback(int inTimerId)
{
    if (inTimerId == kScrollEndTimer)
    {
        stopTimer(kScrollEndTimer);
        if (!mScrolling)
            return;
        mScrolling = false;
        mIsScrolling(0);
        return;
    }
    stopTimer(kAutoScrollTimer);
    const juce::Point<int> before = mViewport->getViewPosition();
    mViewport->setViewPosition(before.x, before.y + mAutoScrollStep);
    if (mViewport->getViewPosition() != before)
        startTimer(kAutoScrollTimer, kAutoScrollPeriodMs);
}

// Layout

void ZoomableComponent::UpdateChildrenBounds()
{
    SmartComponent::UpdateChildrenBounds();
    mViewport->setBounds(getLocalBounds());
    ApplyScrollbarThickness();
    FollowWidth();
    StretchAttachedWidth();
}

// The attached component is no smart child any more, so no placement resizes it: it
// follows the view's width here, keeping what zoom and pan made of it.
void ZoomableComponent::FollowWidth()
{
    const int width = getWidth();
    if (mAttached == nullptr || width <= 0)
        return;
    if (mAttachedForWidth > 0 && width != mAttachedForWidth)
    {
        const double ratio = double(width) / double(mAttachedForWidth);
        const juce::Rectangle<int> bounds = mAttached->getBounds();
        mAttached->setBounds(juce::roundToInt(bounds.getX() * ratio), juce::roundToInt(bounds.getY() * ratio),
                             juce::roundToInt(bounds.getWidth() * ratio), juce::roundToInt(bounds.getHeight() * ratio));
    }
    mAttachedForWidth = width;
}

void ZoomableComponent::ApplyScrollbarThickness()
{
    // Viewport relayouts only when the thickness really changes.
    const int thickness = int(GetScale() * mStoredScrollbarWidth);
    mViewport->setScrollBarThickness(thickness > 0 ? thickness : 0);
}

void ZoomableComponent::StretchAttachedWidth()
{
    if (!mAttributes.mStretchWidth || mAttached == nullptr || mAttached->getHeight() <= 0)
        return;
    const double aspect = double(mAttached->getWidth()) / double(mAttached->getHeight());
    if (mLastAspect == -1.0 || mLastAspect != aspect)
        mReferenceAspect = mLastAspect = aspect;
    int width = getWidth();
    if (mAttributes.mShowVerticalBar && mAttributes.mShowHorizontalBar)
        width -= mViewport->getScrollBarThickness();
    int height = int(double(width) / mReferenceAspect);
    if (std::abs(height - getHeight()) <= 2)
        height = getHeight();
    mAttached->setSize(width, height);
    if (height > 0)
        mLastAspect = double(width) / double(height);
}

void ZoomableComponent::UpdateChildrenAfterResolution()
{
    SmartComponent::UpdateChildrenAfterResolution();
    if (mAttached != nullptr)
        mAttached->UpdateChildrenAfterResolution();
}

// OpenGL: the attached component is no smart child any more, so the passes that walk
// the children reach it through here.

void ZoomableComponent::RenderOpenGLChildren(int inOffsetX, int inOffsetY)
{
    DeclarativeUI::ViewCompImageCache* cache = GetViewImageCache();
    if (cache == nullptr)
        return;
    const juce::Component* root = cache->GetRoot();
    if (root != nullptr)
        cache->PushViewport(juce::Rectangle<int>(inOffsetX, root->getHeight() - getHeight() - inOffsetY, getWidth(),
                                                 getHeight())
                                .toFloat());
    if (mAttached != nullptr && mAttached->isVisible())
    {
        const juce::Point<int> position = getLocalPoint(mAttached.get(), juce::Point<int>());
        RenderOpenGLChild(*mAttached, inOffsetX + position.x, inOffsetY + position.y);
    }
    for (juce::Component* child : getChildren())
    {
        auto* smart = dynamic_cast<SmartComponent*>(child);
        if (smart != nullptr && smart->isVisible())
            RenderOpenGLChild(*smart, inOffsetX + smart->getX(), inOffsetY + smart->getY());
    }
    if (root != nullptr)
        cache->PopViewport();
}

void ZoomableComponent::NewOpenGLContextCreated()
{
    SmartComponent::NewOpenGLContextCreated();
    if (mAttached != nullptr)
        mAttached->NewOpenGLContextCreated();
}

void ZoomableComponent::OpenGLContextClosing()
{
    SmartComponent::OpenGLContextClosing();
    if (mAttached != nullptr)
        mAttached->OpenGLContextClosing();
}
} // namespace Brevoni::JuceBrevoniLib
