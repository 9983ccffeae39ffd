#include "widgets/windows/ResizableCornerComponent.h"

#include "DeclarativeUI/builder/ComponentRegistry.h"
#include "DeclarativeUI/builder/UIBuilder.h"

#include "basictools/CTiming.h"
#include "basictools/description/UIBuilderUtils.h"

#include <algorithm>
#include <cmath>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
ResizableCornerComponent::Mode ReadMode(const XMLNode& inElement)
{
    using Mode = ResizableCornerComponent::Mode;
    const XMLAttribute* attribute = inElement.first_attribute("mode");
    const std::string mode = attribute != nullptr ? attribute->value() : "";
    if (mode == "uniform")
        return Mode::Uniform;
    if (mode == "vertical")
        return Mode::Vertical;
    if (mode == "horizontal")
        return Mode::Horizontal;
    return Mode::Free;
}
} // namespace

juce::Point<int> ResizableCornerComponent::Limits::Apply(int inWidth, int inHeight,
                                                         juce::Rectangle<int> inCurrent) const
{
    int width = std::max(mMinWidth, std::min(inWidth, mMaxWidth));
    int height = std::max(mMinHeight, std::min(inHeight, mMaxHeight));
    if (width < 1 || height < 1 || mRatio <= 0.0)
        return {width, height};
    const double current = inCurrent.getHeight() < 1 ? 0.0 : double(inCurrent.getWidth()) / inCurrent.getHeight();
    if (current > std::abs(double(width) / double(height)))
    {
        width = int(height * mRatio);
        if (width > mMaxWidth || width < mMinWidth)
        {
            width = std::clamp(width, mMinWidth, mMaxWidth);
            height = int(width / mRatio + 0.5);
        }
    }
    else
    {
        height = int(width / mRatio);
        if (height > mMaxHeight || height < mMinHeight)
        {
            height = std::clamp(height, mMinHeight, mMaxHeight);
            width = int(height * mRatio + 0.5);
        }
    }
    return {width, height};
}

ResizableCornerComponent* ResizableCornerComponent::Create(const XMLNode& inElement, const std::string& inTitle,
                                                           const Brevoni::UIBuildContext& inContext)
{
    // Read on the element alone.
    const XMLAttribute* attached = inElement.first_attribute("attached_comp");
    Limits limits;
    limits.mMinWidth = GetIntAttribute("min-width", &inElement, nullptr, 0, inContext, kUnlimited);
    limits.mMinHeight = GetIntAttribute("min-height", &inElement, nullptr, 0, inContext, kUnlimited);
    limits.mMaxHeight = GetIntAttribute("max-height", &inElement, nullptr, kUnlimited, inContext, kUnlimited);
    return new ResizableCornerComponent(inTitle, attached != nullptr ? attached->value() : "", ReadMode(inElement),
                                        limits);
}

void ResizableCornerComponent::RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry)
{
    ioRegistry.Register("resizablecornercomponent", [](DeclarativeUI::ComponentCreation& ioCreation) {
        return static_cast<DeclarativeUI::SmartComponent*>(
            Create(ioCreation.mElement, ioCreation.mTitle, ioCreation.mBuilder.GetContext()));
    });
}

ResizableCornerComponent::ResizableCornerComponent(const std::string& inName, const std::string& inAttachedName,
                                                   Mode inMode, const Limits& inLimits)
    : SmartComponent(inName),
      ISmartComponentListener(inName + "_Listener"),
      mAttachedName(inAttachedName),
      mMode(inMode),
      mLimits(inLimits),
      mConstraints(inLimits)
{
    mConstraints.mMaxWidth = kUnlimited;
    setMouseCursor(juce::MouseCursor::BottomRightCornerResizeCursor);
}

ResizableCornerComponent::~ResizableCornerComponent()
{
    if (mWatchedParent != nullptr)
        mWatchedParent->RemoveListener(this);
}

void ResizableCornerComponent::UpdateAfterChildrenLoading()
{
    if (mWatchedParent != nullptr)
        mWatchedParent->RemoveListener(this);
    mWatchedParent = dynamic_cast<SmartComponent*>(getParentComponent());
    if (mWatchedParent != nullptr)
        mWatchedParent->AddListener(this);
}

void ResizableCornerComponent::OnComponentResized(DeclarativeUI::SmartComponent* inComponent)
{
    if (inComponent != mWatchedParent || inComponent == nullptr)
        return;
    setBounds(inComponent->getWidth() - getWidth(), inComponent->getHeight() - getHeight(), getWidth(), getHeight());
}

int ResizableCornerComponent::GetAvailableHeight(const juce::Component& inParent) const
{
    juce::Rectangle<int> screen;
    for (const juce::Displays::Display& display : juce::Desktop::getInstance().getDisplays().displays)
        if (!display.userArea.isEmpty())
            screen = screen.isEmpty() ? display.userArea : screen.getUnion(display.userArea);
    return screen.getBottom() - inParent.getScreenY();
}

void ResizableCornerComponent::mouseDown(const juce::MouseEvent& inEvent)
{
    auto* parent = dynamic_cast<SmartComponent*>(getParentComponent());
    if (parent == nullptr)
        return;
    mStartBounds = parent->getBounds();
    if (mMode == Mode::Uniform)
        mConstraints.mRatio = parent->getHeight() > 0 ? double(parent->getWidth()) / parent->getHeight() : 0.0;
    const int available = GetAvailableHeight(*parent);
    const double scale = GetScale();
    mConstraints.mMinWidth = int(mLimits.mMinWidth * scale);
    mConstraints.mMinHeight = std::min(available, int(mLimits.mMinHeight * scale));
    mConstraints.mMaxHeight = std::min(available, int(mLimits.mMaxHeight * scale));
    SmartComponent::mouseDown(inEvent);
}

void ResizableCornerComponent::mouseDrag(const juce::MouseEvent& inEvent)
{
    auto* parent = dynamic_cast<SmartComponent*>(getParentComponent());
    if (parent == nullptr)
        return;
    const int dx = juce::roundToInt(inEvent.position.x - inEvent.mouseDownPosition.x);
    const int dy = juce::roundToInt(inEvent.position.y - inEvent.mouseDownPosition.y);
    const int width = mStartBounds.getWidth() + (mMode == Mode::Vertical ? 0 : dx);
    const int height = mStartBounds.getHeight() + (mMode == Mode::Horizontal ? 0 : dy);
    const juce::Point<int> size = mConstraints.Apply(width, height, parent->getBounds());
    parent->setBounds(mStartBounds.getX(), mStartBounds.getY(), size.x, size.y);
    SmartComponent::mouseDrag(inEvent);
}

void ResizableCornerComponent::mouseUp(const juce::MouseEvent& inEvent)
{
    if (dynamic_cast<SmartComponent*>(getParentComponent()) != nullptr)
        CTiming("Reload Cache after ResizableCornerComponent change", 2, true);
    SmartComponent::mouseUp(inEvent);
}

void ResizableCornerComponent::PaintComponent(juce::Graphics& inGraphics)
{
    getLookAndFeel().drawCornerResizer(inGraphics, getWidth(), getHeight(), isMouseOverOrDragging(),
                                       isMouseButtonDown());
}
} // namespace Brevoni::JuceBrevoniLib
