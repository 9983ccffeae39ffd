#pragma once

#include "PresetBrowser/toolbar/BrowserToolbarPreset.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Brevoni::JuceBrevoniLib
{
// The preset toolbar whose type button opens a small filter menu instead of the types
// menu of presets: no filter ("ALL"), one bank or one type. Element
// "simple_browser_toolbar_preset"; message thread only.
class SimpleBrowserToolbarPreset : public BrowserToolbarPreset
{
public:
    enum FilterMode : int32_t
    {
        kNoFilter = 0,
        kOneBank = 1,
        kOneType = 2
    };
    static constexpr int kAllId = 1;
    static constexpr int kFirstBankId = 2;

    using BrowserToolbarPreset::BrowserToolbarPreset;

    // Adds the creator of "simple_browser_toolbar_preset".
    static void RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry);

    void ShowTypeMenu() override;
    // The filter menu as it opens now; its bank and type ids follow BuildFilterMenu.
    juce::PopupMenu BuildFilterMenu();
    // What the filter menu closed with; 0 changes nothing.
    void OnFilterMenuChoice(int inId);
    int32_t GetFilterMode() const { return mFilterMode; }

private:
    int32_t mFilterMode = kNoFilter;
    std::vector<std::string> mBanks;
    std::vector<std::string> mTypes;
};
} // namespace Brevoni::JuceBrevoniLib
