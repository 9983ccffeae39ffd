#pragma once

#include "Preset/IPresetManager.h"
#include "Preset/PresetDataId.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Brevoni::JuceBrevoniLib
{
class PresetBrowserController;
namespace DeclarativeUI
{
class SmartComponent;
}

// The cascading menu of presets from the preset database: the packs menu (every pack
// with its types) or the types menu (every type of all packs). It only records the
// choice as its current preset and part; its owner loads it. Item ids never shift:
// every preset the queries give consumes an id, shown or not. Message thread only.
class PresetPopupMenu : public IPresetManager::IListener
{
public:
    enum Mode : int32_t
    {
        kSingle = 0,
        kMulti = 1,
        kAll = 2
    };
    enum Kind : int32_t
    {
        kPacksMenu = 0,
        kTypesMenu = 1
    };
    // The part of a row of the FILTER section, a whole preset of the current results.
    static constexpr int32_t kResultRowPart = -1;
    static constexpr int32_t kAnyInstrument = 45;
    static constexpr int32_t kAnyMode = 2;

    struct MenuItemRecord
    {
        PresetDataId mId;
        int32_t mPart = 0;
    };
    // What the shown menu closed with, as JUCE gives it (0 when dismissed); the owner
    // hands it to TakeChoice, so that a menu that outlives its owner calls nothing.
    using ChoiceCallback = std::function<void(int)>;

    PresetPopupMenu(IPresetManager& inManager, int32_t inMode, bool inDisplayMultiChild);
    ~PresetPopupMenu() override;
    PresetPopupMenu(const PresetPopupMenu&) = delete;
    PresetPopupMenu& operator=(const PresetPopupMenu&) = delete;

    // ---- IPresetManager::IListener
    void OnPresetManagerBroadcast() override { ClearItems(); }
    void OnCurrentPresetChanged() override {}

    // Builds the menu of that kind (another kind gives an empty menu). Without
    // inShow the answer is -1 at once; with it the menu opens, attached to the target
    // component when there is one, else at the mouse, and inOnChoice gets what it
    // closes with; the answer is then 0.
    // Throws std::runtime_error when there is no browser controller.
    int ShowPopupMenu(int32_t inKind, bool inShow, ChoiceCallback inOnChoice = {});
    // What the open menu hands back: an id of the item list becomes the current
    // preset and part and is answered; 0 or an id outside the list answers 0.
    int TakeChoice(int inResult);
    void ClearItems() { mItems.clear(); }

    // The menu last built.
    const juce::PopupMenu& GetMenu() const { return mMenu; }
    const std::vector<MenuItemRecord>& GetItems() const { return mItems; }
    int32_t GetMode() const { return mMode; }
    const PresetDataId& GetCurrentPreset() const { return mCurrentPreset; }
    void SetCurrentPreset(const PresetDataId& inId) { mCurrentPreset = inId; }
    int32_t GetCurrentPart() const { return mCurrentPart; }
    void SetCurrentPart(int32_t inPart) { mCurrentPart = inPart; }
    int32_t GetFilterCount() const { return mFilterCount; }
    int32_t GetAllTypesCount() const { return mAllTypesCount; }
    void SetFilterSection(bool inOn) { mFilterSection = inOn; }
    void SetTargetComponent(DeclarativeUI::SmartComponent* inTarget) { mTarget = inTarget; }
    int32_t GetInstrumentFilter() const { return mInstrumentFilter; }
    int32_t GetModeFilter() const { return mModeFilter; }

private:
    PresetBrowserController& Controller() const;
    void ReadFilters();
    juce::PopupMenu BuildPacksMenu();
    juce::PopupMenu BuildTypesMenu(const std::string& inPack, int32_t inOrigin);
    juce::PopupMenu GetMenuPresets(const std::string& inPack, int32_t inOrigin, const std::string& inType);
    void AddPresetItems(juce::PopupMenu& ioMenu, const std::vector<PresetDataId>& inPresets);
    void AddMultiPartItems(juce::PopupMenu& ioMenu, const PresetDataId& inPreset);
    juce::PopupMenu AddResultItems();
    bool IsCurrent(const PresetDataId& inId) const;
    int NextId() const { return static_cast<int>(mItems.size()) + 1; }
    void Show(ChoiceCallback inOnChoice);

    IPresetManager& mManager;
    int32_t mMode;
    bool mDisplayMultiChild;
    int32_t mInstrumentFilter = 1;
    int32_t mModeFilter = kAnyMode;
    bool mFilterSection = true;
    PresetDataId mCurrentPreset;
    int32_t mCurrentPart = 0;
    std::vector<MenuItemRecord> mItems;
    int32_t mFilterCount = 0;
    int32_t mAllTypesCount = 0;
    DeclarativeUI::SmartComponent* mTarget = nullptr;
    juce::PopupMenu mMenu;
};
} // namespace Brevoni::JuceBrevoniLib
