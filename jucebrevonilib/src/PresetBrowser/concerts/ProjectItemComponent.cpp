#include "PresetBrowser/concerts/ProjectItemComponent.h"

#include "look/AFont.h"
#include "widgets/buttons/Button.h"

#include <algorithm>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
constexpr juce::uint8 kSelectedAlpha = 255;

// The entry's buttons take clicks over their whole bounds, also where nothing is
// drawn, and the stage button wears a rounded border.
class EntryButton : public Button
{
public:
    explicit EntryButton(const std::string& inName) : Button(inName, false) { mAlphaHitTestOff = true; }

    void SetRoundedBorder(float inThickness, float inRadius)
    {
        mBorder = true;
        mBorderColour = GetBackgroundColour();
        mBorderThickness = ToRelativeLength(inThickness);
        mCornerSize = inRadius;
        mCornerFlags = 15;
    }
    void SetFixedFont(const juce::Font& inFont, bool inResize)
    {
        SetFont(inFont);
        mResizeFont = inResize;
    }
};

EntryButton& AsEntry(Button& inButton)
{
    return static_cast<EntryButton&>(inButton);
}
} // namespace

ProjectItemComponent::ProjectItemComponent(const std::string& inProjectName, juce::Colour inLoadHoverColour)
    : SmartComponent("Project_" + inProjectName), MouseEnterGroup(static_cast<SmartComponent&>(*this)),
      mLoadButton(std::make_unique<EntryButton>(inProjectName + "_Load")),
      mStageButton(std::make_unique<EntryButton>(inProjectName + "_Stage")),
      mIcon(std::make_unique<SmartComponent>(inProjectName + "_Icon")), mLoadHoverColour(inLoadHoverColour),
      mProjectName(inProjectName)
{
    mIcon->setInterceptsMouseClicks(false, false);
    addChildComponent(mLoadButton.get());
    addChildComponent(mStageButton.get());
    addChildComponent(mIcon.get());
    mLoadButton->SetText("Load");
    mStageButton->SetText("Go on Stage");
    mIcon->SetText(kMarkerGlyph);
}

ProjectItemComponent::~ProjectItemComponent()
{
    for (juce::Component* child : {static_cast<juce::Component*>(mLoadButton.get()),
                                   static_cast<juce::Component*>(mStageButton.get()),
                                   static_cast<juce::Component*>(mIcon.get())})
        removeChildComponent(child);
}

void ProjectItemComponent::ShowTitle(const std::string& inText, juce::Colour inColour, const juce::Font& inFont)
{
    SetText(inText);
    SetTextColour(inColour);
    SetFont(inFont);
    mResizeFont = false;
    mEllipsize = true;
    SetJustification(juce::Justification::centredLeft);
    SetTitleBox(getWidth());
}

void ProjectItemComponent::SetTitleBox(int inRight)
{
    const int width = getWidth();
    const int height = getHeight();
    if (width <= 0)
        return;
    const float left = static_cast<float>(std::min(height, width)) / static_cast<float>(width);
    mTextRelBounds = {left, 0.0f, std::max(0.001f, static_cast<float>(inRight) / static_cast<float>(width) - left),
                      0.0f};
}

void ProjectItemComponent::SetEditing(bool inEditing)
{
    mIcon->setVisible(inEditing);
    mLoadButton->SetText(inEditing ? "Edit" : "Load");
    mIcon->repaint();
    mLoadButton->repaint();
}

void ProjectItemComponent::LayoutLoadButton()
{
    const int w = getWidth();
    const int h = getHeight();
    Button& button = *mLoadButton;
    button.setBounds(3 * w / 5, h / 4, w / 7, h / 2);
    AsEntry(button).SetFixedFont(mFont, mResizeFont);
    IconAttributes icon;
    icon.mHasIcon = true;
    icon.mIconText = kLoadGlyph;
    icon.mIconFontFile = kIconFontFile;
    icon.mIconSize = static_cast<float>(std::max(1, h / 3));
    icon.mDeclaredSize = icon.mIconSize;
    button.SetIconAttributes(icon);
    button.SetBackgroundColour(juce::Colours::transparentBlack);
    button.SetHoverColour(juce::Colours::transparentBlack);
    button.SetTextColour(juce::Colours::white);
    button.UpdateAfterChildrenLoading();
    button.SetTextColorInactive(juce::Colours::white);
    button.SetHoverTextColour(mLoadHoverColour);
}

void ProjectItemComponent::LayoutStageButton()
{
    const int w = getWidth();
    const int h = getHeight();
    const float scale = static_cast<float>(GetScale());
    Button& button = *mStageButton;
    button.setBounds(static_cast<int>(0.76 * w), h / 6, static_cast<int>(w * 2.0 / 9.0), 2 * h / 3);
    AsEntry(button).SetFixedFont(mFont, mResizeFont);
    button.SetBackgroundColour(juce::Colour(kStageBackground));
    button.SetTextColour(juce::Colours::white);
    button.UpdateAfterChildrenLoading();
    button.SetTextColorInactive(juce::Colours::white);
    button.SetHoverColour(juce::Colour(kStageHover));
    button.setRepaintsOnMouseActivity(true);
    AsEntry(button).SetRoundedBorder(2.0f * scale, 5.0f * scale);
}

void ProjectItemComponent::LayoutIcon()
{
    const int h = getHeight();
    mIcon->setBounds(0, 0, h, h);
    mIcon->SetFont(AFont::GetInstance()->GetFont(kIconFontFile).withPointHeight(std::max(1.0f, 0.6f * h)));
    mIcon->SetTextColour(GetTextColour());
}

void ProjectItemComponent::UpdateChildrenBounds()
{
    SmartComponent::UpdateChildrenBounds();
    LayoutLoadButton();
    LayoutStageButton();
    LayoutIcon();
    SetTitleBox(mButtonsShown ? std::min(mLoadButton->getX(), mStageButton->getX()) - kTitleGap : getWidth());
}

juce::Colour ProjectItemComponent::SelectionColour() const
{
    return mSelected ? mHighlightColour.withAlpha(kSelectedAlpha) : mHighlightColour;
}

void ProjectItemComponent::ApplySelectionLook()
{
    const juce::Colour hover = SelectionColour();
    SetHoverColour(hover);
    setRepaintsOnMouseActivity(hover.getAlpha() != 0);
    SetBackgroundColour(mSelected ? hover : juce::Colours::transparentBlack);
    repaint();
}

void ProjectItemComponent::ShowButtons(bool inShown)
{
    mButtonsShown = inShown;
    mLoadButton->setVisible(inShown);
    mStageButton->setVisible(inShown);
    SetTitleBox(inShown ? std::min(mLoadButton->getX(), mStageButton->getX()) - kTitleGap : getWidth());
    repaint();
}

void ProjectItemComponent::OnMouseEnterGroup(const juce::MouseEvent&)
{
    const juce::Colour colour = SelectionColour();
    SetBackgroundColour(colour);
    SetHoverColour(colour);
    setRepaintsOnMouseActivity(colour.getAlpha() != 0);
    ShowButtons(true);
}

void ProjectItemComponent::OnMouseExitGroup(const juce::MouseEvent&)
{
    ShowButtons(false);
    ApplySelectionLook();
}

// Moving onto a button leaves the entry for JUCE, not for the group.
void ProjectItemComponent::mouseExit(const juce::MouseEvent&)
{
    if (isMouseOver(true))
        repaint();
}
} // namespace Brevoni::JuceBrevoniLib
