#pragma once

#include "actions/envelopepanels/EnvelopePanelManager.h"

namespace Brevoni::JuceBrevoniLib
{
// Shows the panel of the chosen tab in the place of an envelope editor. With a
// "synced" parameter, the third tab has two panels, the unsynced one and the synced
// one. An action of the UI description; message thread only.
class EnvelopeTabbedGroup : public DeclarativeUI::IViewControlled, public DeclarativeUI::ISmartComponentListener
{
public:
    using Panel = EnvelopePanelManager::Panel;
    static constexpr std::size_t kMaxPanels = 4;

    // Throws CException for every fault of the element.
    static std::unique_ptr<EnvelopeTabbedGroup> Create(XMLNode& inElement, const std::string& inTitle,
                                                       DeclarativeUI::UIBuilder& ioBuilder);
    static void RegisterElement(DeclarativeUI::ActionRegistry& ioRegistry);

    EnvelopeTabbedGroup(const std::string& inTitle, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                        const ParamIds& inIds, std::vector<Panel> inPanels);

    void ParamChanged(std::uint32_t inId) override;
    void InitAfterAllGUILoaded() override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent*, const juce::MouseEvent&) override {}

    int GetShownPanel() const { return mShownPanel; }

private:
    void TabChanged(int inTab);
    void SyncedChanged(float inValue);
    // Switches a panel that exists; the others are left alone.
    void ShowIf(std::size_t inIndex, bool inShown);

    ParamIds mParamIds;
    std::vector<Panel> mPanels;
    int mShownPanel = 0;
    bool mSynced = false;
    bool mHasSyncedParam;
};
} // namespace Brevoni::JuceBrevoniLib
