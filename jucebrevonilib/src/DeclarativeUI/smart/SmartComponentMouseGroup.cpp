#include "DeclarativeUI/smart/SmartComponentMouseGroup.h"

namespace Brevoni::JuceBrevoniLib::DeclarativeUI
{
SmartComponentMouseGroup::SmartComponentMouseGroup(const std::string& inName)
    : SmartComponent(inName), MouseEnterGroup(static_cast<SmartComponent&>(*this))
{
    RegisterSignal("MouseEnterVoid", &mMouseEnter);
    RegisterSignal("MouseExitVoid", &mMouseExit);
}

void SmartComponentMouseGroup::OnMouseEnterGroup(const juce::MouseEvent& /*inEvent*/)
{
    mMouseEnter();
}

void SmartComponentMouseGroup::OnMouseExitGroup(const juce::MouseEvent& /*inEvent*/)
{
    mMouseExit();
}
} // namespace Brevoni::JuceBrevoniLib::DeclarativeUI
