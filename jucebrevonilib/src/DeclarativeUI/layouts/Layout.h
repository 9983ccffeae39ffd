#pragma once

#include "DeclarativeUI/smart/ISmartComponentListener.h"
#include "DeclarativeUI/signals/Slots.h"

#include "basictools/description/UIBuildContext.h"

#include "basictools/XMLTools.h"

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace Brevoni::JuceBrevoniLib::DeclarativeUI
{
class ITabbedGroup;
class SmartComponent;

// One component a layout places; lengths run along the layout's axis.
struct LayoutItem
{
    SmartComponent* mComponent = nullptr;
    bool mFixed = false;
    bool mKeepRatio = false;
    std::int32_t mMinimum = 0;
    std::int32_t mMaximum = std::numeric_limits<std::int32_t>::max();
    float mLength = 0.0f;
};

// What a layout element of a description says; no layout component when the
// layout is to do nothing.
struct LayoutAttributes
{
    SmartComponent* mLayoutComponent = nullptr;
    std::vector<LayoutItem> mItems;
    ITabbedGroup* mTabbedGroup = nullptr;
    bool mHorizontal = false;
    bool mListenToComponents = true;
    bool mFitToScreen = false;
    std::int32_t mFixedHeight = -1;
    std::int32_t mFixedWidth = -1;
};

// Places a row or a column of the children of one component and keeps them placed:
// fixed items keep their described length, keep-ratio items follow the cross size,
// the others share what is left in proportion to their lengths, bounded by their
// minimum and maximum, with the rounding error carried on from item to item. An
// action of the UI description that listens to the layout component and its items.
class Layout : public ISmartComponentListener, public Slots
{
public:
    // Throws CException on a bad layout element.
    static LayoutAttributes GetLayoutAttribute(XMLNode* inElement, UIBuildContext& ioContext);

    Layout(const std::string& inName, LayoutAttributes inAttributes);
    ~Layout() override;
    Layout(const Layout&) = delete;
    Layout& operator=(const Layout&) = delete;

    // ISmartComponentListener
    void onSmartComponentClicked(SmartComponent*, const juce::MouseEvent&) override {}
    void OnComponentResized(SmartComponent* inComponent) override;
    bool OnComponentVisibilityChanging(SmartComponent* inComponent, bool inVisible) override;
    void OnComponentDeleted(SmartComponent* inComponent) override;
    // Throws CException when the tabbed group cannot be wired.
    void InitAfterAllGUILoaded() override;

    virtual void PlaceItems(bool inStretchCross);
    // Stacks the items and resizes the layout component; nothing without a component.
    virtual void ResizeLayout(SmartComponent* inComponent);
    virtual void SetItemBounds(SmartComponent* inComponent, int inX, int inY, int inWidth, int inHeight);
    virtual void SetLayoutSize(int inWidth, int inHeight);
    virtual std::int32_t GetLayoutHeight() const;
    virtual std::int32_t GetLayoutWidth() const;

    const std::vector<LayoutItem>& GetItems() const { return mItems; }
    SmartComponent* GetLayoutComponent() const { return mLayoutComponent; }

protected:
    // The slot "resize-end": an index that names no item is logged and ignored.
    void ResizeEnd(int inIndex);
    float LengthOf(const SmartComponent& inComponent) const;
    float CrossOf(const SmartComponent& inComponent) const;
    float RememberedLength(const SmartComponent& inComponent) const;
    // Forgets the layout component and the items, and stops listening to them
    // (except to one being deleted).
    void Empty(SmartComponent* inDeleted);

    bool mInitialising = false;
    bool mHorizontal;
    std::int32_t mFixedHeight;
    std::int32_t mFixedWidth;
    bool mListenToComponents;
    bool mPlacing = false;
    bool mResizing = false;
    bool mFitToScreen;
    SmartComponent* mLayoutComponent;
    std::vector<LayoutItem> mItems;
    ITabbedGroup* mTabbedGroup;

private:
    void ApplyKeepRatio(LayoutItem& ioItem, float inCross, bool inVisible, float& ioExcess) const;
    void ResizeFromItem(LayoutItem& ioItem);
    float VisibleLengthSum() const;
};
} // namespace Brevoni::JuceBrevoniLib::DeclarativeUI
