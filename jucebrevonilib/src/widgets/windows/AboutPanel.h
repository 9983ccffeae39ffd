#pragma once

#include "DeclarativeUI/smart/IShortcutTargets.h"
#include "widgets/windows/ATopLevelComponent.h"

#include <string>

namespace Brevoni::JuceBrevoniLib
{
// The About panel: fills the version and build texts of the children named after
// it, and closes on a click on its content.
class AboutPanel : public ATopLevelComponent, public DeclarativeUI::IAboutBox
{
public:
    explicit AboutPanel(const std::string& inTitle);
    ~AboutPanel() override;

    void UpdateAfterChildrenLoading() override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent) override;
    void OnComponentDeleted(DeclarativeUI::SmartComponent* inComponent) override;
    void ShowAboutBox() override { SwitchToVisible(std::string()); }

    // Four dot-separated numbers: major, minor, patch, build.
    static std::string GetProductVersion();

private:
    void SetChildText(const std::string& inSuffix, const std::string& inText, bool inOnlyWhenEmpty);

    DeclarativeUI::SmartComponent* mContent = nullptr;
    DeclarativeUI::SmartComponent* mScrollableContent = nullptr;
};
} // namespace Brevoni::JuceBrevoniLib
