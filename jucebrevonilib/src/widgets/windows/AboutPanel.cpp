#include "widgets/windows/AboutPanel.h"

#include "basictools/ProductVersion.h"

namespace Brevoni::JuceBrevoniLib
{
namespace
{
TopLevelFlags AboutPanelFlags()
{
    TopLevelFlags flags;
    flags.mCloseOnClick = true;
    flags.mCloseOnEscape = true;
    return flags;
}
} // namespace

AboutPanel::AboutPanel(const std::string& inTitle)
    : ATopLevelComponent(inTitle, AboutPanelFlags())
{
    // The About panel shades the view like a darkening panel, though it is not one.
    mShadeColour = juce::Colour(kDarkeningShade);
}

AboutPanel::~AboutPanel()
{
    for (DeclarativeUI::SmartComponent* content : {mContent, mScrollableContent})
        if (content != nullptr)
            content->RemoveListener(this);
}

std::string AboutPanel::GetProductVersion()
{
    return ProductVersion();
}

void AboutPanel::UpdateAfterChildrenLoading()
{
    ATopLevelComponent::UpdateAfterChildrenLoading();
    SetChildText("_Version", GetProductVersion(), false);
    SetChildText("_Name", "Tarsine Synth3", false);
    SetChildText("_BuildArch", "64", false);
    SetChildText("_BuildTime", ProductBuildTag(), true);
    mContent = GetChild("AboutPanel_Content", false);
    mScrollableContent = GetChild("AboutPanel_ScrollableContent", true);
    for (DeclarativeUI::SmartComponent* content : {mContent, mScrollableContent})
        if (content != nullptr)
            content->AddListener(this);
}

void AboutPanel::SetChildText(const std::string& inSuffix, const std::string& inText, bool inOnlyWhenEmpty)
{
    DeclarativeUI::SmartComponent* child = GetChild(getName().toStdString() + inSuffix, true);
    if (child != nullptr && (!inOnlyWhenEmpty || child->GetText().empty()))
        child->SetText(inText);
}

void AboutPanel::onSmartComponentClicked(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent)
{
    if (inComponent != nullptr && (inComponent == mContent || inComponent == mScrollableContent))
        SwitchToNotVisible("");
    else
        ATopLevelComponent::onSmartComponentClicked(inComponent, inEvent);
}

void AboutPanel::OnComponentDeleted(DeclarativeUI::SmartComponent* inComponent)
{
    if (inComponent == mContent)
        mContent = nullptr;
    if (inComponent == mScrollableContent)
        mScrollableContent = nullptr;
}
} // namespace Brevoni::JuceBrevoniLib
