#include "PresetBrowser/views/FilterColumnStack.h"

#include "DeclarativeUI/smart/SmartComponent.h"
#include "PresetBrowser/search/SmartFilledComponent.h"

#include <algorithm>
#include <cmath>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
// Between a list grown past its described place and the title below it, in the
// description's pixels; closer children keep their own distance.
constexpr int kLeastGap = 6;
} // namespace

FilterColumnStack::~FilterColumnStack()
{
    Detach();
}

void FilterColumnStack::Detach()
{
    for (auto& child : mChildren)
        if (child != nullptr)
            child->removeComponentListener(this);
    if (mColumn != nullptr)
        mColumn->removeComponentListener(this);
    mChildren.clear();
    mColumn = nullptr;
}

void FilterColumnStack::Attach(DeclarativeUI::SmartComponent& ioColumn)
{
    Detach();
    mColumn = &ioColumn;
    for (const auto& entry : ioColumn.GetChildren())
        mChildren.emplace_back(entry.mChild.get());
    std::stable_sort(mChildren.begin(), mChildren.end(), [](const auto& inA, const auto& inB) {
        return inA->GetDescribedBounds().getY() < inB->GetDescribedBounds().getY();
    });
    for (auto& child : mChildren)
    {
        // The column's own placement would stretch them with its height.
        child->SetPositionMode(DeclarativeUI::kPositionFixed);
        child->addComponentListener(this);
    }
    ioColumn.addComponentListener(this);
    Restack();
}

void FilterColumnStack::Restack()
{
    if (mColumn == nullptr || mStacking || mColumn->GetDescribedBounds().getWidth() <= 0)
        return;
    const juce::ScopedValueSetter<bool> stacking(mStacking, true);
    const juce::Rectangle<int> column = mColumn->GetDescribedBounds();
    const double scale = double(mColumn->getWidth()) / double(column.getWidth());
    const auto scaled = [scale](int inLength) { return int(std::lround(inLength * scale)); };
    int y = 0;
    int describedBottom = 0;
    for (auto& child : mChildren)
    {
        if (child == nullptr || !child->isVisible())
            continue;
        const juce::Rectangle<int> described = child->GetDescribedBounds();
        const int gap = std::clamp(described.getY() - describedBottom, 0, kLeastGap);
        y = std::max(scaled(described.getY()), y + scaled(gap));
        // A list sets its own height for its values as it is laid out at its width.
        const bool list = dynamic_cast<SmartFilledComponent*>(child.getComponent()) != nullptr;
        const int height = list ? child->getHeight() : scaled(described.getHeight());
        child->setBounds(scaled(described.getX()), y, scaled(described.getWidth()), height);
        if (child == nullptr)
            continue;
        y = child->getBottom();
        describedBottom = described.getBottom();
    }
    mColumn->setSize(mColumn->getWidth(), std::max(y, scaled(column.getHeight())));
}

void FilterColumnStack::componentMovedOrResized(juce::Component&, bool, bool inWasResized)
{
    if (inWasResized)
        Restack();
}

void FilterColumnStack::componentVisibilityChanged(juce::Component&)
{
    Restack();
}
} // namespace Brevoni::JuceBrevoniLib
