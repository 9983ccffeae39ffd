#include "actions/envelopepanels/MsegPanelManager.h"

#include "DeclarativeUI/builder/ActionRegistry.h"
#include "DeclarativeUI/smart/IParameterController.h"
#include "DeclarativeUI/builder/ParametersAttributes.h"
#include "DeclarativeUI/smart/SmartComponent.h"
#include "DeclarativeUI/builder/UIBuilder.h"

#include "basictools/CException.h"

#include <string>

namespace Brevoni::JuceBrevoniLib
{
void MsegPanelManager::RegisterElement(DeclarativeUI::ActionRegistry& ioRegistry)
{
    ioRegistry.Register("msegpanelmanager",
                        [](DeclarativeUI::ActionCreation& inCreation)
                        {
                            return static_cast<DeclarativeUI::ISmartComponentListener*>(
                                Create(inCreation.mElement, inCreation.mTitle, inCreation.mBuilder).release());
                        });
}

std::unique_ptr<MsegPanelManager> MsegPanelManager::Create(XMLNode& inElement, const std::string& inTitle,
                                                           DeclarativeUI::UIBuilder& ioBuilder)
{
    const DeclarativeUI::ParametersAttributes parameters
        = DeclarativeUI::GetParametersAttributes(inElement, inTitle, ioBuilder.GetContext());
    const int envelopeCount = EnvelopePanelManager::ReadEnvelopeCount(inElement, "nb-envs");
    EnvelopePanelManager::CheckParameterCount(parameters.mIds, envelopeCount);
    std::vector<Panel> panels;
    std::vector<Panel> presets;
    for (XMLNode* child = inElement.first_node(); child != nullptr; child = child->next_sibling())
    {
        const std::string name(child->name(), child->name_size());
        if (name != "panel" && name != "presets")
            continue;
        std::vector<Panel>& list = name == "panel" ? panels : presets;
        if (list.size() == kPanelCount)
            BREVONI_THROW("[Envelope Panel Manager] Trying to have more than 2 "
                          + std::string(name == "panel" ? "panels" : "presets") + ".");
        list.push_back(EnvelopePanelManager::FindPanel(*child, "name", "[Mseg Panel Manager]", ioBuilder));
    }
    return std::make_unique<MsegPanelManager>(inTitle, &ioBuilder, parameters.mIds, envelopeCount, std::move(panels),
                                              std::move(presets));
}

MsegPanelManager::MsegPanelManager(const std::string& inTitle,
                                   DeclarativeUI::IParameterControllerGenerator* inGenerator, const ParamIds& inIds,
                                   int inEnvelopeCount, std::vector<Panel> inPanels, std::vector<Panel> inPresets)
    : IViewControlled(inGenerator, inIds, nullptr)
    , ISmartComponentListener(inTitle)
    , mEnvelopeCount(inEnvelopeCount)
    , mPanels(std::move(inPanels))
    , mPresets(std::move(inPresets))
    , mParamIds(inIds)
{
}

void MsegPanelManager::ParamChanged(std::uint32_t inId)
{
    const std::uint32_t envelope
        = EnvelopePanelManager::GetShownEnvelopeParam(*this, mParamIds, mEnvelopeCount, inId, mSelectedEnvelope);
    if (envelope != DeclarativeUI::kNoParamId)
        ShowPanel(GetParameter(envelope).GetNormalizedValue() > 0.0f ? 1 : 0);
}

void MsegPanelManager::InitAfterAllGUILoaded()
{
    ParamChanged(mParamIds.front());
}

// With a panel missing the places would not match the indices: switch nothing.
void MsegPanelManager::ShowPanel(int inIndex)
{
    if (mPanels.size() != kPanelCount)
        return;
    for (std::size_t i = 0; i < kPanelCount; ++i)
    {
        EnvelopePanelManager::ShowIf(mPanels[i], int(i) == inIndex);
        if (i < mPresets.size())
            EnvelopePanelManager::ShowIf(mPresets[i], int(i) == inIndex);
    }
    mShownPanel = inIndex;
}
} // namespace Brevoni::JuceBrevoniLib
