#include "DeclarativeUI/layouts/ComponentAnimator.h"

#include "DeclarativeUI/smart/SmartComponent.h"

#include "basictools/CException.h"
#include "basictools/CLog.h"

#include <cmath>
#include <cstdlib>

namespace Brevoni::JuceBrevoniLib::DeclarativeUI
{
namespace
{
float Position(const XMLNode& inChild, const char* inName, const UIBuildContext& inContext)
{
    const XMLAttribute* attribute = inChild.first_attribute(inName);
    return attribute != nullptr ? float(ArithmeticExpression::evaluate(attribute->value(), inContext.mNumericConstants))
                                : 0.0f;
}
} // namespace

std::unique_ptr<ComponentAnimator> ComponentAnimator::Create(XMLNode* inElement, const std::string& inName,
                                                             UIBuildContext& ioContext)
{
    auto animator = std::make_unique<ComponentAnimator>(inName, Layout::GetLayoutAttribute(inElement, ioContext));
    for (const XMLNode* child = inElement->first_node(); child != nullptr; child = child->next_sibling())
    {
        const std::string name = child->name();
        if (name != "smartcomponent")
            throw CException("[ComponentAnimator] Unknown node " + name,
                             "Brevoni::JuceBrevoniLib::ComponentAnimator::Create", __LINE__);
        const TogglePositions positions{Position(*child, "initial-pos-x", ioContext),
                                        Position(*child, "initial-pos-y", ioContext),
                                        Position(*child, "final-pos-x", ioContext),
                                        Position(*child, "final-pos-y", ioContext)};
        const XMLAttribute* title = child->first_attribute("title");
        const XMLAttribute* time = child->first_attribute("time-ms");
        const XMLAttribute* steps = child->first_attribute("nb-step");
        if (title != nullptr && time != nullptr && steps != nullptr)
            animator->SetTogglePositions(title->value(), std::atoi(time->value()), std::atoi(steps->value()),
                                         positions);
    }
    return animator;
}

ComponentAnimator::ComponentAnimator(const std::string& inName, LayoutAttributes inAttributes)
    : TimedMoveLayout(inName, std::move(inAttributes))
{
    // The parent re-places the items from their relative bounds, which the
    // animation sets to where they go.
    for (const LayoutItem& item : mItems)
        item.mComponent->SetPositionMode(kPositionProportional);
    RegisterSlot<void()>("animate", [this] { AnimateLayout(); });
}

std::int32_t ComponentAnimator::GetLayoutHeight() const
{
    return mLayoutComponent != nullptr ? mLayoutComponent->getHeight() : 0;
}

std::int32_t ComponentAnimator::GetLayoutWidth() const
{
    return mLayoutComponent != nullptr ? mLayoutComponent->getWidth() : 0;
}

void ComponentAnimator::SetTogglePositions(const std::string& inTitle, std::int32_t inTimeMs,
                                           std::int32_t inStepCount, const TogglePositions& inPositions)
{
    for (const LayoutItem& item : mItems)
        if (item.mComponent->getName() == juce::String(inTitle))
        {
            SetTiming(inTimeMs, inStepCount);
            mTogglePositions[inTitle] = inPositions;
        }
}

void ComponentAnimator::AnimateLayout()
{
    if (mLayoutComponent == nullptr)
        return;
    const int width = GetLayoutWidth();
    const int height = GetLayoutHeight();
    PlaceItemsInLayoutComponent(width, height);
    SetLayoutSize(width, height);
    int position = 0;
    for (const LayoutItem& item : mItems)
    {
        SmartComponent& component = *item.mComponent;
        QueueItemMove(component, mHorizontal ? position : component.getX(), mHorizontal ? component.getY() : position,
                      component.getWidth(), component.getHeight());
        if (!component.GetRequestedVisible())
            continue;
        position += int(LengthOf(component));
        BREVONI_LOG("gui", CLog::kError,
                    "update " << (mHorizontal ? "width" : "height") << " of layout " << position
                              << " by adding component " << component.getName());
    }
}

void ComponentAnimator::QueueItemMove(SmartComponent& ioComponent, int inX, int inY, int inWidth, int inHeight)
{
    const std::int32_t index = FindItemIndex(ioComponent);
    ioComponent.setSize(inWidth, inHeight);
    for (LayoutMove& move : Moves())
        if (move.mItemIndex == index && !move.IsFinished())
        {
            std::swap(move.mStartX, move.mTargetX);
            std::swap(move.mStartY, move.mTargetY);
            move.mElapsed = GetTimeMs() - move.mElapsed;
            stopTimer();
            startTimer(0);
            return;
        }
    LayoutMove move;
    move.mItemIndex = index;
    move.mStartX = ioComponent.getX();
    move.mStartY = ioComponent.getY();
    move.mTargetX = inX;
    move.mTargetY = inY;
    const auto toggle = mTogglePositions.find(ioComponent.getName().toStdString());
    if (toggle != mTogglePositions.end() && mLayoutComponent != nullptr)
    {
        const auto width = float(mLayoutComponent->getWidth());
        const auto height = float(mLayoutComponent->getHeight());
        const float initialX = width * toggle->second.mInitialX;
        const float initialY = height * toggle->second.mInitialY;
        const float finalX = width * toggle->second.mFinalX;
        const float finalY = height * toggle->second.mFinalY;
        const bool atInitial = std::abs(float(ioComponent.getX()) - initialX) <= 10.0f
                               && std::abs(float(ioComponent.getY()) - initialY) <= 10.0f;
        move.mStartX = std::int32_t(atInitial ? initialX : finalX);
        move.mStartY = std::int32_t(atInitial ? initialY : finalY);
        move.mTargetX = std::int32_t(atInitial ? finalX : initialX);
        move.mTargetY = std::int32_t(atInitial ? finalY : initialY);
    }
    if (ioComponent.getX() == move.mTargetX && ioComponent.getY() == move.mTargetY)
        return;
    QueueMove(move);
}
} // namespace Brevoni::JuceBrevoniLib::DeclarativeUI
