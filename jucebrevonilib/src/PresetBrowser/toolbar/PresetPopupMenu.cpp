#include "PresetBrowser/toolbar/PresetPopupMenu.h"

#include "DeclarativeUI/smart/SmartComponent.h"
#include "Preset/ProductIdentity.h"
#include "PresetBrowser/browser/PresetBrowserController.h"
#include "basictools/CLog.h"
#include "basictools/CTiming.h"

#include <algorithm>
#include <stdexcept>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
constexpr const char* kNoController = "The preset Browser Controller hasn't been created yet";
constexpr int32_t kFactoryOrigin = 0;
constexpr int32_t kUserOrigin = 1;
constexpr int32_t kBothOrigins = 2;
constexpr int32_t kMultiMode = 1;
// The instrument whose multis are browsed on their own.
constexpr int32_t kMultiOnlyInstrument = 26;
constexpr int kMaximumColumns = 5;

juce::String Text(const std::string& inText)
{
    return juce::String::fromUTF8(inText.c_str());
}

bool HasEnabledItem(const juce::PopupMenu& inMenu)
{
    for (juce::PopupMenu::MenuItemIterator items(inMenu); items.next();)
    {
        const juce::PopupMenu::Item& item = items.getItem();
        if (item.subMenu != nullptr ? HasEnabledItem(*item.subMenu) : (item.isEnabled && item.itemID != 0))
            return true;
    }
    return false;
}

bool EndsWithSeparator(const juce::PopupMenu& inMenu)
{
    bool last = false;
    for (juce::PopupMenu::MenuItemIterator items(inMenu); items.next();)
        last = items.getItem().isSeparator;
    return last;
}

void AddSeparator(juce::PopupMenu& ioMenu)
{
    if (ioMenu.getNumItems() > 0 && !EndsWithSeparator(ioMenu))
        ioMenu.addSeparator();
}

void AddSubMenuWhenUsable(juce::PopupMenu& ioMenu, const std::string& inName, juce::PopupMenu inSubMenu,
                          bool inTicked)
{
    if (HasEnabledItem(inSubMenu))
        ioMenu.addSubMenu(Text(inName), std::move(inSubMenu), true, nullptr, inTicked);
}
} // namespace

PresetPopupMenu::PresetPopupMenu(IPresetManager& inManager, int32_t inMode, bool inDisplayMultiChild)
    : mManager(inManager), mMode(inMode), mDisplayMultiChild(inDisplayMultiChild)
{
    mManager.AddListener(this);
}

PresetPopupMenu::~PresetPopupMenu()
{
    mManager.RemoveListener(this);
}

PresetBrowserController& PresetPopupMenu::Controller() const
{
    auto* controller = mManager.HasPresetBrowserController()
                           ? dynamic_cast<PresetBrowserController*>(&mManager.GetPresetBrowserController())
                           : nullptr;
    if (controller == nullptr)
        throw std::runtime_error(kNoController);
    return *controller;
}

int PresetPopupMenu::ShowPopupMenu(int32_t inKind, bool inShow, ChoiceCallback inOnChoice)
{
    mItems.clear();
    ReadFilters();
    if (inKind == kPacksMenu)
        mMenu = BuildPacksMenu();
    else if (inKind == kTypesMenu)
        mMenu = BuildTypesMenu("", kBothOrigins);
    else
        mMenu = juce::PopupMenu();
    if (!inShow)
        return -1;
    Show(std::move(inOnChoice));
    return 0;
}

void PresetPopupMenu::ReadFilters()
{
    const int32_t instrument = mManager.GetCurrentEditedPresetId().mInstrumentId;
    mInstrumentFilter = instrument == 0 ? kAnyInstrument : instrument;
    mModeFilter = mInstrumentFilter == kMultiOnlyInstrument ? kMultiMode : kAnyMode;
}

void PresetPopupMenu::Show(ChoiceCallback inOnChoice)
{
    juce::PopupMenu::Options options = juce::PopupMenu::Options().withMaximumNumColumns(kMaximumColumns);
    if (mTarget != nullptr)
        options = options.withTargetComponent(mTarget).withMinimumWidth(mTarget->getWidth());
    else
        options = options.withMousePosition();
    mMenu.showMenuAsync(options, [onChoice = std::move(inOnChoice)](int inResult) {
        if (onChoice)
            onChoice(inResult);
    });
}

int PresetPopupMenu::TakeChoice(int inResult)
{
    if (inResult <= 0)
        return 0;
    if (static_cast<size_t>(inResult) > mItems.size())
    {
        BREVONI_LOG("gui", CLog::kError, "could not find the preset from index " << inResult);
        return 0;
    }
    const MenuItemRecord& item = mItems[static_cast<size_t>(inResult - 1)];
    mCurrentPreset = item.mId;
    mCurrentPart = item.mPart;
    BREVONI_LOG("gui", CLog::kNotice,
                "presetselected on popupmenu : Name [ " << mCurrentPreset.mName << " ] - Pack [ "
                                                        << mCurrentPreset.mPack << " ] - Idx [ " << mCurrentPart
                                                        << " ]");
    return inResult;
}

juce::PopupMenu PresetPopupMenu::BuildPacksMenu()
{
    const CTiming timing("Popup Menu : Pack");
    PresetBrowserController& controller = Controller();
    const std::vector<std::string> factoryPacks =
        controller.GetPackNamesOfPresets(kFactoryOrigin, mModeFilter, mInstrumentFilter);
    const std::vector<std::string> userPacks =
        controller.GetPackNamesOfPresets(kUserOrigin, mModeFilter, mInstrumentFilter);
    juce::PopupMenu menu;
    AddSubMenuWhenUsable(menu, "ALL PACKS", BuildTypesMenu("", kBothOrigins), false);
    AddSeparator(menu);
    for (const std::string& pack : factoryPacks)
        AddSubMenuWhenUsable(menu, pack, BuildTypesMenu(pack, kFactoryOrigin),
                             mCurrentPreset.mPack == pack && mCurrentPreset.mIsFactory);
    AddSeparator(menu);
    for (const std::string& pack : userPacks)
        AddSubMenuWhenUsable(menu, pack, BuildTypesMenu(pack, kUserOrigin),
                             mCurrentPreset.mPack == pack && !mCurrentPreset.mIsFactory);
    return menu;
}

juce::PopupMenu PresetPopupMenu::BuildTypesMenu(const std::string& inPack, int32_t inOrigin)
{
    const CTiming timing("Popup Menu : Types");
    const std::vector<std::string> types = Controller().GetTypeNames(mModeFilter, inPack, inOrigin, mInstrumentFilter);
    juce::PopupMenu menu;
    if (mFilterSection)
        AddSubMenuWhenUsable(menu, "FILTER", AddResultItems(), false);
    mFilterCount = static_cast<int32_t>(mItems.size());
    AddSubMenuWhenUsable(menu, "ALL TYPES", GetMenuPresets(inPack, inOrigin, ""), false);
    mAllTypesCount = static_cast<int32_t>(mItems.size()) - mFilterCount;
    AddSeparator(menu);
    for (const std::string& type : types)
        AddSubMenuWhenUsable(menu, type, GetMenuPresets(inPack, inOrigin, type), mCurrentPreset.mType == type);
    return menu;
}

juce::PopupMenu PresetPopupMenu::GetMenuPresets(const std::string& inPack, int32_t inOrigin, const std::string& inType)
{
    PresetBrowserController& controller = Controller();
    const bool narrowed = !inPack.empty() || inOrigin != kBothOrigins || !inType.empty();
    const std::vector<PresetDataId> presets =
        narrowed ? controller.GetPresetList(mModeFilter, inPack, inOrigin, inType, mInstrumentFilter)
                 : controller.GetPresetsOfModeAndInstrument(mModeFilter, mInstrumentFilter);
    juce::PopupMenu menu;
    AddPresetItems(menu, presets);
    return menu;
}

void PresetPopupMenu::AddPresetItems(juce::PopupMenu& ioMenu, const std::vector<PresetDataId>& inPresets)
{
    const size_t parts = GetInstrumentPartCount(mInstrumentFilter);
    if (mItems.empty())
        mItems.reserve(inPresets.size() * std::max<size_t>(parts, 1));
    for (const PresetDataId& preset : inPresets)
    {
        const bool multi = preset.mMode == kMultiMode;
        if (preset.mName.empty())
            mItems.push_back({preset, 0});
        else if (mMode != kSingle || !multi)
        {
            ioMenu.addItem(NextId(), Text(preset.mName), true, IsCurrent(preset));
            mItems.push_back({preset, 0});
        }
        else if (mDisplayMultiChild)
            AddMultiPartItems(ioMenu, preset);
    }
}

void PresetPopupMenu::AddMultiPartItems(juce::PopupMenu& ioMenu, const PresetDataId& inPreset)
{
    const size_t partCount = GetInstrumentPartCount(inPreset.mInstrumentId);
    const bool currentName = inPreset.mName == mCurrentPreset.mName;
    juce::PopupMenu parts;
    for (size_t part = 0; part < partCount; ++part)
    {
        const int32_t index = static_cast<int32_t>(part);
        parts.addItem(NextId(), Text(GetPartNames(index, inPreset.mInstrumentId).second), true,
                      currentName && index == mCurrentPart);
        mItems.push_back({inPreset, index});
    }
    ioMenu.addSubMenu(Text(inPreset.mName), std::move(parts), partCount > 0, nullptr, currentName);
}

juce::PopupMenu PresetPopupMenu::AddResultItems()
{
    const std::vector<PresetResultRow>& rows = Controller().GetModel().GetResultRows();
    if (mItems.empty())
        mItems.reserve(rows.size());
    juce::PopupMenu menu;
    for (const PresetResultRow& row : rows)
    {
        if (!row.mId.mName.empty())
            menu.addItem(NextId(), Text(row.mId.mName), true, IsCurrent(row.mId));
        mItems.push_back({row.mId, kResultRowPart});
    }
    return menu;
}

bool PresetPopupMenu::IsCurrent(const PresetDataId& inId) const
{
    return inId.mType == mCurrentPreset.mType && inId.mName == mCurrentPreset.mName
           && inId.mPack == mCurrentPreset.mPack;
}
} // namespace Brevoni::JuceBrevoniLib
