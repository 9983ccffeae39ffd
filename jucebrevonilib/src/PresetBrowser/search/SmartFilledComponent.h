#pragma once

#include "look/AColour.h"
#include "DeclarativeUI/smart/ISmartComponentListener.h"
#include "DeclarativeUI/smart/SmartComponent.h"
#include "PresetBrowser/search/FilterItem.h"
#include "PresetBrowser/search/ISmartFilledView.h"
#include "widgets/buttons/Button.h"

#include <boost/signals2/signal.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Brevoni::JuceBrevoniLib
{
class MessagePopup;
class SmartFilledController;

namespace DeclarativeUI
{
class ComponentRegistry;
}

// How the items of a filter list look and behave, as its element describes them.
// Unset colours are transparent white.
struct SmartFilledItemStyle
{
    enum NotMatching : std::int32_t
    {
        kShow = 0,
        kObscure = 1,
        kHide = 2
    };

    // 0 or less: flowing rows.
    std::int32_t mElementsPerRow = 0;
    std::int32_t mPadding = 1;
    juce::Colour mActiveColour{kUnsetColour};
    juce::Colour mHoverTextColour{kUnsetColour};
    juce::Colour mActiveTextColour{kUnsetColour};
    juce::Colour mHoverColour{kUnsetColour};
    juce::Colour mBackgroundColour{kUnsetColour};
    juce::Colour mDisabledColour{kUnsetColour};
    juce::Colour mTitleColour{kUnsetColour};
    juce::Colour mSelectedTitleColour{kUnsetColour};
    std::string mImageOn;
    std::string mImageOff;
    std::string mImageOnHover;
    std::string mImageOffHover;
    std::string mImageDisabled;
    std::string mDefaultSelection;
    bool mLastElement = false;
    std::string mLastElementText;
    std::int32_t mNotMatching = kObscure;
    IconAttributes mIcon;
    std::int32_t mItemHeight = 0;
    bool mMultipleSelection = true;
    bool mCommandMultipleSelection = true;
    bool mIcons = false;
    // The display limit of every item's label; 0: none.
    std::int32_t mLabelLimit = 0;
};

// A list of names shown as toggle items in columns or flowing rows. Bound to a filter
// list's controller it shows the controller's values, selection and availability and
// turns clicks into selection changes; unbound, the items' toggle states are the
// selection. It reports the selection through named signals and can be filled through
// its slots. Message thread only.
class SmartFilledComponent : public DeclarativeUI::SmartComponent,
                             public DeclarativeUI::ISmartComponentListener,
                             public ISmartFilledView
{
public:
    static constexpr const char* kAddItemText = " + ";

    SmartFilledComponent(const std::string& inName, const SmartFilledItemStyle& inStyle);
    ~SmartFilledComponent() override;

    // Throws CException for a bad description.
    static SmartFilledItemStyle ReadStyle(const XMLNode& inNode, const UIBuildContext& inContext);
    // Adds the creators of the four filter-list elements.
    static void RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry);

    // ISmartFilledView
    void FillWithNames(const std::vector<std::string>& inNames, bool inRemember, bool inForgetChanges) override;
    void UpdateListenersColor() override;
    // Throws std::out_of_range past the items.
    void RefreshItem(std::int32_t inIndex) override;
    bool IsEnabledWithParents() const override { return IsEnabledWithAncestors(); }
    void SetVisibleFromValue(bool inVisible) override;
    void SetVisible(bool inVisible) override { setVisible(inVisible); }
    void SetExpandedState(bool inOnlySelected) override;

    virtual std::string GetAddItemText() const { return kAddItemText; }
    virtual void OnItemPlaced(std::int32_t /*inIndex*/) {}
    virtual void OnItemRefreshed(FilterItem& /*ioItem*/, const std::string& /*inName*/, bool /*inOn*/,
                                 bool /*inAvailable*/)
    {
    }

    // Links both ways; null unlinks.
    void SetController(SmartFilledController* inController);
    SmartFilledController* GetController() const { return mController; }
    void SetSelectedNames(const std::vector<std::string>& inNames, bool inEmit);
    std::vector<std::string> GetSelectedNames() const;
    bool IsSelected(const std::string& inName) const;
    void AddName(const std::string& inName);
    // Renamed items take at most 16 characters of the name character set.
    void SetItemNameConstraints();
    void OnItemClicked(bool inOn, const std::string& inName, bool inKeepOthers, bool inAnnounce);
    // The clicks since the last fill that forgot them, while filled to remember: name
    // to 1 (selected) or 0.
    const std::map<std::string, std::int32_t>& GetRememberedChanges() const { return mRememberedChanges; }
    // Shows or hides the additional last item, for lists described with one.
    void ShowLastElement(bool inShown);
    // Scrolls the zoomable component that shows this list until the item in use is in
    // view; nothing for a list shown otherwise.
    void ScrollToItem(std::int32_t inIndex);

    std::size_t GetItemCount() const { return mItems.size(); }
    // Throws std::out_of_range past the items.
    FilterItem& GetItem(std::size_t inIndex) const;
    std::size_t GetShownCount() const { return mShownCount; }
    int GetRowCount() const { return mRowCount; }
    MessagePopup* GetMessagePopup() const { return mMessagePopup; }

    // What the list's description draws becomes the look of every item.
    const std::vector<std::unique_ptr<IDrawable>>& GetItemDecorations() const { return mDecorations; }

    // SmartComponent
    void UpdateAfterChildrenLoading() override;
    void InitAfterAllGUILoaded(DeclarativeUI::SmartComponent* inRoot) override;
    void UpdateChildrenBounds() override;
    bool RegisterSignalByName(const std::string& inName) override;
    bool RegisterSlotByName(const std::string& inName) override;
    // ISmartComponentListener
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* inSource, const juce::MouseEvent& inEvent) override;
    void OnComponentDoubleClick(DeclarativeUI::SmartComponent* inSource, const juce::MouseEvent& inEvent) override;

protected:
    void EnsureItemCount(std::size_t inCount);
    void SetItemName(std::size_t inIndex, const std::string& inName);
    void Relayout();
    bool IsRefreshing() const { return mRefreshing; }
    bool IsAddItem(const DeclarativeUI::SmartComponent* inSource) const;
    void SetCommandClickAllowed(bool inAllowed) { mCommandClickAllowed = inAllowed; }
    void Remember(const std::string& inName, bool inOn);
    bool IsRemembering() const { return mRemember; }

    std::int32_t mEditWidth = 100;

private:
    std::unique_ptr<FilterItem> CreateItem(std::size_t inPosition);
    int LayoutInColumns(int inColumns);
    int LayoutFlow();
    int FlowWidth(const FilterItem& inItem) const;
    void EmitSelectedNames();
    void EmitComponentChanged();

    SmartFilledController* mController = nullptr;
    MessagePopup* mMessagePopup = nullptr;
    bool mCommandClickAllowed = true;
    SmartFilledItemStyle mStyle;
    int mRowCount = 0;
    std::vector<std::unique_ptr<FilterItem>> mItems;
    std::size_t mShownCount = 0;
    std::string mRenameCharacters;
    std::int32_t mRenameLength = 0;
    float mInitialWidth = 1.0f;
    float mScale = 1.0f;
    bool mInitialised = false;
    bool mLayingOut = false;
    bool mRefreshing = false;
    bool mRemember = false;
    std::map<std::string, std::int32_t> mRememberedChanges;
    bool mOnlySelected = false;
    std::vector<std::unique_ptr<IDrawable>> mDecorations;

    std::unique_ptr<boost::signals2::signal<void(const std::string&)>> mUpdateListenersColor;
    std::unique_ptr<boost::signals2::signal<void(int)>> mIsEmpty;
    std::unique_ptr<boost::signals2::signal<void()>> mReorganized;
    std::unique_ptr<boost::signals2::signal<void()>> mLastAdditionalElementClicked;
    std::unique_ptr<boost::signals2::signal<void(const std::string&, int)>> mAddOrRemoveNames;
    std::unique_ptr<boost::signals2::signal<void(const std::string&)>> mSelectedNames;
};
} // namespace Brevoni::JuceBrevoniLib
