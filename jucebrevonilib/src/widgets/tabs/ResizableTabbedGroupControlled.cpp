#include "widgets/tabs/ResizableTabbedGroupControlled.h"

namespace Brevoni::JuceBrevoniLib
{
ResizableTabbedGroupControlled::ResizableTabbedGroupControlled(
    const std::string& inTitle, DeclarativeUI::IParameterControllerGenerator* inGenerator, std::uint32_t inParamId)
    : TabbedGroupControlled(inTitle, inGenerator, inParamId),
      ResizableTabbedGroupBase(static_cast<TabbedGroup&>(*this))
{
}

void ResizableTabbedGroupControlled::ReadAttributes(const XMLNode& inElement, const UIBuildContext& inContext)
{
    TabbedGroupControlled::ReadAttributes(inElement, inContext);
    ReadResizeAttributes(inElement, inContext);
}

void ResizableTabbedGroupControlled::ParamChanged(std::uint32_t inId)
{
    TabbedGroupControlled::ParamChanged(inId);
    const std::int32_t index = GetParameterTabIndex();
    if (GetTabCount() == 1)
        ResizeBaseToPage(index == 1 ? GetPage(0) : GetOffComponent());
    else if (index >= 0 && std::size_t(index) < GetTabCount())
        ResizeBaseToPage(GetPage(std::size_t(index)));
}

void ResizableTabbedGroupControlled::OnComponentResized(DeclarativeUI::SmartComponent* inComponent)
{
    FollowResizedPage(inComponent);
}

void ResizableTabbedGroupControlled::OnComponentDeleted(DeclarativeUI::SmartComponent* inComponent)
{
    ForgetDeleted(inComponent);
}
} // namespace Brevoni::JuceBrevoniLib
