#include "widgets/windows/DebugToolbar.h"

#include "look/AColour.h"


namespace Brevoni::JuceBrevoniLib
{
DebugToolbar::DebugToolbar() : ADebugToolbar("Debug Toolbar")
{
    SetBackgroundColour(AColour::GetInstance()->GetColour("bg-darkblue"));
    setSize(kWidth, kHeight);
    addAndMakeVisible(mMover);
}

DebugToolbar::~DebugToolbar()
{
    removeChildComponent(&mMover);
}

Button& DebugToolbar::AddButton(const std::string& inText)
{
    const AColour& colours = *AColour::GetInstance();
    const juce::Colour hover = colours.GetColour("popupmenu-active-bg");
    auto* button = new Button(inText + "_Button", false);
    button->SetText(inText);
    button->SetBackgroundColour(colours.GetColour("popupmenu-bg"));
    // A transparent menu highlight means no tint, not the components' default one.
    button->SetHoverColour(hover.getAlpha() != 0 ? hover : juce::Colour(kUnsetColour));
    button->SetTextColorInactive(colours.GetColour("popupmenu-text"));
    button->SetHoverTextColour(colours.GetColour("popupmenu-active-text"));
    // The buttons keep their places when the view widens the toolbar.
    button->SetPositionMode(DeclarativeUI::kPositionFixed);
    button->setBounds(kFirstButtonX + (kButtonWidth + kButtonGap) * mButtonCount, 0, kButtonWidth, getHeight());
    addAndMakeVisible(button);
    AddChild(button);
    button->UpdateAfterChildrenLoading();
    ++mButtonCount;
    return *button;
}
} // namespace Brevoni::JuceBrevoniLib
