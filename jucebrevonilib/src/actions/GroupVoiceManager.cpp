#include "actions/GroupVoiceManager.h"

#include "DeclarativeUI/builder/ActionRegistry.h"
#include "DeclarativeUI/smart/IParameterController.h"
#include "DeclarativeUI/builder/ParametersAttributes.h"
#include "DeclarativeUI/builder/UIBuilder.h"
#include "Preset/IPresetManager.h"
#include "widgets/buttons/Button.h"
#include "widgets/lists/Combobox.h"

#include "basictools/CException.h"
#include "basictools/CLog.h"
#include "basictools/StringTools.h"
#include "basictools/description/UIBuilderUtils.h"
#include "basictools/CallGuard.h"

#include <utility>

namespace Brevoni::JuceBrevoniLib
{
using DeclarativeUI::SmartComponent;

namespace
{
constexpr const char* kNewGroupText = "Create New group";

SmartComponent& VoiceComponent(const XMLNode& inElement, const char* inKey, const std::string& inTitle,
                               DeclarativeUI::UIBuilder& ioBuilder)
{
    const XMLAttribute* attribute = inElement.first_attribute(inKey);
    ThrowIfAttributeMissing(attribute, __FILE__, __LINE__, inKey, "");
    const std::string name = ExpandConstants(std::string(attribute->value(), attribute->value_size()),
                                             ioBuilder.GetContext().mStringConstants);
    SmartComponent* component = ioBuilder.GetComponent(name);
    if (component == nullptr)
        BREVONI_THROW("Child component " + name + " not found for GroupVoiceManager " + inTitle);
    return *component;
}

template <typename Widget>
Widget& VoiceWidget(const XMLNode& inElement, const char* inKey, const char* inKind, const std::string& inTitle,
                    DeclarativeUI::UIBuilder& ioBuilder)
{
    SmartComponent& component = VoiceComponent(inElement, inKey, inTitle, ioBuilder);
    auto* widget = dynamic_cast<Widget*>(&component);
    if (widget == nullptr)
        BREVONI_THROW("Child component " + component.getName().toStdString() + " should be a " + inKind
                      + " for GroupVoiceManager " + inTitle);
    return *widget;
}
} // namespace

void GroupVoiceManager::RegisterElement(DeclarativeUI::ActionRegistry& ioRegistry)
{
    ioRegistry.Register("groupvoicemanager",
                        [](DeclarativeUI::ActionCreation& inCreation)
                        {
                            return static_cast<DeclarativeUI::ISmartComponentListener*>(
                                Create(inCreation.mElement, inCreation.mTitle, inCreation.mBuilder).release());
                        });
}

std::unique_ptr<GroupVoiceManager> GroupVoiceManager::Create(XMLNode& inElement, const std::string& inTitle,
                                                             DeclarativeUI::UIBuilder& ioBuilder)
{
    UIBuildContext& context = ioBuilder.GetContext();
    const XMLAttribute* nbVoices = inElement.first_attribute("nb-voices");
    ThrowIfAttributeMissing(nbVoices, __FILE__, __LINE__, "nb-voices", "");
    const std::int32_t count = EvaluateTruncated(std::string(nbVoices->value(), nbVoices->value_size()), context);
    const DeclarativeUI::ParametersAttributes parameters = DeclarativeUI::GetParametersAttributes(inElement, inTitle, context);
    const XMLAttribute* prefix = inElement.first_attribute("group-prefix");

    std::vector<std::pair<Combobox*, Button*>> voices;
    for (const XMLNode* child = inElement.first_node("children"); child != nullptr;
         child = child->next_sibling("children"))
    {
        Combobox& combobox = VoiceWidget<Combobox>(*child, "group_component", "combobox", inTitle, ioBuilder);
        Button& button = VoiceWidget<Button>(*child, "edit_component", "button", inTitle, ioBuilder);
        voices.emplace_back(&combobox, &button);
    }
    auto action = std::make_unique<GroupVoiceManager>(
        inTitle, &ioBuilder, parameters.mId, ioBuilder.GetPresetManager(), count,
        prefix != nullptr ? std::string(prefix->value(), prefix->value_size()) : std::string("G"));
    for (const auto& [combobox, button] : voices)
        action->AddVoice(*combobox, *button);
    return action;
}

GroupVoiceManager::GroupVoiceManager(const std::string& inTitle,
                                     DeclarativeUI::IParameterControllerGenerator* inGenerator,
                                     std::uint32_t inParamId, IPresetManager* inPresetManager,
                                     std::int32_t inNbVoices, std::string inGroupPrefix)
    : ISmartComponentListener(inTitle + "_Listener")
    , IViewControlled(inGenerator, inParamId, nullptr)
    , mPresetManager(inPresetManager)
    , mNbVoices(inNbVoices)
    , mGroupPrefix(std::move(inGroupPrefix))
    , mAlive(std::make_shared<GroupVoiceManager*>(this))
{
    RegisterSignal("CurrentEditedGroupChanged", &mCurrentEditedGroupChanged);
    RegisterSlot<void()>("EditGroup1", [this] { EditGroupOfFirstVoice(); });
}

GroupVoiceManager::~GroupVoiceManager()
{
    StopListening();
}

void GroupVoiceManager::StopListening()
{
    for (const Voice& voice : mVoices)
    {
        voice.mEditButton->RemoveListener(this);
        voice.mGroupCombobox->RemoveListener(this);
    }
    mVoices.clear();
}

void GroupVoiceManager::AddVoice(Combobox& ioGroupCombobox, Button& ioEditButton)
{
    ioGroupCombobox.AddListener(this);
    ioEditButton.AddListener(this);
    mVoices.push_back({std::int32_t(mVoices.size()), &ioEditButton, &ioGroupCombobox});
    if (std::int32_t(mVoices.size()) > mNbVoices)
        BREVONI_THROW("Too many children [" + std::to_string(mVoices.size()) + "] for component " + GetListenerName()
                      + "[Max=" + std::to_string(mNbVoices) + "]");
}

std::int32_t GroupVoiceManager::GetVoiceGroupIdx(std::int32_t inVoiceIndex)
{
    // An index below the voice count may still name no registered voice.
    if (inVoiceIndex < 0 || inVoiceIndex >= mNbVoices || inVoiceIndex >= std::int32_t(mVoices.size()))
    {
        BREVONI_LOG("parameters", CLog::kError, "GroupVoiceManager : Invalid Voice Idx : " << inVoiceIndex);
        return 0;
    }
    Combobox& combobox = *mVoices[std::size_t(inVoiceIndex)].mGroupCombobox;
    const std::int32_t value = combobox.GetParamIdxDisplayed();
    if (value >= 0 && value < mNbVoices)
        return value;
    BREVONI_LOG("parameters", CLog::kError,
                "GroupVoiceManager : Invalid Value for GroupID recorded for combobox " << combobox.getName() << " : "
                                                                                       << value);
    return 0;
}

std::set<std::int32_t> GroupVoiceManager::GetUsedGroups()
{
    std::set<std::int32_t> used;
    for (const Voice& voice : mVoices)
        used.insert(GetVoiceGroupIdx(voice.mIndex));
    return used;
}

void GroupVoiceManager::GroupChanged()
{
    BREVONI_LOG("gui", CLog::kNotice, "GroupVoiceManager : GroupChanged ");
    for (const Voice& voice : mVoices)
        voice.mEditButton->SetToggleState(voice.mGroupCombobox->GetParamIdxDisplayed() == mCurrentEditedGroup);
    mCurrentEditedGroupChanged(mCurrentEditedGroup);
}

void GroupVoiceManager::EditGroupOfFirstVoice()
{
    if (!mVoices.empty())
        mCurrentEditedGroup = GetVoiceGroupIdx(0);
    GroupChanged();
}

void GroupVoiceManager::InitAfterAllGUILoaded()
{
    EditGroupOfFirstVoice();
}

void GroupVoiceManager::ParamChanged(std::uint32_t inId)
{
    const std::int32_t group = GetParameter(inId).GetDiscreteIndex();
    if (group == mCurrentEditedGroup)
        return;
    mCurrentEditedGroup = group;
    GroupChanged();
}

void GroupVoiceManager::OnComponentDeleted(SmartComponent* inComponent)
{
    // Whichever listened component goes, the voices are no longer whole: forget them
    // all, and stop listening to the ones still alive.
    for (const Voice& voice : mVoices)
        for (SmartComponent* component :
             {static_cast<SmartComponent*>(voice.mEditButton), static_cast<SmartComponent*>(voice.mGroupCombobox)})
            if (component != inComponent)
                component->RemoveListener(this);
    mVoices.clear();
}

void GroupVoiceManager::onSmartComponentClicked(SmartComponent* inComponent, const juce::MouseEvent& /*inEvent*/)
{
    for (std::size_t index = 0; index < mVoices.size(); ++index)
    {
        const Voice voice = mVoices[index];
        if (static_cast<SmartComponent*>(voice.mEditButton) == inComponent)
        {
            mCurrentEditedGroup = GetVoiceGroupIdx(voice.mIndex);
            GroupChanged();
        }
        else if (static_cast<SmartComponent*>(voice.mGroupCombobox) == inComponent)
        {
            ShowAssignMenu(voice);
            return;
        }
    }
}

juce::PopupMenu GroupVoiceManager::CreateAssignMenu()
{
    juce::PopupMenu menu;
    menu.addSectionHeader("Assign To");
    const std::set<std::int32_t> used = GetUsedGroups();
    for (const std::int32_t group : used)
        menu.addItem(group + 1, juce::String(mGroupPrefix + std::to_string(group + 1)));
    if (std::int32_t(used.size()) != mNbVoices)
    {
        menu.addSeparator();
        menu.addItem(mNbVoices + 1, kNewGroupText);
    }
    return menu;
}

void GroupVoiceManager::ShowAssignMenu(const Voice& inVoice)
{
    // No modal loop inside the host's callbacks: the answer comes later, and only to
    // an action and a combo box that are still there.
    const std::weak_ptr<GroupVoiceManager*> alive = mAlive;
    const juce::Component::SafePointer<Combobox> combobox(inVoice.mGroupCombobox);
    const std::int32_t voiceIndex = inVoice.mIndex;
    CreateAssignMenu().showMenuAsync(
        juce::PopupMenu::Options().withTargetComponent(inVoice.mGroupCombobox),
        CallGuard::Wrap(GetListenerName(), "Menu choice", [alive, combobox, voiceIndex](int inChoice) {
            const std::shared_ptr<GroupVoiceManager*> action = alive.lock();
            if (action != nullptr && combobox != nullptr)
                (*action)->ApplyAssignChoice(voiceIndex, inChoice);
        }));
}

std::int32_t GroupVoiceManager::FirstFreeGroup()
{
    const std::set<std::int32_t> used = GetUsedGroups();
    for (std::int32_t group = 0; group < mNbVoices; ++group)
        if (used.count(group) == 0)
            return group;
    return -1;
}

void GroupVoiceManager::ApplyAssignChoice(std::int32_t inVoiceIndex, int inChoice)
{
    if (inVoiceIndex < 0 || inVoiceIndex >= std::int32_t(mVoices.size()))
        return;
    std::int32_t group = inChoice - 1;
    if (group == mNbVoices)
    {
        group = FirstFreeGroup();
        BREVONI_LOG("gui", CLog::kNotice, "Assign Voice " << inVoiceIndex << " to NEW group " << group);
        if (mPresetManager != nullptr && group >= 0)
            mPresetManager->CopyPresetPartToPart(mCurrentEditedGroup, group);
    }
    else
        BREVONI_LOG("gui", CLog::kNotice, "Assign Voice " << inVoiceIndex << " to group " << group);
    if (group < 0)
        return;
    Combobox& combobox = *mVoices[std::size_t(inVoiceIndex)].mGroupCombobox;
    const std::uint32_t id = combobox.GetCurrentParamId();
    const std::int32_t count = combobox.GetItemCount(id);
    // One gesture, so that the host records the move as one edit.
    DeclarativeUI::IParameterController& parameter = combobox.GetParameter(id);
    parameter.BeginGesture();
    combobox.SetNormalizedValue(id, count > 1 ? float(group) / float(count - 1) : 0.0f, true);
    parameter.EndGesture();
    mCurrentEditedGroup = group;
    GroupChanged();
}
} // namespace Brevoni::JuceBrevoniLib
