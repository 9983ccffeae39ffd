#include "PresetBrowser/views/DropPresetComponent.h"

#include "look/AColour.h"
#include "DeclarativeUI/builder/ComponentRegistry.h"
#include "DeclarativeUI/builder/UIBuilder.h"
#include "Preset/IPresetManager.h"
#include "Preset/ProductIdentity.h"
#include "PresetBrowser/browser/PresetBrowserController.h"
#include "PresetBrowser/views/PresetBrowserResultList.h"

#include "basictools/CLog.h"
#include "basictools/StringTools.h"
#include "basictools/description/UIBuilderUtils.h"

#include <algorithm>
#include <stdexcept>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
// The byte a tenth-step of the colour's alpha truncates to, as the flash has always shown it.
juce::uint8 FadedAlpha(juce::Colour inColour, int32_t inStep)
{
    const float share = std::clamp(inColour.getFloatAlpha() * static_cast<float>(inStep)
                                       / static_cast<float>(DropPresetComponent::kFadeSteps),
                                   0.0f, 1.0f);
    return static_cast<juce::uint8>(share * 255.996f);
}

DeclarativeUI::SmartComponent* CreateDropPresetComponent(DeclarativeUI::ComponentCreation& ioCreation)
{
    const UIBuildContext& context = ioCreation.mBuilder.GetContext();
    const XMLNode* style = GetPredefinedStyleNode(ioCreation.mElement.first_attribute("predefined-style"),
                                                  context.mPredefinedStyles, context.mStringConstants);
    const XMLAttribute* slotAttribute = GetAttributeNode("slot", &ioCreation.mElement, style);
    const int32_t slot
        = slotAttribute != nullptr ? std::stoi(ExpandConstants(slotAttribute->value(), context.mStringConstants), nullptr, 10)
                                   : 0;
    const bool dragOnly = GetAttributeNode("drag_only", &ioCreation.mElement, style) != nullptr;
    const XMLAttribute* colourAttribute = GetAttributeNode("fg_drag_color", &ioCreation.mElement, style);
    const juce::Colour dragColour
        = colourAttribute != nullptr ? GetColourFromConstantOrValue(context, colourAttribute->value()) : juce::Colour();
    return new DropPresetComponent(ioCreation.mTitle, ioCreation.mBuilder.GetPresetManager(), slot, dragOnly,
                                   dragColour);
}
} // namespace

DropPresetComponent::DropPresetComponent(const std::string& inName, IPresetManager* inPresetManager, int32_t inSlot,
                                         bool inDragOnly, juce::Colour inDragColour)
    : SmartComponent(inName), mPresetManager(inPresetManager), mSlot(inSlot), mDragOnly(inDragOnly),
      mDragColour(inDragColour)
{
    RegisterSignal("SlotToLoad", &mSlotToLoad);
    RegisterSignal("DragEnteredOnDragOnly", &mDragEnteredOnDragOnly);
    RegisterSlot<void(int)>("StartDraggingPreset", [this](int inKind) { OnStartDraggingPreset(inKind); });
}

DropPresetComponent::~DropPresetComponent()
{
    stopTimer();
}

void DropPresetComponent::RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry)
{
    ioRegistry.Register("droppresetcomponent", CreateDropPresetComponent);
}

void DropPresetComponent::UpdateAfterChildrenLoading()
{
    SmartComponent::UpdateAfterChildrenLoading();
    if (!mDragOnly)
        mNormalColour = GetForegroundColour();
}

PresetBrowserController* DropPresetComponent::FindController() const
{
    if (mPresetManager == nullptr || !mPresetManager->HasPresetBrowserController())
        return nullptr;
    return dynamic_cast<PresetBrowserController*>(&mPresetManager->GetPresetBrowserController());
}

// What the list drags is what it sends, whatever stays selected on screen.
int32_t DropPresetComponent::DraggedRow(const SourceDetails& inDetails, PresetBrowserController& inController) const
{
    const auto* list = dynamic_cast<PresetBrowserResultList*>(inDetails.sourceComponent.get());
    if (list == nullptr || list->GetDraggedRows().size() != 1)
        return -1;
    const int32_t row = list->GetDraggedRows().front();
    const auto count = static_cast<int32_t>(inController.GetModel().GetResultRows().size());
    return row >= 0 && row < count ? row : -1;
}

bool DropPresetComponent::isInterestedInDragSource(const SourceDetails& inDetails)
{
    if (inDetails.description.toString() != PresetBrowserResultList::kRowDragDescription
        || dynamic_cast<PresetBrowserResultList*>(inDetails.sourceComponent.get()) == nullptr)
        return false;
    if (mDragOnly)
        return true;
    PresetBrowserController* controller = FindController();
    const int32_t row = controller != nullptr ? DraggedRow(inDetails, *controller) : -1;
    if (row < 0)
        return false;
    const PresetResultRow& record = controller->GetModel().GetResultRows()[static_cast<std::size_t>(row)];
    return mSlot == 0 || record.mId.mInstrumentId != static_cast<int32_t>(kPresetPlayerIndex);
}

void DropPresetComponent::itemDragEnter(const SourceDetails&)
{
    stopTimer();
    if (mDragOnly)
        return mDragEnteredOnDragOnly(1);
    ShowColour(mDragColour);
}

void DropPresetComponent::itemDragExit(const SourceDetails&)
{
    stopTimer();
    if (!mDragOnly)
        ShowColour(mNormalColour);
}

void DropPresetComponent::itemDropped(const SourceDetails& inDetails)
{
    if (mDragOnly)
        return;
    stopTimer();
    ShowColour(mNormalColour);
    PresetBrowserController* controller = FindController();
    const int32_t row = controller != nullptr ? DraggedRow(inDetails, *controller) : -1;
    if (row < 0)
        return;
    const PresetDataId id = controller->GetModel().GetResultRows()[static_cast<std::size_t>(row)].mId;
    BREVONI_LOG("gui", CLog::kNotice, "drop on slot " << mSlot << " preset " << id.ToString());
    try
    {
        mSlotToLoad(controller->GetPresetFilePath(id), mSlot);
    }
    catch (const std::exception& inError)
    {
        BREVONI_LOG("gui", CLog::kError, "Loading the dropped preset failed: " << inError.what());
    }
}

void DropPresetComponent::OnStartDraggingPreset(int inKind)
{
    if (mDragOnly || (mSlot != 0 && inKind == 1))
        return;
    mFadeStep = kFadeSteps;
    startTimer(kFirstFlashMs);
}

void DropPresetComponent::timerCallback()
{
    stopTimer();
    if (mFadeStep == 0 || mDragOnly)
        return;
    ShowColour(mDragColour.withAlpha(FadedAlpha(mDragColour, mFadeStep)));
    --mFadeStep;
    startTimer(kFlashStepMs);
}

void DropPresetComponent::ShowColour(juce::Colour inColour)
{
    SetForegroundColour(inColour);
    repaint();
}
} // namespace Brevoni::JuceBrevoniLib
