#include "actions/envelopepanels/EnvelopePanelManager.h"

#include "DeclarativeUI/builder/ActionRegistry.h"
#include "DeclarativeUI/smart/IParameterController.h"
#include "DeclarativeUI/builder/ParametersAttributes.h"
#include "DeclarativeUI/smart/SmartComponent.h"
#include "DeclarativeUI/builder/UIBuilder.h"

#include "basictools/CException.h"
#include "basictools/StringTools.h"

#include <algorithm>
#include <cctype>

namespace Brevoni::JuceBrevoniLib
{
void EnvelopePanelManager::RegisterElement(DeclarativeUI::ActionRegistry& ioRegistry)
{
    ioRegistry.Register("envelopepanelmanager",
                        [](DeclarativeUI::ActionCreation& inCreation)
                        {
                            return static_cast<DeclarativeUI::ISmartComponentListener*>(
                                Create(inCreation.mElement, inCreation.mTitle, inCreation.mBuilder).release());
                        });
}

std::unique_ptr<EnvelopePanelManager> EnvelopePanelManager::Create(XMLNode& inElement, const std::string& inTitle,
                                                                   DeclarativeUI::UIBuilder& ioBuilder)
{
    const DeclarativeUI::ParametersAttributes parameters
        = DeclarativeUI::GetParametersAttributes(inElement, inTitle, ioBuilder.GetContext());
    const int envelopeCount = ReadEnvelopeCount(inElement, "nb-env");
    CheckParameterCount(parameters.mIds, envelopeCount);
    std::vector<Panel> panels;
    for (XMLNode* child = inElement.first_node("panel"); child != nullptr; child = child->next_sibling("panel"))
    {
        if (panels.size() == kPanelCount)
            BREVONI_THROW("[Envelope Panel Manager] Trying to have more than 3 panels.");
        panels.push_back(FindPanel(*child, "name", "[Env Panel Manager]", ioBuilder));
    }
    return std::make_unique<EnvelopePanelManager>(inTitle, &ioBuilder, parameters.mIds, envelopeCount,
                                                  std::move(panels));
}

int EnvelopePanelManager::ReadEnvelopeCount(const XMLNode& inElement, const char* inName)
{
    const XMLAttribute* attribute = inElement.first_attribute(inName);
    if (attribute == nullptr)
        return 0;
    int count = 0;
    for (const char* digit = attribute->value(); std::isdigit(static_cast<unsigned char>(*digit)) != 0; ++digit)
    {
        count = count * 10 + (*digit - '0');
        // A count that large names no panel anyway; stop before it overflows.
        if (count > 1'000'000)
            break;
    }
    return count;
}

void EnvelopePanelManager::CheckParameterCount(const ParamIds& inIds, int inEnvelopeCount)
{
    if (inIds.size() != std::size_t(inEnvelopeCount) + 1)
        BREVONI_THROW("[Envelope Panel Manager] Wrong number of parameters, expected : "
                      + std::to_string(inEnvelopeCount + 1) + ", actual : " + std::to_string(inIds.size()));
}

EnvelopePanelManager::Panel EnvelopePanelManager::FindPanel(const XMLNode& inChild, const char* inAttribute,
                                                            const std::string& inPrefix,
                                                            DeclarativeUI::UIBuilder& ioBuilder)
{
    const XMLAttribute* attribute = inChild.first_attribute(inAttribute);
    ThrowIfAttributeMissing(attribute, __FILE__, __LINE__, inAttribute, "");
    const std::string name = ExpandConstants(attribute->value(), ioBuilder.GetContext().mStringConstants);
    DeclarativeUI::SmartComponent* root = ioBuilder.GetRootComponent();
    DeclarativeUI::SmartComponent* panel = root != nullptr ? root->GetChild(name, true) : nullptr;
    if (panel == nullptr)
        BREVONI_THROW(inPrefix + " Component " + name + " does not exist.");
    return Panel(panel);
}

void EnvelopePanelManager::ShowIf(const Panel& inPanel, bool inShown)
{
    if (inPanel != nullptr)
        inPanel->SetVisibleFromValue(inShown ? 1 : 0);
}

std::uint32_t EnvelopePanelManager::GetShownEnvelopeParam(DeclarativeUI::IViewControlled& ioBinding,
                                                          const ParamIds& inIds, int inEnvelopeCount,
                                                          std::uint32_t inId, int& ioSelectedEnvelope)
{
    const auto found = std::find(inIds.begin(), inIds.end(), inId);
    if (found == inIds.end())
        return DeclarativeUI::kNoParamId;
    const auto position = int(found - inIds.begin());
    if (position == 0)
    {
        const int selector = ioBinding.GetParameter(inId).GetDiscreteIndex();
        ioSelectedEnvelope = selector - 1;
        return selector >= 0 && selector <= inEnvelopeCount ? inIds[std::size_t(selector)]
                                                            : DeclarativeUI::kNoParamId;
    }
    return position <= inEnvelopeCount && position == ioSelectedEnvelope + 1 ? inId : DeclarativeUI::kNoParamId;
}

EnvelopePanelManager::EnvelopePanelManager(const std::string& inTitle,
                                           DeclarativeUI::IParameterControllerGenerator* inGenerator,
                                           const ParamIds& inIds, int inEnvelopeCount,
                                           std::vector<Panel> inPanels)
    : IViewControlled(inGenerator, inIds, nullptr)
    , ISmartComponentListener(inTitle)
    , mEnvelopeCount(inEnvelopeCount)
    , mPanels(std::move(inPanels))
    , mParamIds(inIds)
{
}

void EnvelopePanelManager::ParamChanged(std::uint32_t inId)
{
    const std::uint32_t envelope = GetShownEnvelopeParam(*this, mParamIds, mEnvelopeCount, inId, mSelectedEnvelope);
    if (envelope != DeclarativeUI::kNoParamId)
        ShowPanel(GetParameter(envelope).GetDiscreteIndex());
}

void EnvelopePanelManager::InitAfterAllGUILoaded()
{
    ParamChanged(mParamIds.front());
}

// With a panel missing the places would not match the indices: switch nothing.
void EnvelopePanelManager::ShowPanel(int inIndex)
{
    if (mPanels.size() != kPanelCount)
        return;
    for (std::size_t i = 0; i < kPanelCount; ++i)
        ShowIf(mPanels[i], int(i) == inIndex);
    mShownPanel = inIndex;
}
} // namespace Brevoni::JuceBrevoniLib
