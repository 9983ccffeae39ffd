#pragma once

#include "actions/envelopepanels/EnvelopePanelManager.h"

namespace Brevoni::JuceBrevoniLib
{
// Shows one of two panels, with its companion, in the place of a modulation-shape
// editor: a selector parameter picks the envelope, and whether the picked
// envelope's parameter is above 0 picks the panel. An action of the UI
// description; message thread only.
class MsegPanelManager : public DeclarativeUI::IViewControlled, public DeclarativeUI::ISmartComponentListener
{
public:
    using Panel = EnvelopePanelManager::Panel;
    static constexpr std::size_t kPanelCount = 2;

    // Throws CException for every fault of the element.
    static std::unique_ptr<MsegPanelManager> Create(XMLNode& inElement, const std::string& inTitle,
                                                    DeclarativeUI::UIBuilder& ioBuilder);
    static void RegisterElement(DeclarativeUI::ActionRegistry& ioRegistry);

    MsegPanelManager(const std::string& inTitle, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                     const ParamIds& inIds, int inEnvelopeCount, std::vector<Panel> inPanels,
                     std::vector<Panel> inPresets);

    void ParamChanged(std::uint32_t inId) override;
    void InitAfterAllGUILoaded() override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent*, const juce::MouseEvent&) override {}

    void ShowPanel(int inIndex);
    int GetShownPanel() const { return mShownPanel; }

private:
    int mShownPanel = 0;
    int mSelectedEnvelope = 0;
    int mEnvelopeCount;
    std::vector<Panel> mPanels;
    std::vector<Panel> mPresets;
    ParamIds mParamIds;
};
} // namespace Brevoni::JuceBrevoniLib
