#pragma once

#include "DeclarativeUI/smart/ISmartComponentListener.h"
#include "DeclarativeUI/smart/SmartComponent.h"

#include <boost/signals2/signal.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Brevoni::JuceBrevoniLib
{
namespace DeclarativeUI
{
class ComponentRegistry;
}

// A vertical list of smart components stacked without gaps. It keeps a last active
// item and the history of activated items (one or several selected), highlights them,
// answers clicks on its items and on their "_Clean" buttons, and moves the selection
// with the arrow and page keys. Concert, playlist and partial lists build on its
// virtual operations. Message thread only.
class SCList : public DeclarativeUI::SmartComponent, public DeclarativeUI::ISmartComponentListener
{
public:
    SCList(const std::string& inName, bool inWantsKeyboardFocus);
    ~SCList() override;

    // Adds the creator of "sclist".
    static void RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry);

    virtual void SetLastActive(std::int32_t inIndex, bool inNotify);
    virtual void ResetSelection();

    // Appends an item the list owns at the bottom.
    void AddItem(DeclarativeUI::SmartComponent* inItem);
    void Clear();
    // Restacks the visible stacked items from inPosition downwards and takes their height.
    void ReorganizeToFit(std::int32_t inPosition);
    DeclarativeUI::SmartComponent* GetLastActiveItem() const;
    void SetItemActiveColour(std::int32_t inIndex);
    void ResetItemColour(std::int32_t inIndex);
    // The Ctrl-click step of the selection.
    void ToggleActive(std::int32_t inIndex);
    DeclarativeUI::SmartComponent* GetCleanChild(const DeclarativeUI::SmartComponent* inItem) const;

    void SetFitOnChildResize(bool inFit) { mFitOnChildResize = inFit; }
    void SetAllowEmptySelection(bool inAllow) { mAllowEmptySelection = inAllow; }
    void SetAllowMultipleSelection(bool inAllow) { mAllowMultipleSelection = inAllow; }
    // False keeps the last active index on the first item selected while Ctrl-clicking.
    void SetNewestIsLastActive(bool inNewest) { mNewestIsLastActive = inNewest; }
    // A transparent black colour switches highlighting off.
    void SetActiveColour(juce::Colour inColour);

    std::int32_t GetLastActiveIndex() const { return mLastActive; }
    const std::vector<std::int32_t>& GetHistory() const { return mHistory; }
    std::size_t GetItemCount() const { return mItems.size(); }
    DeclarativeUI::SmartComponent* GetItem(std::size_t inIndex) const { return mItems.at(inIndex).mItem; }
    std::size_t GetVisibleCount() const { return mVisibleCount; }

    // juce::Component
    bool keyStateChanged(bool inIsKeyDown) override;
    // SmartComponent
    void UpdateAfterChildrenLoading() override;
    void UpdateChildrenBounds() override;
    // ISmartComponentListener
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent) override;
    void OnComponentResized(DeclarativeUI::SmartComponent* inComponent) override;
    bool OnComponentVisibilityChanging(DeclarativeUI::SmartComponent* inComponent, bool inVisible) override;
    void OnComponentDeleted(DeclarativeUI::SmartComponent* inComponent) override;

protected:
    struct Item
    {
        bool mStacked = true;
        DeclarativeUI::SmartComponent* mItem = nullptr;
        bool mOwned = false;
    };

    const std::vector<Item>& GetItems() const { return mItems; }
    void AnnounceLastActive();

private:
    bool IsIndex(std::int32_t inIndex) const { return inIndex >= 0 && inIndex < static_cast<std::int32_t>(mItems.size()); }
    bool InHistory(std::int32_t inIndex) const;
    void Listen(DeclarativeUI::SmartComponent* inItem);
    void StopListening(DeclarativeUI::SmartComponent* inItem);
    void SelectRange(std::int32_t inClicked);
    void MoveBy(std::int32_t inStep, const char* inKeyName);

    std::int32_t mLastActive = -1;
    std::vector<std::int32_t> mHistory;
    bool mFitOnChildResize = false;
    bool mReorganizing = false;
    juce::Colour mActiveColour{0x00000000u};
    juce::Colour mSavedColour{0x00000000u};
    std::size_t mVisibleCount = 0;
    bool mUseActiveColour = false;
    bool mAllowEmptySelection = true;
    bool mAllowMultipleSelection = true;
    bool mNewestIsLastActive = true;
    std::vector<Item> mItems;
    // Owned items the list no longer tracks after another item was deleted; they die with it.
    std::vector<std::unique_ptr<DeclarativeUI::SmartComponent>> mDetachedItems;
    boost::signals2::signal<void(const std::string&, int)> mLastActiveSignal;
    boost::signals2::signal<void(const std::string&, int)> mCleanItemSignal;
};
} // namespace Brevoni::JuceBrevoniLib
