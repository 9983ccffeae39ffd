#include "DeclarativeUI/layouts/AnimatedLayout.h"

#include "DeclarativeUI/smart/SmartComponent.h"

#include "basictools/CException.h"
#include "basictools/CLog.h"

#include <cstdlib>

namespace Brevoni::JuceBrevoniLib::DeclarativeUI
{
std::unique_ptr<AnimatedLayout> AnimatedLayout::Create(XMLNode* inElement, const std::string& inName,
                                                       UIBuildContext& ioContext)
{
    auto layout = std::make_unique<AnimatedLayout>(inName, Layout::GetLayoutAttribute(inElement, ioContext));
    for (const XMLNode* child = inElement->first_node(); child != nullptr; child = child->next_sibling())
    {
        const std::string name = child->name();
        if (name != "smartcomponent")
            throw CException("[LAYOUT] Unknown node " + name, "Brevoni::JuceBrevoniLib::AnimatedLayout::Create",
                             __LINE__);
        const XMLAttribute* title = child->first_attribute("title");
        const XMLAttribute* time = child->first_attribute("time-ms");
        const XMLAttribute* steps = child->first_attribute("nb-step");
        if (title == nullptr || time == nullptr || steps == nullptr)
            continue;
        for (const LayoutItem& item : layout->GetItems())
            if (item.mComponent->getName() == title->value())
                layout->SetTiming(std::atoi(time->value()), std::atoi(steps->value()));
    }
    return layout;
}

AnimatedLayout::AnimatedLayout(const std::string& inName, LayoutAttributes inAttributes)
    : TimedMoveLayout(inName, std::move(inAttributes))
{
}

// The relative bounds are the places the items glide to, so that a resize of the
// layout component re-places them there.
void AnimatedLayout::ResizeLayout(SmartComponent* inComponent)
{
    if (mLayoutComponent == nullptr || inComponent == nullptr)
        return;
    const juce::ScopedValueSetter<bool> resizing(mResizing, true);
    SmartComponent& layout = *mLayoutComponent;
    const int width = mHorizontal ? GetLayoutWidth() : layout.getWidth();
    const int height = mHorizontal ? layout.getHeight() : GetLayoutHeight();
    PlaceItemsInLayoutComponent(width, height);
    SetLayoutSize(width, height);
    int position = 0;
    for (const LayoutItem& item : mItems)
    {
        SmartComponent& component = *item.mComponent;
        SetItemBounds(&component, mHorizontal ? position : component.getX(), mHorizontal ? component.getY() : position,
                      component.getWidth(), component.getHeight());
        if (mLayoutComponent == nullptr)
            return;
        if (!component.GetRequestedVisible())
            continue;
        position += int(LengthOf(component));
        BREVONI_LOG("gui", CLog::kError,
                    "update " << (mHorizontal ? "width" : "height") << " of layout " << position
                              << " by adding component " << component.getName());
    }
}

void AnimatedLayout::SetItemBounds(SmartComponent* inComponent, int inX, int inY, int inWidth, int inHeight)
{
    const juce::Rectangle<int> bounds(inX, inY, inWidth, inHeight);
    if (inComponent->getBounds() == bounds)
        return;
    const std::int32_t index = FindItemIndex(*inComponent);
    if (index <= 0 || !inComponent->isVisible() || mInitialising)
    {
        inComponent->setBounds(bounds);
        return;
    }
    inComponent->setSize(inWidth, inHeight);
    LayoutMove move;
    move.mStartX = inComponent->getX();
    move.mStartY = inComponent->getY();
    move.mTargetX = inX;
    move.mTargetY = inY;
    move.mItemIndex = index;
    QueueMove(move);
}
} // namespace Brevoni::JuceBrevoniLib::DeclarativeUI
