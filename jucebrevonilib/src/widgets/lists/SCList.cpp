#include "widgets/lists/SCList.h"

#include "look/AColour.h"
#include "DeclarativeUI/builder/ComponentRegistry.h"
#include "DeclarativeUI/builder/UIBuilder.h"

#include "basictools/CLog.h"
#include "basictools/description/UIBuilderUtils.h"

#include <algorithm>
#include <cmath>

namespace Brevoni::JuceBrevoniLib
{
using DeclarativeUI::SmartComponent;

namespace
{
// The list's own signals exist from the start; the built-in ones only once wired.
void FireIfWired(DeclarativeUI::Signals& ioOwner, const std::string& inName, int inValue)
{
    DeclarativeUI::SignalSlotEntry entry;
    if (ioOwner.GetSignal(inName, entry) && entry.mType == DeclarativeUI::SignalType::VoidInt)
        (*boost::any_cast<boost::signals2::signal<void(int)>*>(entry.mValue))(inValue);
}

SmartComponent* CreateSCList(DeclarativeUI::ComponentCreation& ioCreation)
{
    const UIBuildContext& context = ioCreation.mBuilder.GetContext();
    const XMLNode* node = &ioCreation.mElement;
    auto list = std::make_unique<SCList>(ioCreation.mTitle, true);
    list->SetFitOnChildResize(GetBoolAttributeOrDefault("fit-on-child-resize", node, nullptr, false, context));
    list->SetAllowEmptySelection(GetBoolAttributeOrDefault("allow-empty-selection", node, nullptr, true, context));
    list->SetAllowMultipleSelection(
        GetBoolAttributeOrDefault("allow-multiple-selection", node, nullptr, true, context));
    list->SetNewestIsLastActive(!GetBoolAttributeOrDefault("multi-select-order", node, nullptr, false, context));
    if (const XMLAttribute* colour = GetAttributeNode("active-color", node, nullptr))
        list->SetActiveColour(GetColourFromAttribute(colour, context));
    return list.release();
}
} // namespace

SCList::SCList(const std::string& inName, bool inWantsKeyboardFocus)
    : SmartComponent(inName), ISmartComponentListener(inName + "_Listener")
{
    setWantsKeyboardFocus(inWantsKeyboardFocus);
    RegisterSignal("SCList_LastActive", &mLastActiveSignal);
    RegisterSignal("SCList_CleanItem", &mCleanItemSignal);
    RegisterSlot<void(int)>("SCList_UpdateLastActive", [this](int inIndex) {
        ResetSelection();
        SetLastActive(inIndex, true);
    });
}

SCList::~SCList()
{
    // Described items die later, with the smart component's children: they must not
    // call back into a half-destroyed list.
    for (const Item& item : mItems)
        if (item.mItem != nullptr)
            StopListening(item.mItem);
    for (const Item& item : mItems)
        if (item.mOwned)
            delete item.mItem;
}

void SCList::RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry)
{
    ioRegistry.Register("sclist", CreateSCList);
}

void SCList::SetActiveColour(juce::Colour inColour)
{
    mActiveColour = inColour;
    mUseActiveColour = inColour.getARGB() != 0;
}

// ---- Items ----

void SCList::AddItem(SmartComponent* inItem)
{
    if (inItem == nullptr)
    {
        BREVONI_LOG("gui", CLog::kWarning, "Attemp to insert a nullptr in SCList " << GetListenerName());
        return;
    }
    const int top = mItems.empty() || mItems.back().mItem == nullptr ? 0 : mItems.back().mItem->getBottom();
    inItem->setBounds(0, top, getWidth(), inItem->getHeight());
    inItem->setVisible(true);
    addChildComponent(inItem);
    mItems.push_back({true, inItem, true});
    Listen(inItem);
    if (mFitOnChildResize && getHeight() < inItem->getBottom())
        setSize(getWidth(), inItem->getBottom());
}

void SCList::Clear()
{
    for (const Item& item : mItems)
    {
        if (item.mItem == nullptr)
            continue;
        StopListening(item.mItem);
        removeChildComponent(item.mItem);
        if (item.mOwned)
            delete item.mItem;
    }
    mItems.clear();
    mHistory.clear();
}

void SCList::ReorganizeToFit(std::int32_t inPosition)
{
    if (inPosition < 0 || mReorganizing)
        return;
    if (inPosition > 0 && (!IsIndex(inPosition - 1) || mItems[inPosition - 1].mItem == nullptr))
    {
        BREVONI_LOG("gui", CLog::kError,
                    "SCList: ReorganizeToFit called with invalid index " << inPosition << " (size = " << mItems.size()
                                                                         << ")");
        return;
    }
    mReorganizing = true;
    int y = inPosition == 0 ? 0 : mItems[inPosition - 1].mItem->getBottom();
    // Every visible item counts, above the start too, so that the keys reach them all.
    mVisibleCount = 0;
    for (std::size_t index = 0; index < mItems.size(); ++index)
    {
        SmartComponent* item = mItems[index].mItem;
        if (item == nullptr || !mItems[index].mStacked || !item->isVisible())
            continue;
        ++mVisibleCount;
        if (static_cast<std::int32_t>(index) < inPosition)
            continue;
        if (item->getY() != y)
            item->setBounds(item->getX(), y, item->getWidth(), item->getHeight());
        y = item->getBottom();
    }
    setBounds(getX(), getY(), getWidth(), y);
    mReorganizing = false;
}

SmartComponent* SCList::GetLastActiveItem() const
{
    return IsIndex(mLastActive) ? mItems[mLastActive].mItem : nullptr;
}

SmartComponent* SCList::GetCleanChild(const SmartComponent* inItem) const
{
    return inItem == nullptr ? nullptr : inItem->GetChild(inItem->getName().toStdString() + "_Clean", false);
}

void SCList::UpdateAfterChildrenLoading()
{
    const std::string prefix = getName().toStdString() + "_Item_";
    for (int number = 1;; ++number)
    {
        SmartComponent* item = GetChild(prefix + std::to_string(number), false);
        if (item == nullptr)
            break;
        mItems.push_back({true, item, false});
        ++mVisibleCount;
        Listen(item);
    }
}

void SCList::UpdateChildrenBounds()
{
    if (!mFitOnChildResize)
    {
        SmartComponent::UpdateChildrenBounds();
        return;
    }
    for (const Item& item : mItems)
        if (item.mItem != nullptr)
            item.mItem->setBounds(item.mItem->getX(), item.mItem->getY(), getWidth(), item.mItem->getHeight());
    ResizeDrawables();
    FireIfWired(*this, "HeightChanged", getHeight());
    FireIfWired(*this, "WidthChanged", getWidth());
}

void SCList::Listen(SmartComponent* inItem)
{
    inItem->AddListener(this);
    if (SmartComponent* clean = GetCleanChild(inItem))
        clean->AddListener(this);
}

void SCList::StopListening(SmartComponent* inItem)
{
    inItem->RemoveListener(this);
    if (SmartComponent* clean = GetCleanChild(inItem))
        clean->RemoveListener(this);
}

// ---- Selection ----

void SCList::SetLastActive(std::int32_t inIndex, bool inNotify)
{
    SetItemActiveColour(inIndex);
    mLastActive = std::max(-1, std::min(inIndex, static_cast<std::int32_t>(mItems.size())));
    mHistory.push_back(mLastActive);
    if (inNotify)
        AnnounceLastActive();
}

void SCList::ResetSelection()
{
    if (mUseActiveColour)
        for (const std::int32_t index : mHistory)
            ResetItemColour(index);
    mHistory.clear();
    mLastActive = -1;
}

void SCList::SetItemActiveColour(std::int32_t inIndex)
{
    if (!mUseActiveColour || !IsIndex(inIndex) || mItems[inIndex].mItem == nullptr)
        return;
    SmartComponent& item = *mItems[inIndex].mItem;
    if (mSavedColour.getARGB() == 0)
        mSavedColour = item.GetBackgroundColour();
    item.SetBackgroundColour(mActiveColour);
    item.repaint();
}

void SCList::ResetItemColour(std::int32_t inIndex)
{
    if (!mUseActiveColour || !IsIndex(inIndex) || mItems[inIndex].mItem == nullptr)
        return;
    mItems[inIndex].mItem->SetBackgroundColour(mSavedColour);
    mItems[inIndex].mItem->repaint();
}

void SCList::ToggleActive(std::int32_t inIndex)
{
    if (!InHistory(inIndex))
    {
        if (mNewestIsLastActive)
            SetLastActive(inIndex, true);
        else
        {
            mHistory.push_back(inIndex);
            AnnounceLastActive();
        }
        return;
    }
    if (mHistory.size() == 1 && !mAllowEmptySelection)
        return;
    ResetItemColour(inIndex);
    mHistory.erase(std::remove(mHistory.begin(), mHistory.end(), inIndex), mHistory.end());
    if (mHistory.empty())
    {
        ResetSelection();
        return;
    }
    if (inIndex == mLastActive || mNewestIsLastActive)
        mLastActive = mHistory.back();
    AnnounceLastActive();
}

void SCList::AnnounceLastActive()
{
    mLastActiveSignal(getName().toStdString(), mLastActive);
}

bool SCList::InHistory(std::int32_t inIndex) const
{
    return std::find(mHistory.begin(), mHistory.end(), inIndex) != mHistory.end();
}

void SCList::SelectRange(std::int32_t inClicked)
{
    const std::int32_t anchor = mLastActive;
    ResetSelection();
    for (std::int32_t index = std::min(inClicked, anchor); index <= std::max(inClicked, anchor); ++index)
        if (index != anchor)
            SetLastActive(index, false);
    SetLastActive(anchor, true);
}

// ---- Events ----

void SCList::onSmartComponentClicked(SmartComponent* inComponent, const juce::MouseEvent& inEvent)
{
    for (std::size_t position = 0; position < mItems.size(); ++position)
    {
        SmartComponent* item = mItems[position].mItem;
        const auto index = static_cast<std::int32_t>(position);
        if (item != nullptr && GetCleanChild(item) == inComponent)
        {
            mCleanItemSignal(getName().toStdString(), index);
            return;
        }
        if (item != inComponent)
            continue;
        if (inEvent.mods.isCtrlDown() && mAllowMultipleSelection)
            ToggleActive(index);
        else if (inEvent.mods.isShiftDown() && mAllowMultipleSelection && mLastActive >= 0)
            SelectRange(index);
        else
        {
            ResetSelection();
            SetLastActive(index, true);
        }
        return;
    }
}

bool SCList::keyStateChanged(bool /*inIsKeyDown*/)
{
    const auto count = static_cast<std::int32_t>(std::min(mItems.size(), mVisibleCount));
    const auto page = static_cast<std::int32_t>(std::ceil(count * 0.1));
    if (juce::KeyPress::isKeyCurrentlyDown(juce::KeyPress::upKey))
        MoveBy(-1, "Upkey");
    else if (juce::KeyPress::isKeyCurrentlyDown(juce::KeyPress::downKey))
        MoveBy(1, "Downkey");
    else if (juce::KeyPress::isKeyCurrentlyDown(juce::KeyPress::pageUpKey))
        MoveBy(-page, "pageUpKey");
    else if (juce::KeyPress::isKeyCurrentlyDown(juce::KeyPress::pageDownKey))
        MoveBy(page, "pageDownKey");
    // Key changes never reach the parents.
    return true;
}

void SCList::MoveBy(std::int32_t inStep, const char* inKeyName)
{
    const auto count = static_cast<std::int32_t>(std::min(mItems.size(), mVisibleCount));
    const std::int32_t target
        = inStep < 0 ? std::max(mLastActive + inStep, 0) : std::min(mLastActive + inStep, count - 1);
    ResetSelection();
    SetLastActive(target, true);
    BREVONI_LOG("gui", CLog::kNotice,
                inKeyName << " pressed on SCList " << getName() << ", current idx = " << mLastActive);
}

void SCList::OnComponentResized(SmartComponent* inComponent)
{
    if (!mFitOnChildResize || mReorganizing)
        return;
    for (std::size_t index = 0; index < mItems.size(); ++index)
        if (mItems[index].mItem == inComponent)
        {
            ReorganizeToFit(static_cast<std::int32_t>(index));
            return;
        }
}

bool SCList::OnComponentVisibilityChanging(SmartComponent* inComponent, bool inVisible)
{
    // Only items count: clean buttons come and go with the pointer.
    const bool isItem = std::any_of(mItems.begin(), mItems.end(),
                                    [inComponent](const Item& inItem) { return inItem.mItem == inComponent; });
    if (isItem && inVisible != inComponent->isVisible())
    {
        if (inVisible)
            ++mVisibleCount;
        else if (mVisibleCount > 0)
            --mVisibleCount;
    }
    return true;
}

void SCList::OnComponentDeleted(SmartComponent* inComponent)
{
    // The survivors would otherwise call a list that may die before them.
    for (const Item& item : mItems)
    {
        if (item.mItem == nullptr)
            continue;
        if (item.mItem == inComponent)
        {
            // Its clean button outlives it by a moment.
            if (SmartComponent* clean = GetCleanChild(item.mItem))
                clean->RemoveListener(this);
            continue;
        }
        if (GetCleanChild(item.mItem) != inComponent)
            StopListening(item.mItem);
        else
            item.mItem->RemoveListener(this);
        if (item.mOwned)
            mDetachedItems.emplace_back(item.mItem);
    }
    mItems.clear();
    mHistory.clear();
}
} // namespace Brevoni::JuceBrevoniLib
