#include "actions/envelopepanels/EnvelopeTabbedGroup.h"

#include "DeclarativeUI/builder/ActionRegistry.h"
#include "DeclarativeUI/smart/IParameterController.h"
#include "DeclarativeUI/builder/ParametersAttributes.h"
#include "DeclarativeUI/smart/SmartComponent.h"
#include "DeclarativeUI/builder/UIBuilder.h"

#include "basictools/CException.h"

#include <string>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
// The third tab of a group with a synced parameter splits into two panels.
constexpr int kSplitTab = 2;
constexpr std::size_t kUnsyncedPanel = 2;
constexpr std::size_t kSyncedPanel = 3;
} // namespace

void EnvelopeTabbedGroup::RegisterElement(DeclarativeUI::ActionRegistry& ioRegistry)
{
    ioRegistry.Register("env_tabbed_group",
                        [](DeclarativeUI::ActionCreation& inCreation)
                        {
                            return static_cast<DeclarativeUI::ISmartComponentListener*>(
                                Create(inCreation.mElement, inCreation.mTitle, inCreation.mBuilder).release());
                        });
}

std::unique_ptr<EnvelopeTabbedGroup> EnvelopeTabbedGroup::Create(XMLNode& inElement, const std::string& inTitle,
                                                                 DeclarativeUI::UIBuilder& ioBuilder)
{
    const DeclarativeUI::ParametersAttributes parameters
        = DeclarativeUI::GetParametersAttributes(inElement, inTitle, ioBuilder.GetContext());
    const XMLAttribute* syncedAttribute = inElement.first_attribute("synced-param");
    const bool hasSynced
        = syncedAttribute == nullptr || GetBoolAttribute(syncedAttribute, std::string(inElement.name()));
    const std::size_t expected = hasSynced ? 2 : 1;
    if (parameters.mIds.size() != expected)
        BREVONI_THROW("[Envelope tabbed group] Wrong number of parameters, expected : " + std::to_string(expected)
                      + ", actual : " + std::to_string(parameters.mIds.size()));
    std::vector<Panel> panels;
    for (XMLNode* child = inElement.first_node("envelope"); child != nullptr && panels.size() < kMaxPanels;
         child = child->next_sibling("envelope"))
        panels.push_back(EnvelopePanelManager::FindPanel(*child, "component", "[EnvTabbedGroup]", ioBuilder));
    return std::make_unique<EnvelopeTabbedGroup>(inTitle, &ioBuilder, parameters.mIds, std::move(panels));
}

EnvelopeTabbedGroup::EnvelopeTabbedGroup(const std::string& inTitle,
                                         DeclarativeUI::IParameterControllerGenerator* inGenerator,
                                         const ParamIds& inIds, std::vector<Panel> inPanels)
    : IViewControlled(inGenerator, inIds, nullptr)
    , ISmartComponentListener(inTitle)
    , mParamIds(inIds)
    , mPanels(std::move(inPanels))
    , mHasSyncedParam(inIds.size() > 1)
{
}

void EnvelopeTabbedGroup::ParamChanged(std::uint32_t inId)
{
    if (inId == mParamIds.front())
        TabChanged(GetParameter(inId).GetDiscreteIndex());
    else if (mHasSyncedParam && inId == mParamIds[1])
        SyncedChanged(GetParameter(inId).GetNormalizedValue());
}

// The tab shows what the synced parameter says, so that one is read first.
void EnvelopeTabbedGroup::InitAfterAllGUILoaded()
{
    if (mHasSyncedParam)
        ParamChanged(mParamIds[1]);
    ParamChanged(mParamIds.front());
}

void EnvelopeTabbedGroup::TabChanged(int inTab)
{
    if (!mHasSyncedParam || inTab < kSplitTab)
    {
        const std::size_t count = mHasSyncedParam ? kMaxPanels : kMaxPanels - 1;
        for (std::size_t i = 0; i < count; ++i)
            ShowIf(i, int(i) == inTab);
        mShownPanel = inTab;
    }
    else if (inTab == kSplitTab)
    {
        ShowIf(0, false);
        ShowIf(1, false);
        ShowIf(kUnsyncedPanel, !mSynced);
        ShowIf(kSyncedPanel, mSynced);
        mShownPanel = int(mSynced ? kSyncedPanel : kUnsyncedPanel);
    }
}

void EnvelopeTabbedGroup::SyncedChanged(float inValue)
{
    mSynced = inValue >= 0.5f;
    if (mShownPanel <= 1)
        return;
    ShowIf(kUnsyncedPanel, !mSynced);
    ShowIf(kSyncedPanel, mSynced);
    mShownPanel = int(mSynced ? kSyncedPanel : kUnsyncedPanel);
}

void EnvelopeTabbedGroup::ShowIf(std::size_t inIndex, bool inShown)
{
    if (inIndex < mPanels.size())
        EnvelopePanelManager::ShowIf(mPanels[inIndex], inShown);
}
} // namespace Brevoni::JuceBrevoniLib
