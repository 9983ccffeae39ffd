#include "PresetBrowser/views/PresetLoaderComponent.h"

#include "DeclarativeUI/builder/ComponentRegistry.h"
#include "DeclarativeUI/builder/UIBuilder.h"
#include "Preset/IPresetManager.h"
#include "Preset/ProductIdentity.h"
#include "PresetBrowser/browser/PresetLoaderModes.h"

#include "basictools/CLog.h"
#include "basictools/XMLTools.h"

#include <stdexcept>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
constexpr const char* kNoController = "The preset Browser Controller hasn't been created yet";
constexpr std::int32_t kMultiMode = 1;

bool ReadFlag(const XMLNode& inElement, const char* inName)
{
    const XMLAttribute* attribute = inElement.first_attribute(inName);
    return attribute == nullptr || GetBoolAttribute(attribute, inElement.name());
}

DeclarativeUI::SmartComponent* CreatePresetLoader(DeclarativeUI::ComponentCreation& ioCreation)
{
    IPresetManager* manager = ioCreation.mBuilder.GetPresetManager();
    if (manager == nullptr)
        throw std::runtime_error(kNoController);
    const XMLNode& element = ioCreation.mElement;
    const XMLAttribute* mode = element.first_attribute("mode");
    return new PresetLoaderComponent(ioCreation.mTitle, *manager,
                                     PresetLoaderModes::FromText(mode != nullptr ? mode->value() : ""),
                                     ReadFlag(element, "display-multi-child"),
                                     ReadFlag(element, "display-preset-name"));
}
} // namespace

PresetLoaderComponent::PresetLoaderComponent(const std::string& inName, IPresetManager& inManager,
                                             std::int32_t inMode, bool inDisplayMultiChild, bool inDisplayPresetName)
    : SmartComponent(inName)
    , mManager(inManager)
    , mDisplayPresetName(inDisplayPresetName)
    , mMenu(inManager, inMode, inDisplayMultiChild)
{
    // The menu opens as the button goes down, and so do the listeners hear of it.
    mClickOnMouseDown = true;
    RegisterSignal("PresetLoader_OpenPopup", &mOpenPopup);
    RegisterSignal("CurrentPresetNameHovered", &mPresetNameHovered);
}

PresetLoaderComponent::~PresetLoaderComponent() = default;

void PresetLoaderComponent::RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry)
{
    ioRegistry.Register("presetloader", CreatePresetLoader);
}

void PresetLoaderComponent::SetPreset(const PresetDataId& inPreset, bool inNotify)
{
    mMenu.SetCurrentPreset(inPreset);
    if (mDisplayPresetName)
        SetText(inPreset.mName);
    repaint();
    if (inNotify)
        FireComponentChanged();
}

void PresetLoaderComponent::FireComponentChanged()
{
    DeclarativeUI::SignalSlotEntry entry;
    if (GetSignal("ComponentChanged", entry) && entry.mType == DeclarativeUI::SignalType::VoidString)
        (*boost::any_cast<boost::signals2::signal<void(const std::string&)>*>(entry.mValue))(getName().toStdString());
}

void PresetLoaderComponent::UpdateDisplayedName()
{
    if (!mDisplayPresetName)
        return;
    const std::string marker = mManager.GetModifiedMarker();
    const std::string text = GetText();
    if (text.empty())
        SetText(mMenu.GetCurrentPreset().mName + marker);
    else if (!marker.empty() && !juce::String(text).endsWith(marker))
        SetText(text + marker);
    repaint();
}

std::string PresetLoaderComponent::GetHoverText() const
{
    const PresetDataId& preset = mMenu.GetCurrentPreset();
    std::string text = preset.mName;
    // A whole multi taken from the results has no part to name.
    if (preset.mMode == kMultiMode && mMenu.GetCurrentPart() >= 0)
        text += " " + GetPartNames(mMenu.GetCurrentPart(), preset.mInstrumentId).second;
    return text;
}

void PresetLoaderComponent::mouseEnter(const juce::MouseEvent& inEvent)
{
    SmartComponent::mouseEnter(inEvent);
    mPresetNameHovered(GetHoverText());
}

void PresetLoaderComponent::mouseExit(const juce::MouseEvent& inEvent)
{
    SmartComponent::mouseExit(inEvent);
    mPresetNameHovered(std::string());
}

void PresetLoaderComponent::mouseDown(const juce::MouseEvent& inEvent)
{
    if (!IsEnabledWithAncestors())
        return;
    const juce::Component::SafePointer<PresetLoaderComponent> self(this);
    mOpenPopup(getName().toStdString());
    if (self == nullptr)
        return;
    SmartComponent::mouseDown(inEvent);
    if (self != nullptr)
        OpenMenu();
}

void PresetLoaderComponent::OpenMenu()
{
    const juce::Component::SafePointer<PresetLoaderComponent> self(this);
    try
    {
        mMenu.ShowPopupMenu(PresetPopupMenu::kPacksMenu, true, [self](int inResult) {
            if (self != nullptr)
                self->OnMenuChoice(inResult);
        });
    }
    catch (const std::exception& inError)
    {
        BREVONI_LOG("gui", CLog::kError, "Preset loader " << getName() << " cannot open its menu: " << inError.what());
    }
}

void PresetLoaderComponent::OnMenuChoice(int inResult)
{
    try
    {
        if (mMenu.TakeChoice(inResult) > 0)
            SetPreset(mMenu.GetCurrentPreset(), true);
    }
    catch (const std::exception& inError)
    {
        BREVONI_LOG("gui", CLog::kError, "Preset loader " << getName() << ", menu choice: " << inError.what());
    }
}

void PresetLoaderComponent::enablementChanged()
{
    ApplyEnablementLook();
    SmartComponent::enablementChanged();
}

void PresetLoaderComponent::ApplyEnablementLook()
{
    // The description's veil becomes the foreground, so that it is drawn once.
    if (!mDisabledForegroundTaken)
    {
        mDisabledForeground = mDisabledVeilColour;
        mDisabledVeilColour = juce::Colour(kUnsetColour);
        mDisabledForegroundTaken = true;
    }
    mForegroundColour = IsEnabledWithAncestors() ? juce::Colour(kUnsetColour) : mDisabledForeground;
}
} // namespace Brevoni::JuceBrevoniLib
