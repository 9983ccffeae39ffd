#include "widgets/tabs/ResizableTabbedGroupBase.h"

#include "DeclarativeUI/smart/SmartComponent.h"
#include "widgets/tabs/TabbedGroup.h"

#include "basictools/description/UIBuilderUtils.h"

namespace Brevoni::JuceBrevoniLib
{
using DeclarativeUI::SmartComponent;

namespace
{
std::int32_t ReadInt(const XMLNode& inElement, const char* inName, std::int32_t inDefault,
                     const UIBuildContext& inContext)
{
    const XMLAttribute* attribute = inElement.first_attribute(inName);
    return attribute != nullptr ? EvaluateTruncated(attribute->value(), inContext) : inDefault;
}
} // namespace

void ResizableTabbedGroupBase::ReadResizeAttributes(const XMLNode& inElement, const UIBuildContext& inContext)
{
    mResizeFlags = ReadInt(inElement, "resize-flags", mResizeFlags, inContext);
    const std::int32_t width = ReadInt(inElement, "base-w", 0, inContext);
    const std::int32_t height = ReadInt(inElement, "base-h", 0, inContext);
    SmartComponent* base = nullptr;
    if (const XMLAttribute* name = inElement.first_attribute("base-component"))
    {
        const auto found = inContext.mNamedComponents.find(ExpandConstants(name->value(), inContext.mStringConstants));
        base = found != inContext.mNamedComponents.end() ? found->second : nullptr;
    }
    SetBaseComponent(base, width, height);
}

void ResizableTabbedGroupBase::SetBaseComponent(SmartComponent* inComponent, std::int32_t inWidth,
                                                std::int32_t inHeight)
{
    mBase = inComponent;
    if (mBase == nullptr)
        return;
    mBaseWidth = inWidth > 0 ? inWidth : mBase->getWidth();
    mBaseHeight = inHeight > 0 ? inHeight : mBase->getHeight();
    mGroup.Listen(mBase);
}

void ResizableTabbedGroupBase::ResizeBaseToPage(SmartComponent* inPage)
{
    if (mBase == nullptr)
        return;
    const int width = (mResizeFlags & kFollowWidth) != 0
                          ? (inPage != nullptr ? inPage->getWidth() : 0) + mBaseWidth
                          : mBase->getWidth();
    const int height = (mResizeFlags & kFollowHeight) != 0
                           ? (inPage != nullptr ? inPage->getHeight() : 0) + mBaseHeight
                           : mBase->getHeight();
    mBase->setBounds(mBase->getX(), mBase->getY(), width, height);
}

SmartComponent* ResizableTabbedGroupBase::GetShownPage() const
{
    SmartComponent* off = mGroup.GetOffComponent();
    if (off != nullptr && off->isVisible())
        return off;
    for (std::size_t index = 0; index < mGroup.GetTabCount(); ++index)
        if (SmartComponent* page = mGroup.GetPage(index); page != nullptr && page->isVisible())
            return page;
    return nullptr;
}

void ResizableTabbedGroupBase::FollowResizedPage(SmartComponent* inComponent)
{
    if (SmartComponent* shown = GetShownPage(); shown != nullptr && shown == inComponent)
        ResizeBaseToPage(shown);
}

void ResizableTabbedGroupBase::ForgetDeleted(SmartComponent* inComponent)
{
    if (inComponent == mBase)
    {
        mGroup.Forget(mBase);
        mBase = nullptr;
        return;
    }
    mGroup.TabbedGroup::OnComponentDeleted(inComponent);
    mBase = nullptr;
}
} // namespace Brevoni::JuceBrevoniLib
