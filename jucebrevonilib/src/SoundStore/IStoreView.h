#pragma once

#include "SoundStore/StoreResultListRow.h"

#include <string>
#include <vector>

namespace juce
{
class Viewport;
}

namespace Brevoni::JuceBrevoniLib
{
class IPackGridView;

// The store's root view as the store controller drives it: its signals, its pages,
// its preset list and the named parts it found. A part that is missing makes the
// operations that need it do nothing.
class IStoreView
{
public:
    enum StorePage
    {
        kHomePage = 0,
        kBrowsePage = 1,
        kLibraryPage = 2,
        kOtherPage = 3
    };

    virtual ~IStoreView() = default;

    virtual void EmitStoreSignal(const std::string& inName) = 0;
    virtual void EmitStoreSignal(const std::string& inName, int inValue) = 0;
    virtual StorePage GetCurrentPage() const = 0;
    virtual void OpenPackPage() = 0;
    virtual void SetCollectionView(bool inShow, bool inSearching) = 0;
    virtual void SelectFirstPreset() = 0;
    // Switches the toolbar's store button on, which opens the store; false when
    // there is no such button.
    virtual bool OpenFromToolbarButton() = 0;
    virtual void ClearSearchBar() = 0;
    // The grid of that name below the store; null when there is none.
    virtual IPackGridView* FindPackGrid(const std::string& inName) = 0;

    // ---- the preset list of the pack page
    virtual bool HasPresetList() const = 0;
    virtual void SetPresetRows(const std::vector<StoreResultListRow>& inRows) = 0;
    virtual const std::vector<StoreResultListRow>& GetPresetRows() const = 0;
    // -1 when none.
    virtual int GetActiveRow() const = 0;
    virtual int GetFirstSelectedRow() const = 0;
    virtual void SetActiveRow(int inRow) = 0;
    // Selects exactly that row and scrolls to it.
    virtual void SelectPresetRow(int inRow) = 0;
    // Shows the comment of that row's preset, as hovering it does.
    virtual void ShowRowComment(int inRow) = 0;
    // The viewport that scrolls the preset list; null when there is none.
    virtual juce::Viewport* GetPresetListViewport() const = 0;
};
} // namespace Brevoni::JuceBrevoniLib
