#include "PresetBrowser/views/PresetMultiLoaderComponent.h"

#include "DeclarativeUI/builder/ComponentRegistry.h"
#include "DeclarativeUI/signals/SignalConnector.h"
#include "DeclarativeUI/builder/UIBuilder.h"
#include "PresetBrowser/views/PresetLoaderComponent.h"
#include "PresetBrowser/toolbar/PresetPopupMenu.h"
#include "PresetBrowser/toolbar/PresetSavePopup.h"
#include "dialogs/MessagePopup.h"
#include "widgets/buttons/Button.h"

#include "basictools/CException.h"
#include "basictools/CLog.h"

#include <algorithm>
#include <stdexcept>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
constexpr const char* kNoController = "The preset Browser Controller hasn't been created yet";
constexpr const char* kLoaderName = "PresetMultiLoader_Preset_Single";
constexpr const char* kLoaderSignal = "ComponentChanged";
constexpr const char* kCopySlot = "presetchanged";
constexpr const char* kFactoryPack = "Factory";

DeclarativeUI::SmartComponent* CreatePresetMultiLoader(DeclarativeUI::ComponentCreation& ioCreation)
{
    DeclarativeUI::UIBuilder& builder = ioCreation.mBuilder;
    IPresetManager* manager = builder.GetPresetManager();
    if (manager == nullptr)
        throw std::runtime_error(kNoController);
    const PresetMultiLoaderAttributes attributes =
        PresetMultiLoaderAttributes::Read(ioCreation.mElement, ioCreation.mTitle, builder.GetContext());
    return new PresetMultiLoaderComponent(ioCreation.mTitle, *manager, attributes, builder.GetContext().mSlotIndex);
}

template <typename Type>
Type* FindDescendant(const DeclarativeUI::SmartComponent& inRoot, const std::string& inName)
{
    return dynamic_cast<Type*>(inRoot.GetChild(inName, true));
}
} // namespace

PresetMultiLoaderComponent::PresetMultiLoaderComponent(const std::string& inName, IPresetManager& inManager,
                                                       const PresetMultiLoaderAttributes& inAttributes,
                                                       std::int32_t inViewSlot)
    : SmartComponent(inName)
    , ISmartComponentListener(inName + "_Listener")
    , PresetMultiLoaderAttributes(inAttributes)
    , mManager(inManager)
    , mViewSlot(inViewSlot)
{
    mManager.AddListener(this);
    RegisterSignalsAndSlots();
}

PresetMultiLoaderComponent::~PresetMultiLoaderComponent()
{
    ListenToChildren(false);
    mManager.RemoveListener(this);
}

void PresetMultiLoaderComponent::RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry)
{
    ioRegistry.Register("presetmultiloader", CreatePresetMultiLoader);
}

void PresetMultiLoaderComponent::Guarded(const char* inCommand, const std::function<void()>& inCommandBody)
{
    try
    {
        inCommandBody();
    }
    catch (const std::exception& inError)
    {
        BREVONI_LOG("gui", CLog::kError,
                    "PresetMultiLoaderComponent " << getName() << ", " << inCommand << ": " << inError.what());
    }
}

void PresetMultiLoaderComponent::RegisterSignalsAndSlots()
{
    RegisterSignal("Children_State_Changed", &mChildrenStateChanged);
    RegisterSignal("CurrentGroupChanged_PresetName", &mCurrentGroupPresetName);
    RegisterSignal("CurrentGroupChanged_Id", &mCurrentGroupId);
    RegisterSignal("SingleWasReset", &mSingleWasReset);
    RegisterSlot<void(const std::string&)>(kCopySlot, [this](const std::string& inLoader) {
        Guarded(kCopySlot, [&] { CopyPresetToGroup(inLoader); });
    });
    RegisterSlot<void(int)>("presetmodified", [this](int inPart) {
        Guarded("presetmodified", [&] {
            mManager.SetCurrentPresetModified(true);
            mManager.SetPresetToDisplay(CurrentId(), inPart, -1);
            RefreshPartName(inPart);
        });
    });
    RegisterSlot<void(const std::string&)>("EditPreviousGroup", [this](const std::string&) {
        Guarded("EditPreviousGroup", [&] { StepGroup(false); });
    });
    RegisterSlot<void(const std::string&)>("EditNextGroup", [this](const std::string&) {
        Guarded("EditNextGroup", [&] { StepGroup(true); });
    });
    RegisterSlot<void(const std::string&, int)>("SetSingleName", [this](const std::string& inName, int inPart) {
        Guarded("SetSingleName", [&] { SetSingleName(inName, inPart); });
    });
}

// ---------------------------------------------------------------- building

void PresetMultiLoaderComponent::UpdateAfterChildrenLoading()
{
    if (mChildren.empty())
        BuildChildren();
}

void PresetMultiLoaderComponent::BuildChildren()
{
    std::vector<ChildGroup> children;
    for (std::int32_t part = 1; part <= mPartCount; ++part)
        children.push_back(FindChildren(part));
    mChildren = std::move(children);
    ListenToChildren(true);
}

PresetMultiLoaderComponent::ChildGroup PresetMultiLoaderComponent::FindChildren(std::int32_t inPart)
{
    const std::string number = std::to_string(inPart);
    ChildGroup child;
    child.mIndex = inPart - 1;
    child.mSingle = FindDescendant<Button>(*this, "PresetMultiLoader_Button_Single" + number);
    child.mPrevious = FindDescendant<Button>(*this, "PresetMultiLoader_Button_previous" + number);
    child.mNext = FindDescendant<Button>(*this, "PresetMultiLoader_Button_next" + number);
    child.mSave = FindDescendant<Button>(*this, "PresetMultiLoader_Button_save" + number);
    child.mReset = FindDescendant<Button>(*this, "PresetMultiLoader_Button_reset" + number);
    child.mGroupComponent = GetChild("PresetMultiLoader_SC_Group" + number, true);
    child.mLoader = FindDescendant<PresetLoaderComponent>(*this, kLoaderName + number);
    if (child.mLoader == nullptr)
        BREVONI_THROW(std::string("The PresetLoaderComponent has not been defined - ") + kLoaderName + number);
    child.mLoader->GetMenu().SetFilterSection(false);
    if (!DeclarativeUI::SignalConnector(child.mLoader, this).Connect(kLoaderSignal, kCopySlot))
        BREVONI_THROW(std::string("Cannot connect signal ") + kLoaderSignal + " from PresetLoaderComponent to slot "
                      + kCopySlot + " from PresetMultiLoaderComponent");
    return child;
}

void PresetMultiLoaderComponent::ListenToChildren(bool inListen)
{
    for (const ChildGroup& child : mChildren)
        for (DeclarativeUI::SmartComponent* component : std::initializer_list<DeclarativeUI::SmartComponent*>{
                 child.mSingle, child.mPrevious, child.mNext, child.mSave, child.mReset, child.mGroupComponent})
        {
            if (component == nullptr)
                continue;
            if (inListen)
                component->AddListener(this);
            else
                component->RemoveListener(this);
        }
}

void PresetMultiLoaderComponent::InitAfterAllGUILoaded(DeclarativeUI::SmartComponent* inRoot)
{
    mSavePopup = inRoot == nullptr ? nullptr : FindDescendant<PresetSavePopup>(*inRoot, "PresetSavePopup");
    if (mSavePopup == nullptr)
        throw std::runtime_error("Mandatory component preset save popup not found in PresetMultiLoaderComponent");
    const bool resets =
        std::any_of(mChildren.begin(), mChildren.end(), [](const ChildGroup& inChild) { return inChild.mReset; });
    mMessagePopup = inRoot == nullptr ? nullptr : FindDescendant<MessagePopup>(*inRoot, "MessagePopup");
    if (resets && mMessagePopup == nullptr)
        throw std::runtime_error(std::string("PresetMultiLoaderComponent: Mandatory component ") + "MessagePopup"
                                 + " not found. (Required if you have Reset buttons)");
    OnCurrentPresetChanged();
}

// ---------------------------------------------------------------- the preset manager

void PresetMultiLoaderComponent::OnPresetManagerBroadcast()
{
    BREVONI_LOG("gui", CLog::kNotice, "PresetMultiLoaderComponent : the preset manager has changed ");
    OnCurrentPresetChanged();
}

void PresetMultiLoaderComponent::OnPresetToDisplayChanged(const PresetDataId&, int inSlot, int inPart)
{
    if (inPart != -1 && inSlot == mViewSlot)
        RefreshPartName(inPart);
}

PresetDataId PresetMultiLoaderComponent::CurrentId() const
{
    const PresetData& current = mManager.GetCurrentPreset();
    if (mViewSlot <= 0)
        return current.mId;
    const size_t part = static_cast<size_t>(mViewSlot - 1);
    return part < current.mParts.size() ? current.mParts[part] : PresetDataId();
}

std::vector<PresetDataId> PresetMultiLoaderComponent::CurrentParts() const
{
    const PresetData& current = mManager.GetCurrentPreset();
    if (mViewSlot <= 0)
        return current.mParts;
    const size_t part = static_cast<size_t>(mViewSlot - 1);
    return part < current.mPartGroups.size() ? current.mPartGroups[part] : std::vector<PresetDataId>();
}

bool PresetMultiLoaderComponent::IsValidPart(std::int32_t inPart) const
{
    return inPart >= 0 && static_cast<size_t>(inPart) < mChildren.size();
}

bool PresetMultiLoaderComponent::IsSingle() const
{
    return CurrentId().mMode == 0;
}

void PresetMultiLoaderComponent::OnCurrentPresetChanged()
{
    const PresetDataId current = CurrentId();
    BREVONI_LOG("gui", CLog::kNotice, "PresetMultiLoaderComponent : the current preset has changed " << current.ToString());
    const std::vector<PresetDataId> parts = CurrentParts();
    for (ChildGroup& child : mChildren)
    {
        const size_t index = static_cast<size_t>(child.mIndex);
        ShowPart(child, index < parts.size() ? parts[index] : current);
    }
    ShowChildrenState(!parts.empty());
    RecomputeGroups();
    SendSingleState();
}

// The part's record and its loader take the preset, without telling anybody.
void PresetMultiLoaderComponent::ShowPart(ChildGroup& ioChild, const PresetDataId& inPreset)
{
    ioChild.mPreset = inPreset;
    ioChild.mLoader->SetPreset(inPreset, false);
}

void PresetMultiLoaderComponent::ShowChildrenState(bool inHasParts)
{
    const int visible = inHasParts ? 1 : 0;
    for (ChildGroup& child : mChildren)
    {
        child.mLoader->setEnabled(inHasParts);
        for (DeclarativeUI::SmartComponent* component : std::initializer_list<DeclarativeUI::SmartComponent*>{
                 child.mNext, child.mPrevious, child.mReset, child.mGroupComponent, child.mSave})
            if (component != nullptr)
                component->SetVisibleFromValue(visible);
    }
}

// ---------------------------------------------------------------- clicks

void PresetMultiLoaderComponent::onSmartComponentClicked(DeclarativeUI::SmartComponent* inComponent,
                                                         const juce::MouseEvent&)
{
    for (ChildGroup& child : mChildren)
    {
        for (DeclarativeUI::SmartComponent* component : std::initializer_list<DeclarativeUI::SmartComponent*>{
                 child.mGroupComponent, child.mPrevious, child.mNext, child.mSave, child.mReset, child.mSingle})
        {
            if (component != nullptr && component == inComponent)
            {
                Guarded("click", [&] { ClickOnChild(child, inComponent); });
                return;
            }
        }
    }
}

void PresetMultiLoaderComponent::ClickOnChild(ChildGroup& ioChild, DeclarativeUI::SmartComponent* inComponent)
{
    if (inComponent == ioChild.mGroupComponent)
        ShowGroupMenu(ioChild);
    else if (inComponent == ioChild.mPrevious || inComponent == ioChild.mNext)
        StepPreset(ioChild.mIndex, inComponent == ioChild.mNext);
    else if (inComponent == ioChild.mSave)
        OpenSavePopup(ioChild);
    else if (inComponent == ioChild.mReset)
        AskToReset(ioChild);
}

void PresetMultiLoaderComponent::ShowGroupMenu(const ChildGroup& inChild)
{
    const std::int32_t child = inChild.mIndex;
    const juce::Component::SafePointer<PresetMultiLoaderComponent> self(this);
    BuildGroupMenu().showMenuAsync(juce::PopupMenu::Options().withTargetComponent(inChild.mGroupComponent),
                                   [self, child](int inResult) {
                                       if (self != nullptr)
                                           self->OnGroupMenuChoice(child, inResult);
                                   });
}

void PresetMultiLoaderComponent::OnGroupMenuChoice(std::int32_t inChild, int inResult)
{
    if (inResult <= 0)
        return;
    Guarded("group menu", [&] { AssignToGroup(inChild, inResult - 1); });
}

void PresetMultiLoaderComponent::StepPreset(std::int32_t inChild, bool inNext)
{
    if (!IsValidPart(inChild))
        return;
    PresetLoaderComponent& loader = *mChildren[static_cast<size_t>(inChild)].mLoader;
    PresetPopupMenu& menu = loader.GetMenu();
    if (menu.GetItems().empty())
        menu.ShowPopupMenu(PresetPopupMenu::kPacksMenu, false);
    const std::vector<PresetPopupMenu::MenuItemRecord>& items = menu.GetItems();
    const PresetDataId target = menu.GetCurrentPreset();
    // A multi offered part by part is left from its first part or its last one.
    const bool byParts = menu.GetMode() == PresetPopupMenu::kSingle && target.mMode == PresetPopupMenu::kMulti;
    const std::int32_t edgePart =
        inNext ? static_cast<std::int32_t>(GetInstrumentPartCount(target.mInstrumentId)) - 1 : 0;
    size_t found = items.size();
    for (size_t item = 0; item < items.size() && found == items.size(); ++item)
        if (items[item].mId == target && (!byParts || items[item].mPart == edgePart))
            found = item;
    if (found == items.size() || (!inNext && found == 0) || (inNext && found + 1 == items.size()))
        return;
    const PresetDataId step = items[inNext ? found + 1 : found - 1].mId;
    menu.SetCurrentPart(0);
    loader.SetPreset(step, false);
    CopyPresetToGroup(loader.getName().toStdString());
}

void PresetMultiLoaderComponent::OpenSavePopup(const ChildGroup& inChild)
{
    if (mSavePopup == nullptr)
        return;
    mSaveIndex = inChild.mIndex;
    mSavePopup->SetupFromPreset(inChild.mLoader->GetMenu().GetCurrentPreset(), this, inChild.mIndex + 1);
    mSavePopup->SwitchToVisible("");
}

void PresetMultiLoaderComponent::AskToReset(const ChildGroup& inChild)
{
    if (mMessagePopup == nullptr)
        throw std::runtime_error("PresetMultiLoaderComponent: MessagePopup not found. (Required if you have Reset buttons)");
    const std::int32_t child = inChild.mIndex;
    const juce::Component::SafePointer<PresetMultiLoaderComponent> self(this);
    mMessagePopup->Reset();
    mMessagePopup->SetTitle("Reset");
    mMessagePopup->SetMessage("Are you sure you want to reset this " + mSingleType + " ?");
    mMessagePopup->SetButton(
        0, "Reset",
        [self, child] {
            if (self != nullptr)
                self->Guarded("reset", [&] { self->ResetChild(child); });
        },
        true);
    mMessagePopup->SetButton(1, "Cancel", [] {}, true);
    mMessagePopup->SwitchToVisible("");
}

// ---------------------------------------------------------------- reset and save

void PresetMultiLoaderComponent::ResetChild(std::int32_t inChild)
{
    if (!IsValidPart(inChild))
        return;
    ChildGroup& child = mChildren[static_cast<size_t>(inChild)];
    child.mLoader->SetPreset(PresetDataId(), false);
    if (!mResetPresetName.empty())
    {
        PresetDataId reset;
        reset.mName = mResetPresetName;
        reset.mPack = kFactoryPack;
        // The factory pack's presets are found by their factory flag.
        reset.mIsFactory = true;
        reset.mType.clear();
        reset.mInstrumentId = child.mPreset.mInstrumentId;
        mManager.LoadPartFromPreset(reset, 0, inChild);
        const std::vector<PresetDataId>& parts = mManager.GetCurrentEditedPartIds();
        if (static_cast<size_t>(inChild) < parts.size())
            ShowPart(child, parts[static_cast<size_t>(inChild)]);
    }
    else
        mManager.ResetPart(inChild);
    mSingleWasReset(inChild);
    WriteChildrenToPreset();
    SendSingleState();
}

void PresetMultiLoaderComponent::PopupSaveOk(const PresetDataId& inId)
{
    Guarded("save", [&] {
        PresetData data = BuildPartPresetToSave(mSaveIndex, inId);
        if (data.mId.mName.empty() || data.mId.mPack.empty())
            return;
        mManager.SetVersionStrings(data);
        data.mId.mIsFactory = mManager.IsSoundDesignMode();
        // A part whose file could not be written keeps its sound and its name.
        if (!mManager.SavePresetFileAndUpdatePresetList(data, 0, true))
            return;
        PresetLoaderComponent& loader = *mChildren[static_cast<size_t>(mSaveIndex)].mLoader;
        loader.GetMenu().SetCurrentPart(0);
        loader.SetPreset(data.mId, false);
        CopyPresetToGroup(loader.getName().toStdString());
    });
    Guarded("refresh after save", [&] { OnCurrentPresetChanged(); });
}

PresetData PresetMultiLoaderComponent::BuildPartPresetToSave(std::int32_t inPart, const PresetDataId& inEntered)
{
    const PresetDataId partId =
        IsValidPart(inPart) ? mChildren[static_cast<size_t>(inPart)].mLoader->GetMenu().GetCurrentPreset()
                            : PresetDataId();
    mManager.CheckParamWrapper();
    const int slot = mManager.GetEditedSlot();
    PresetData data = mManager.GetParamWrapper()->GetPartPresetData(inPart, static_cast<unsigned>(slot));
    if (slot != 0)
    {
        data.mId.mInstrumentId = 1;
        data.mParts.resize(2);
        data.mPartGroups.resize(2);
        data.ConvertPatchdeckSlotToPluginSingle(static_cast<unsigned>(slot));
    }
    data.mId = partId;
    if (inPart > 0)
        data.ConvertPresetChildXToChildY(static_cast<unsigned>(inPart), 0);
    data.mId.mMode = 0;
    data.mParts.clear();
    data.mPartGroups.clear();
    data.mId = inEntered;
    if (!IsValidPart(inPart))
        data.mId.mName.clear();
    return data;
}
} // namespace Brevoni::JuceBrevoniLib
