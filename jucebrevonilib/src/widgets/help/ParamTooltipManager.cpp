#include "widgets/help/ParamTooltipManager.h"

namespace Brevoni::JuceBrevoniLib
{
namespace
{
std::string JoinRecords(const DeclarativeUI::ParamDisplayInfos& inRecords, bool inNamesOnly)
{
    std::string text;
    for (const DeclarativeUI::ParamDisplayInfo& record : inRecords)
    {
        if (!text.empty())
            text += ", ";
        text += record.mName;
        if (!inNamesOnly && !record.mText.empty())
            text += ": " + record.mText;
    }
    return text;
}

std::string JoinTexts(const DeclarativeUI::ParamDisplayInfos& inRecords)
{
    std::string text;
    for (const DeclarativeUI::ParamDisplayInfo& record : inRecords)
    {
        if (!text.empty())
            text += ", ";
        text += record.mText;
    }
    return text;
}
} // namespace

ParamTooltipManager::~ParamTooltipManager()
{
    DeclarativeUI::BoundValueWatch::Stop(this);
}

void ParamTooltipManager::RegisterBoundWidget(UIBuildContext& ioContext, DeclarativeUI::SmartComponent& inComponent,
                                              DeclarativeUI::IViewControlled& ioBinding,
                                              const DeclarativeUI::ParametersAttributes& inRecord)
{
    if (ioContext.mParamTooltipManager == nullptr || !inRecord.mTooltip)
        return;
    if (inRecord.mTooltipPopup != 2)
        ioBinding.SetTooltipPopup(inRecord.mTooltipPopup == 1);
    ioContext.mParamTooltipManager->AddComponent(&inComponent, &ioBinding);
}

DeclarativeUI::IViewControlled* ParamTooltipManager::FindBinding(DeclarativeUI::SmartComponent* inComponent) const
{
    const auto found = mRegistered.find(inComponent);
    return found != mRegistered.end() ? found->second : nullptr;
}

void ParamTooltipManager::HoverForProcessor(DeclarativeUI::SmartComponent* inComponent)
{
    DeclarativeUI::IViewControlled* binding = FindBinding(inComponent);
    if (binding == nullptr || !binding->GetShowTooltip())
        return;
    mHovered = inComponent;
    DeclarativeUI::BoundValueWatch::Watch(binding, this);
    Controlled()->ParamHovered(binding);
}

bool ParamTooltipManager::AsksTheProcessor(DeclarativeUI::SmartComponent* inComponent) const
{
    DeclarativeUI::IViewControlled* binding = FindBinding(inComponent);
    return Controlled() != nullptr && binding != nullptr && MessageManagerControlled::AsksTheProcessor(*binding);
}

// A control the processor has no text for shows its own: the processor's help of the
// control before it ends first.
void ParamTooltipManager::StopAskingTheProcessor()
{
    MessageManagerControlled* controlled = Controlled();
    if (controlled != nullptr && controlled->IsAsking())
        controlled->ParamHovered(nullptr);
}

void ParamTooltipManager::OnComponentMouseEnter(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent&)
{
    MessageManager* messages = Messages();
    if (messages == nullptr)
        return;
    const bool asks = AsksTheProcessor(inComponent);
    if (!asks)
        StopAskingTheProcessor();
    if (messages->IsPopupActive())
    {
        const DeclarativeUI::IViewControlled* binding = FindBinding(inComponent);
        PreparePopup(inComponent, binding != nullptr && binding->GetTooltipPopup());
    }
    if (asks)
        HoverForProcessor(inComponent);
    else
        HoverNow(inComponent);
}

void ParamTooltipManager::OnComponentMouseExit(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent&)
{
    const DeclarativeUI::IViewControlled* binding = FindBinding(inComponent);
    // A sweep across several controls keeps the help of the one it started on.
    if (binding != nullptr && !binding->GetTooltipRelease())
        return;
    MessageManagerControlled* controlled = Controlled();
    if (controlled == nullptr || !controlled->IsAsking())
    {
        Hide();
        return;
    }
    if (inComponent != mHovered || binding == nullptr || !binding->GetShowTooltip())
        return;
    mHovered = nullptr;
    controlled->ParamHovered(nullptr);
}

// A move over the control also brings up to date what changed there without a value
// (the display mode, the tag's switch).
void ParamTooltipManager::OnComponentMouseMove(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent&)
{
    if (AsksTheProcessor(inComponent))
        HoverForProcessor(inComponent);
    else
        RefreshSoon(inComponent);
}

// The processor's help answers for itself once it has; the local one follows the
// hovered value.
void ParamTooltipManager::OnBoundValueChanged(const DeclarativeUI::IViewControlled& inBinding)
{
    if (mHovered == nullptr || FindBinding(mHovered) != &inBinding)
        return;
    if (AsksTheProcessor(mHovered))
        Controlled()->HoveredValueChanged();
    else
        RefreshSoon(mHovered);
}

void ParamTooltipManager::OnComponentMouseDrag(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent&)
{
    MessageManager* messages = Messages();
    if (messages == nullptr)
        return;
    // A drag shows the value tag at once.
    messages->GetPopup().StopShowDelay();
    if (AsksTheProcessor(inComponent))
        HoverForProcessor(inComponent);
    else if (!isTimerRunning())
    {
        mHovered = inComponent;
        startTimer(kRefreshMs);
    }
}

// The processor's display keeps the hovered binding: it lets go of it before it goes.
void ParamTooltipManager::OnComponentDeleted(DeclarativeUI::SmartComponent* inComponent)
{
    if (inComponent == mHovered)
        StopAskingTheProcessor();
    TooltipManager::OnComponentDeleted(inComponent);
}

void ParamTooltipManager::ShowTooltip(DeclarativeUI::IViewControlled& inBinding)
{
    DeclarativeUI::BoundValueWatch::Watch(&inBinding, this);
    MessageManager* messages = Messages();
    if (!IsEnabled() || messages == nullptr || !inBinding.GetShowTooltip())
        return;
    const std::int32_t mode = messages->GetShowDescription();
    inBinding.AppendParamDisplayInfo(mValues);
    if (mode == 1 || mode == 2)
        inBinding.AppendParamDescriptionInfo(mDescriptions);
    std::string text = JoinRecords(mode == 1 ? mDescriptions : mValues, mode == 0 && messages->IsPopupActive());
    if (mode == 2)
    {
        const std::string description = JoinTexts(mDescriptions);
        if (!description.empty())
            text = Controlled() != nullptr ? description : text + " [" + description + "]";
    }
    messages->ShowNotification(text);
    if (messages->IsPopupActive() && inBinding.GetTooltipPopup())
        messages->ShowPopup(mValues);
}
} // namespace Brevoni::JuceBrevoniLib
