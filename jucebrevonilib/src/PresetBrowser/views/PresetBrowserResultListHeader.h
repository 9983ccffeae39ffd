#pragma once

#include "widgets/lists/ResultListHeader.h"

#include <cstdint>
#include <string>

namespace Brevoni::JuceBrevoniLib
{
namespace DeclarativeUI
{
class ComponentRegistry;
}

// The preset list's header: the name column (featured or by name) and the column of
// preset properties (type, designer or bank), the count of results and selected
// rows, and the favourites-only button "<name> Fav Button", which only listeners of
// the extended interface hear of. Element "presetbrowserresultlistheader".
class PresetBrowserResultListHeader : public ResultListHeader
{
public:
    class IListener : public ResultListHeader::IListener
    {
    public:
        virtual void OnFavouritesFilterToggled(bool inOn) = 0;
    };

    PresetBrowserResultListHeader(const std::string& inName, const ResultListAttributes& inAttributes);
    ~PresetBrowserResultListHeader() override;

    static void RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry);

    void OnFavouritesButtonClicked(bool inToggleState);
    // "12 presets ( 3 selected )": the selection is counted from 2 selected rows up.
    void SetPresetCountText(int32_t inSelectedCount, int32_t inResultCount);
    Button* GetFavouritesButton() const { return mFavouritesButton; }

    // Throws CException when the Fav button is missing.
    void UpdateAfterChildrenLoading() override;
    // Throws std::runtime_error when the interface has no "MessagePopup".
    void InitAfterAllGUILoaded(DeclarativeUI::SmartComponent* inRoot) override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent) override;

private:
    Button* mFavouritesButton = nullptr;
    DeclarativeUI::SmartComponent* mMessagePopup = nullptr;
};
} // namespace Brevoni::JuceBrevoniLib
