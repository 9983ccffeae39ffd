#include "widgets/DebugToolbar.h"

#include "AColour.h"

#include "widgets/Button.h"

namespace Brevoni::JuceBrevoniLib
{
namespace
{
constexpr int kButtonWidth = 80;
} // namespace

DebugToolbar::DebugToolbar() : SmartComponent("Debug Toolbar")
{
    addAndMakeVisible(mMover);
    setSize(mMover.getWidth(), mMover.getHeight());
}

DebugToolbar::~DebugToolbar()
{
    removeChildComponent(&mMover);
}

Button& DebugToolbar::AddButton(const std::string& inText)
{
    auto* button = new Button(inText + "_Button", false);
    button->SetText(inText);
    button->SetBackgroundColour(AColour::GetInstance()->GetColour("popupmenu-bg"));
    // The buttons keep their places when the view widens the toolbar.
    button->SetPositionMode(DeclarativeUI::kPositionFixed);
    addAndMakeVisible(button);
    AddChild(button);
    return *button;
}

void DebugToolbar::UpdateAfterChildrenLoading()
{
    int x = mMover.getRight();
    for (const ChildEntry& entry : GetChildren())
    {
        entry.mChild->setBounds(x, 0, kButtonWidth, mMover.getHeight());
        x += kButtonWidth;
    }
    setSize(x, mMover.getHeight());
}
} // namespace Brevoni::JuceBrevoniLib
