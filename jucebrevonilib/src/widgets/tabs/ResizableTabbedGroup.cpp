#include "widgets/tabs/ResizableTabbedGroup.h"

namespace Brevoni::JuceBrevoniLib
{
ResizableTabbedGroup::ResizableTabbedGroup(const std::string& inTitle)
    : TabbedGroup(inTitle), ResizableTabbedGroupBase(static_cast<TabbedGroup&>(*this))
{
}

void ResizableTabbedGroup::ReadAttributes(const XMLNode& inElement, const UIBuildContext& inContext)
{
    TabbedGroup::ReadAttributes(inElement, inContext);
    ReadResizeAttributes(inElement, inContext);
}

void ResizableTabbedGroup::SetActive(std::int32_t inIndex, bool inByClick)
{
    TabbedGroup::SetActive(inIndex, inByClick);
    if (GetTabCount() > 1)
        ResizeBaseToPage(GetPage(std::size_t(inIndex)));
}

void ResizableTabbedGroup::SetSingleToggleState(bool inOn)
{
    TabbedGroup::SetSingleToggleState(inOn);
    ResizeBaseToPage(inOn && GetTabCount() > 0 ? GetPage(0) : GetOffComponent());
}

void ResizableTabbedGroup::OnTabButtonActivated(DeclarativeUI::SmartComponent* inComponent)
{
    TabbedGroup::OnTabButtonActivated(inComponent);
    if (GetTabCount() > 1)
        if (DeclarativeUI::SmartComponent* shown = GetShownPage())
            ResizeBaseToPage(shown);
}

void ResizableTabbedGroup::OnComponentResized(DeclarativeUI::SmartComponent* inComponent)
{
    FollowResizedPage(inComponent);
}

void ResizableTabbedGroup::OnComponentDeleted(DeclarativeUI::SmartComponent* inComponent)
{
    ForgetDeleted(inComponent);
}
} // namespace Brevoni::JuceBrevoniLib
