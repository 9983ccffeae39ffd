#include "PresetBrowser/search/SmartFilledComponent.h"

#include "DeclarativeUI/signals/OnDemandSignal.h"
#include "PresetBrowser/browser/SmartFilledController.h"
#include "dialogs/MessagePopup.h"
#include "widgets/windows/ZoomableComponent.h"

#include "basictools/StringTools.h"

#include <algorithm>
#include <set>
#include <stdexcept>

namespace Brevoni::JuceBrevoniLib
{
using DeclarativeUI::SmartComponent;

namespace
{
using DeclarativeUI::Emit;
using DeclarativeUI::MakeSignal;

std::string Join(const std::vector<std::string>& inNames)
{
    std::string joined;
    for (const std::string& name : inNames)
        joined += (joined.empty() ? "" : ",") + name;
    return joined;
}

std::vector<std::string> Sorted(std::vector<std::string> inNames)
{
    std::sort(inNames.begin(), inNames.end());
    inNames.erase(std::unique(inNames.begin(), inNames.end()), inNames.end());
    return inNames;
}

juce::Colour Or(juce::Colour inColour, juce::Colour inFallback)
{
    return IsUnsetColour(inColour) ? inFallback : inColour;
}

// The glyphs of the icon font that mark the factory bank and the store's entry.
constexpr const char* kFactoryGlyph = "\xEE\xA4\x80";
constexpr const char* kMoreGlyph = "\xEE\xA7\x87";
constexpr int kCentredLeft = juce::Justification::centredLeft;
// Pixels per scroll: a far item is reached at once.
constexpr int kMaxScrollSpeed = 10000;
} // namespace

SmartFilledComponent::SmartFilledComponent(const std::string& inName, const SmartFilledItemStyle& inStyle)
    : SmartComponent(inName), ISmartComponentListener(inName + "_Listener"), mStyle(inStyle)
{
}

SmartFilledComponent::~SmartFilledComponent()
{
    if (mController != nullptr && mController->GetView() == this)
        mController->SetView(nullptr);
    for (const auto& item : mItems)
        item->RemoveListener(this);
}

// A model shows one view: a view that gave way to another leaves the newer one bound.
void SmartFilledComponent::SetController(SmartFilledController* inController)
{
    if (mController != nullptr && mController->GetView() == this)
        mController->SetView(nullptr);
    mController = inController;
    if (mController != nullptr)
        mController->SetView(this);
}

FilterItem& SmartFilledComponent::GetItem(std::size_t inIndex) const
{
    if (inIndex >= mItems.size())
        throw std::out_of_range("SmartFilledComponent: index out of range");
    return *mItems[inIndex];
}

// ---- Filling ----

void SmartFilledComponent::FillWithNames(const std::vector<std::string>& inNames, bool inRemember,
                                         bool inForgetChanges)
{
    std::vector<std::string> names = inNames;
    if (mStyle.mLastElement)
        names.push_back(mStyle.mLastElementText);
    EnsureItemCount(names.size());
    for (std::size_t index = 0; index < names.size(); ++index)
        SetItemName(index, names[index]);
    UpdateListenersColor();
    UpdateChildrenBounds();
    mRemember = inRemember;
    if (inForgetChanges)
        mRememberedChanges.clear();
    EmitComponentChanged();
}

void SmartFilledComponent::EmitComponentChanged()
{
    DeclarativeUI::SignalSlotEntry entry;
    if (!GetSignal("ComponentChanged", entry) || entry.mType != DeclarativeUI::SignalType::VoidString)
        return;
    std::vector<std::string> shown;
    for (const auto& item : mItems)
        if (item->isVisible())
            shown.push_back(item->GetText());
    const std::vector<std::string> selected = Sorted(GetSelectedNames());
    shown = Sorted(shown);
    std::vector<std::string> both;
    std::set_intersection(selected.begin(), selected.end(), shown.begin(), shown.end(), std::back_inserter(both));
    (*boost::any_cast<boost::signals2::signal<void(const std::string&)>*>(entry.mValue))(Join(both));
}

void SmartFilledComponent::EnsureItemCount(std::size_t inCount)
{
    while (mItems.size() < inCount)
        mItems.push_back(CreateItem(mItems.size()));
    for (std::size_t index = std::min(inCount, mShownCount); index < std::max(inCount, mShownCount); ++index)
        mItems[index]->setVisible(index < inCount);
    mShownCount = inCount;
    Emit(mIsEmpty, inCount == 0 ? 1 : 0);
}

void SmartFilledComponent::SetItemName(std::size_t inIndex, const std::string& inName)
{
    FilterItem& item = GetItem(inIndex);
    item.SetText(inName);
    item.SetEditable(inName == GetAddItemText());
    item.SetIconText("");
    item.SetJustification(GetJustification());
    RefreshItem(static_cast<std::int32_t>(inIndex));
}

void SmartFilledComponent::RefreshItem(std::int32_t inIndex)
{
    if (inIndex < 0)
        throw std::out_of_range("SmartFilledComponent: index out of range");
    FilterItem& item = GetItem(static_cast<std::size_t>(inIndex));
    const bool wasRefreshing = mRefreshing;
    mRefreshing = true;
    const std::string text = item.GetText();
    const bool on = IsSelected(text);
    const bool available = mController == nullptr || mController->GetAvailableValues().count(text) > 0;
    const bool highlighted = mController != nullptr && mController->GetHighlightedIndex() == inIndex;
    const juce::Colour highlight = Or(mStyle.mHoverColour, juce::Colours::white.withAlpha(juce::uint8(0x66)));
    const bool inUse = static_cast<std::size_t>(inIndex) < mShownCount;
    bool visible = inUse;
    if (mStyle.mNotMatching == SmartFilledItemStyle::kShow)
    {
        item.SetToggleState(on);
        item.SetBackgroundColour(highlighted ? highlight : mStyle.mBackgroundColour);
    }
    else if (mStyle.mNotMatching == SmartFilledItemStyle::kHide)
    {
        // An unavailable value stays hidden, collapsed or not.
        visible = inUse && available;
        if (!available)
            item.SetToggleState(false);
    }
    else
    {
        item.SetToggleState(on);
        const bool usable = available || on;
        const juce::Colour text = usable ? mTextColour : mTextColour.withAlpha(juce::uint8(0x66));
        item.SetTextColorInactive(text);
        item.SetDisabledTextColour(text);
        item.setEnabled(usable);
        item.SetBackgroundColour(highlighted ? highlight : on ? mStyle.mActiveColour : mStyle.mBackgroundColour);
    }
    if (mStyle.mNotMatching != SmartFilledItemStyle::kShow)
        visible = visible && (!mOnlySelected || item.GetToggleState());
    item.setVisible(visible);
    if (mStyle.mIcons)
    {
        const std::string glyph = text == "Factory" ? kFactoryGlyph : text == "More" ? kMoreGlyph : "";
        item.SetIconText(glyph);
        if (!glyph.empty())
            item.SetJustification(kCentredLeft);
    }
    OnItemRefreshed(item, text, on, available);
    item.repaint();
    mRefreshing = wasRefreshing;
}

void SmartFilledComponent::SetExpandedState(bool inOnlySelected)
{
    mOnlySelected = inOnlySelected;
    for (std::size_t index = 0; index < mShownCount; ++index)
        RefreshItem(static_cast<std::int32_t>(index));
    Relayout();
    repaint();
}

void SmartFilledComponent::SetVisibleFromValue(bool inVisible)
{
    SmartComponent::SetVisibleFromValue(inVisible ? 1 : 0);
}

// ---- Selection ----

void SmartFilledComponent::SetSelectedNames(const std::vector<std::string>& inNames, bool inEmit)
{
    for (const auto& item : mItems)
        item->SetToggleState(std::find(inNames.begin(), inNames.end(), item->GetText()) != inNames.end());
    if (inEmit)
        Emit(mSelectedNames, Join(inNames));
}

std::vector<std::string> SmartFilledComponent::GetSelectedNames() const
{
    if (mController != nullptr)
        return {mController->GetSelection().begin(), mController->GetSelection().end()};
    std::vector<std::string> names;
    for (const auto& item : mItems)
        if (item->GetToggleState() && item->GetText() != GetAddItemText())
            names.push_back(item->GetText());
    return Sorted(names);
}

bool SmartFilledComponent::IsSelected(const std::string& inName) const
{
    if (mController != nullptr)
        return mController->GetSelection().count(inName) > 0;
    const std::vector<std::string> names = GetSelectedNames();
    return std::find(names.begin(), names.end(), inName) != names.end();
}

void SmartFilledComponent::EmitSelectedNames()
{
    Emit(mSelectedNames, Join(GetSelectedNames()));
}

void SmartFilledComponent::UpdateListenersColor()
{
    const bool any = !GetSelectedNames().empty();
    const juce::Colour colour
        = any ? Or(mStyle.mSelectedTitleColour, mStyle.mActiveTextColour) : Or(mStyle.mTitleColour, mTextColour);
    Emit(mUpdateListenersColor, colour.toString().paddedLeft('0', 8).toLowerCase().toStdString());
}

void SmartFilledComponent::AddName(const std::string& inName)
{
    if (mController != nullptr)
    {
        // The controller's own values too: its next refresh shows them again.
        mController->AddValue(inName);
        const std::vector<std::string> values = mController->GetValues();
        std::set<std::string> selection = mController->GetSelection();
        selection.insert(inName);
        mController->SetSelection(selection, false);
        mController->SetAvailableValues(values);
        FillWithNames(values, false, true);
        return;
    }
    std::vector<std::string> texts;
    for (std::size_t index = 0; index < mShownCount; ++index)
        texts.push_back(mItems[index]->GetText());
    if (mStyle.mLastElement && !texts.empty() && texts.back() == mStyle.mLastElementText)
        texts.pop_back();
    if (!mStyle.mLastElement && (texts.empty() || texts.back() != GetAddItemText()))
        texts.push_back(GetAddItemText());
    FillWithNames(texts, false, true);
}

void SmartFilledComponent::Remember(const std::string& inName, bool inOn)
{
    mRememberedChanges[inName] = inOn ? 1 : 0;
}

void SmartFilledComponent::ShowLastElement(bool inShown)
{
    if (mStyle.mLastElement && mShownCount > 0)
        mItems[mShownCount - 1]->setVisible(inShown);
}

void SmartFilledComponent::SetItemNameConstraints()
{
    mRenameCharacters = EditableButton::kNameCharacters;
    mRenameLength = 16;
    for (const auto& item : mItems)
        item->SetInputRestrictions(mRenameLength, mRenameCharacters);
}

// ---- Clicks ----

bool SmartFilledComponent::IsAddItem(const SmartComponent* inSource) const
{
    return mStyle.mLastElement && mShownCount > 0 && inSource == mItems[mShownCount - 1].get();
}

void SmartFilledComponent::onSmartComponentClicked(SmartComponent* inSource, const juce::MouseEvent& inEvent)
{
    // A click takes over from browsing with the hardware's knobs.
    if (mController != nullptr)
        mController->ClearBrowseHighlights();
    if (IsAddItem(inSource))
    {
        Emit(mLastAdditionalElementClicked);
        return;
    }
    auto* button = dynamic_cast<EditableButton*>(inSource);
    if (button == nullptr)
        return;
    const bool command
        = inEvent.mods.isCtrlDown() || juce::ModifierKeys::getCurrentModifiers().isCtrlDown();
    OnItemClicked(button->GetToggleState(), button->GetText(),
                  mCommandClickAllowed && mStyle.mCommandMultipleSelection && command, true);
}

void SmartFilledComponent::OnItemClicked(bool inOn, const std::string& inName, bool inKeepOthers, bool inAnnounce)
{
    if (inName.empty() || inName == GetAddItemText())
        return;
    if (mRemember)
        Remember(inName, inOn);
    if (mController != nullptr)
        mController->ToggleSelection(inName, inKeepOthers, true, true);
    if (inAnnounce)
        Emit(mAddOrRemoveNames, inName, inOn ? 1 : 0);
    EmitSelectedNames();
    UpdateListenersColor();
}

// The zoomable component's viewport holds the list in its content holder: the
// zoomable is the list's third ancestor.
void SmartFilledComponent::ScrollToItem(std::int32_t inIndex)
{
    juce::Component* ancestor = getParentComponent();
    for (int level = 1; level < 3 && ancestor != nullptr; ++level)
        ancestor = ancestor->getParentComponent();
    auto* zoomable = dynamic_cast<ZoomableComponent*>(ancestor);
    if (zoomable == nullptr || inIndex < 0 || static_cast<std::size_t>(inIndex) >= mShownCount)
        return;
    juce::Viewport& viewport = zoomable->GetViewport();
    const juce::Rectangle<int> view = viewport.getViewArea();
    const FilterItem& item = *mItems[static_cast<std::size_t>(inIndex)];
    viewport.autoScroll(-view.getX(), item.getY() - view.getY(), item.getHeight(), kMaxScrollSpeed);
}

void SmartFilledComponent::OnComponentDoubleClick(SmartComponent* /*inSource*/, const juce::MouseEvent& inEvent)
{
    for (ISmartComponentListener* listener : std::vector(mListeners.begin(), mListeners.end()))
        listener->OnComponentDoubleClick(this, inEvent);
}

// ---- Life ----

void SmartFilledComponent::InitAfterAllGUILoaded(SmartComponent* inRoot)
{
    mMessagePopup = inRoot == nullptr ? nullptr : dynamic_cast<MessagePopup*>(inRoot->GetChild("MessagePopup", true));
    if (mMessagePopup == nullptr)
        throw std::runtime_error("Mandatory component MessagePopup not found");
    mInitialWidth = std::max(1.0f, static_cast<float>(getWidth()));
    mInitialised = true;
    if (!mStyle.mDefaultSelection.empty())
    {
        if (mController != nullptr)
            mController->SetSelection({mStyle.mDefaultSelection}, true);
        EmitSelectedNames();
    }
    UpdateChildrenBounds();
    Emit(mIsEmpty, mShownCount == 0 ? 1 : 0);
}

// ---- Signals and slots ----

bool SmartFilledComponent::RegisterSignalByName(const std::string& inName)
{
    if (inName == "UpdateListenersColor")
        return MakeSignal(*this, inName, mUpdateListenersColor);
    if (inName == "IsEmpty")
        return MakeSignal(*this, inName, mIsEmpty);
    if (inName == "Reorganized")
        return MakeSignal(*this, inName, mReorganized);
    if (inName == "LastAdditionalElementClicked")
        return MakeSignal(*this, inName, mLastAdditionalElementClicked);
    if (inName == "AddOrRemoveNames")
        return MakeSignal(*this, inName, mAddOrRemoveNames);
    if (inName == "SelectedNames")
        return MakeSignal(*this, inName, mSelectedNames);
    return SmartComponent::RegisterSignalByName(inName);
}

bool SmartFilledComponent::RegisterSlotByName(const std::string& inName)
{
    if (inName == "FillWithNames")
        return RegisterSlot<void(const std::string&)>(inName, [this](const std::string& inText) {
            const std::vector<std::string> names = SplitString(inText, ",", true);
            FillWithNames(names, false, true);
            SetSelectedNames(names, false);
        });
    if (inName == "SelectedNames")
        return RegisterSlot<void(const std::string&)>(
            inName, [this](const std::string& inText) { SetSelectedNames(SplitString(inText, ",", true), false); });
    if (inName == "ClearSelection")
        return RegisterSlot<void()>(inName, [this] {
            if (mController != nullptr)
            {
                mController->ClearSelection(false);
                FillWithNames(mController->GetValues(), false, true);
                UpdateListenersColor();
                return;
            }
            SetSelectedNames({}, false);
            for (std::size_t index = 0; index < mShownCount; ++index)
                RefreshItem(static_cast<std::int32_t>(index));
        });
    return SmartComponent::RegisterSlotByName(inName);
}
} // namespace Brevoni::JuceBrevoniLib
