#include "widgets/lists/Combobox.h"

#include "look/AColour.h"
#include "DeclarativeUI/smart/IParameterController.h"
#include "widgets/lists/ComboboxIconItem.h"

#include "basictools/CException.h"
#include "basictools/CLog.h"
#include "basictools/StringTools.h"
#include "basictools/CallGuard.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
using DeclarativeUI::kNoParamId;

// The drop-down arrow of the panel's icon font.
const char* const kDropDownGlyph = "\xEE\xA4\x88";

bool IsUtf8Continuation(char inByte)
{
    return (static_cast<unsigned char>(inByte) & 0xC0u) == 0x80u;
}
} // namespace

Combobox::Combobox(const std::string& inTitle, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                   std::uint32_t inParamId)
    : SmartComponent(inTitle), IViewControlled(inGenerator, inParamId, this)
{
    mClickOnMouseDown = true;
    if (!GetParameter(kNoParamId).IsDiscrete())
        BREVONI_LOG("gui", CLog::kError,
                    "Combobox bound to a parameter without items" << BREVONI_NAMED_VALUE(getName()));
    ResetDisplayMapping();
    mDisplayValue = 0;
    ParamChanged(kNoParamId);
    UpdateTextValue();
}

Combobox::~Combobox() = default;

std::int32_t Combobox::GetParamItemCount()
{
    return static_cast<std::int32_t>(GetParameter(kNoParamId).GetItemNames().size());
}

std::string Combobox::GetItemText(std::int32_t inValueIndex)
{
    if (const auto found = mItemTexts.find(inValueIndex); found != mItemTexts.end())
        return found->second;
    const std::vector<std::string> names = GetParameter(kNoParamId).GetItemNames();
    return inValueIndex >= 0 && static_cast<std::size_t>(inValueIndex) < names.size()
               ? names[static_cast<std::size_t>(inValueIndex)]
               : std::string();
}

float Combobox::ValueOfIndex(std::int32_t inValueIndex)
{
    const std::int32_t last = GetParamItemCount() - 1;
    return last > 0 ? static_cast<float>(inValueIndex) / static_cast<float>(last) : 0.0f;
}

bool Combobox::IsItemDisabled(std::int32_t inValueIndex) const
{
    return inValueIndex >= 0 && static_cast<std::size_t>(inValueIndex) < mDisabled.size()
           && mDisabled[static_cast<std::size_t>(inValueIndex)];
}

void Combobox::SetItemDisabled(std::int32_t inValueIndex, bool inDisabled)
{
    if (inValueIndex >= 0 && static_cast<std::size_t>(inValueIndex) < mDisabled.size())
        mDisabled[static_cast<std::size_t>(inValueIndex)] = inDisabled;
}

// ---- Display order ----

void Combobox::ResetDisplayMapping()
{
    const auto count = static_cast<std::size_t>(GetParamItemCount());
    mParamToDisplay.resize(count);
    std::iota(mParamToDisplay.begin(), mParamToDisplay.end(), 0);
    mDisplayToParam = mParamToDisplay;
    mDisplayedCount = static_cast<std::uint32_t>(count);
    mMainListCount = count;
    mDisabled.assign(count, false);
}

void Combobox::SetDisplayOrder(const std::vector<std::int32_t>& inOrder)
{
    const std::int32_t count = GetParamItemCount();
    std::fill(mParamToDisplay.begin(), mParamToDisplay.end(), -1);
    std::fill(mDisplayToParam.begin(), mDisplayToParam.end(), -1);
    mDisplayedCount = 0;
    const std::string prefix = "display-order attribute on component " + getName().toStdString() + " out of order for ";
    for (std::size_t position = 0; position < inOrder.size(); ++position)
    {
        const std::int32_t value = inOrder[position];
        // Compared unsigned, so that a negative index is refused too.
        if (static_cast<std::uint32_t>(value) >= static_cast<std::uint32_t>(count))
            BREVONI_THROW(prefix + "indexParam " + std::to_string(value));
        if (position >= static_cast<std::size_t>(count))
            BREVONI_THROW(prefix + "indexDisplay " + std::to_string(position));
        mParamToDisplay[static_cast<std::size_t>(value)] = static_cast<std::int32_t>(position);
        mDisplayToParam[position] = value;
        ++mDisplayedCount;
    }
    mMainListCount = mDisplayedCount;
    ParamChanged(kNoParamId);
}

void Combobox::AddSubMenu(const std::string& inTitle, const std::string& inOrder)
{
    const std::vector<std::string> parts = SplitString(inOrder, "_", true);
    CheckOrderLength(parts, inOrder);
    const std::uint32_t count = static_cast<std::uint32_t>(GetParamItemCount());
    const std::string prefix
        = "display-order " + inOrder + " attribute on component " + getName().toStdString() + " out of order for indexParam ";
    SubMenu menu{inTitle, {}};
    for (const std::string& part : parts)
    {
        const std::int32_t value = std::stoi(part, nullptr, 10);
        if (mDisplayedCount >= count)
            BREVONI_THROW(prefix + std::to_string(mDisplayedCount));
        // A value outside the items has no entry in the maps to take it.
        if (static_cast<std::uint32_t>(value) >= count)
            BREVONI_THROW(prefix + std::to_string(value));
        const auto position = static_cast<std::int32_t>(mDisplayedCount);
        menu.mPositions.push_back(position);
        mParamToDisplay[static_cast<std::size_t>(value)] = position;
        mDisplayToParam[static_cast<std::size_t>(position)] = value;
        ++mDisplayedCount;
    }
    mSubMenus.push_back(std::move(menu));
}

// ---- Model and view ----

void Combobox::ParamChanged(std::uint32_t /*inId*/)
{
    const std::int32_t count = GetParamItemCount();
    if (mParamToDisplay.size() != static_cast<std::size_t>(count))
        ResetDisplayMapping();
    float value = GetNormalizedValue(kNoParamId);
    if (value < 0.0f || std::isnan(value))
    {
        BREVONI_LOG("gui", CLog::kError,
                    "Combobox updated to a negative value" << BREVONI_NAMED_VALUE(getName())
                                                          << "\n[LOG] ## param_value = " << value);
        value = 0.0f;
    }
    else if (value > 1.0f)
    {
        BREVONI_LOG("gui", CLog::kError,
                    "Combobox updated to a > 1 value" << BREVONI_NAMED_VALUE(getName())
                                                     << "\n[LOG] ## param_value = " << value);
        value = 1.0f;
    }
    const std::int32_t index
        = count < 1 ? 0 : std::clamp(static_cast<std::int32_t>(static_cast<float>(count) * value), 0, count - 1);
    mDisplayValue = mParamToDisplay.empty() ? 0 : mParamToDisplay[static_cast<std::size_t>(index)];
    UpdateTextValue();
    if (auto* signal = GetDiscreteValueChangedSignal())
        (*signal)(index);
}

std::string Combobox::CutToLimit(const std::string& inText) const
{
    if (mNbCharMax < 0 || inText.size() <= static_cast<std::size_t>(mNbCharMax))
        return inText;
    // Never inside a character: a cut byte of a multi-byte character goes with it.
    std::size_t length = static_cast<std::size_t>(mNbCharMax);
    while (length > 0 && IsUtf8Continuation(inText[length]))
        --length;
    return inText.substr(0, length);
}

void Combobox::UpdateTextValue()
{
    const DeclarativeUI::IParameterController& parameter = GetParameter(kNoParamId);
    const std::int32_t index = parameter.GetDiscreteIndex();
    const std::vector<std::string> names = parameter.GetItemNames();
    if (index >= 0 && static_cast<std::size_t>(index) < names.size())
    {
        const std::string text = CutToLimit(GetItemText(index));
        // The shown text stays fixed with a default text; listeners still hear the item.
        ADrawable::SetText(mDefaultText.empty() ? text : mDefaultText);
        FireTextChanged(text);
        if (mSwitchIdx != nullptr)
            (*mSwitchIdx)(index);
    }
    else
    {
        BREVONI_LOG("parameters", CLog::kError,
                    "Combobox::UpdateTextValue failed" << "\n[LOG] ## item_index = " << index
                                                       << BREVONI_NAMED_VALUE(getName())
                                                       << "\n[LOG] ## GetParameterController().GetTextArray().size() = "
                                                       << names.size());
    }
    repaint();
}

std::int32_t Combobox::GetParamIdxDisplayed()
{
    if (mDisplayValue == -1)
        return -1;
    if (mDisplayToParam.empty())
        return 0;
    if (mDisplayValue < 0 || static_cast<std::size_t>(mDisplayValue) >= mDisplayToParam.size())
    {
        BREVONI_LOG("parameters", CLog::kError,
                    "Combobox::UpdateTextValue failed - invalid mDisplayValue"
                        << BREVONI_NAMED_VALUE(mDisplayValue) << BREVONI_NAMED_VALUE(mDisplayToParam.size()));
        return -1;
    }
    return mDisplayToParam[static_cast<std::size_t>(mDisplayValue)];
}

void Combobox::UpdateModelFromView()
{
    std::int32_t value = 0;
    if (!mDisplayToParam.empty())
    {
        value = GetParamIdxDisplayed();
        if (value == -1)
            return;
    }
    DeclarativeUI::IParameterController& parameter = GetParameter(kNoParamId);
    const float normalized = ValueOfIndex(value);
    // Picking the entry already shown edits nothing: an empty gesture would still
    // reach the host's undo history and automation lanes.
    if (normalized != parameter.GetNormalizedValue())
    {
        parameter.BeginGesture();
        SetActiveNormalizedValue(normalized, true);
        parameter.EndGesture();
    }
    if (auto* signal = GetValueChangedWithIdSignal())
        (*signal)(static_cast<int>(GetParamIdFromIdx(std::int32_t{0})), normalized);
}

void Combobox::SwitchToIdx(std::int32_t inValueIndex)
{
    const float normalized = ValueOfIndex(inValueIndex);
    SetActiveNormalizedValue(normalized, true);
    if (auto* signal = GetValueChangedWithIdSignal())
        (*signal)(static_cast<int>(GetParamIdFromIdx(std::int32_t{0})), normalized);
}

// With nothing displayed there is no item to step to.
void Combobox::SetNextItem()
{
    if (mDisplayedCount == 0)
        return;
    mDisplayValue = static_cast<std::int32_t>((static_cast<std::uint32_t>(mDisplayValue) + 1u) % mDisplayedCount);
    UpdateModelFromView();
}

void Combobox::SetPreviousItem()
{
    if (mDisplayedCount == 0)
        return;
    const auto count = static_cast<std::int32_t>(mDisplayedCount);
    const std::int32_t previous = (mDisplayValue - 1) % count;
    mDisplayValue = previous < 0 ? previous + count : previous;
    UpdateModelFromView();
}

void Combobox::FireClickOnItem(std::int32_t inIndex)
{
    if (mClickOnItem != nullptr)
        (*mClickOnItem)(inIndex);
}

// ---- Pop-up menu ----

void Combobox::AddMenuEntry(juce::PopupMenu& ioMenu, std::int32_t inPosition, bool inWithIcon)
{
    const std::int32_t value = mDisplayToParam[static_cast<std::size_t>(inPosition)];
    const std::string text = GetItemText(value);
    const bool current = inPosition == mDisplayValue;
    if (!inWithIcon)
    {
        ioMenu.addItem(inPosition + 1, juce::String::fromUTF8(text.c_str()), current || !IsItemDisabled(value),
                       current);
        return;
    }
    const int height = mItemHeight > 0 ? static_cast<int>(static_cast<float>(getHeight()) * mItemHeightRatio)
                                       : getHeight();
    auto item = std::make_unique<ComboboxIconItem>(text, GetPaintFont(), mHoverColour, mTextColour,
                                                   current ? mBgActiveColour : juce::Colour(kUnsetColour));
    ioMenu.addCustomItem(inPosition + 1, *item, getWidth(), height, true);
    mIconItems.push_back(std::move(item));
}

juce::PopupMenu Combobox::CreateMenu()
{
    mIconItems.clear();
    juce::PopupMenu menu;
    if (mHeader)
    {
        const std::string header = mHeaderName.empty() ? GetParamName(kNoParamId) : mHeaderName;
        menu.addSectionHeader(juce::String::fromUTF8(header.c_str()));
    }
    for (std::size_t position = 0; position < mMainListCount && position < mDisplayToParam.size(); ++position)
        AddMenuEntry(menu, static_cast<std::int32_t>(position), mUsesIcon);
    for (const SubMenu& subMenu : mSubMenus)
    {
        juce::PopupMenu entries;
        for (const std::int32_t position : subMenu.mPositions)
            AddMenuEntry(entries, position, false);
        menu.addSubMenu(juce::String::fromUTF8(subMenu.mTitle.c_str()), entries, true);
    }
    menu.setLookAndFeel(&getLookAndFeel());
    return menu;
}

void Combobox::ShowPopup()
{
    juce::PopupMenu menu = CreateMenu();
    auto options = juce::PopupMenu::Options().withTargetComponent(this).withMinimumWidth(0);
    if (mItemHeight > 0)
        options = options.withMaximumNumColumns(1).withStandardItemHeight(
            static_cast<int>(GetScale() * static_cast<double>(mItemHeight)));
    // No modal loop inside the host's callbacks: the choice arrives later, and only a
    // combo box still alive takes it. The entries drawn as components live until then.
    auto iconItems = std::make_shared<std::vector<std::unique_ptr<ComboboxIconItem>>>(std::move(mIconItems));
    mIconItems.clear();
    menu.showMenuAsync(
        options, CallGuard::Wrap(getName().toStdString(), "Menu choice",
                                 [safeThis = juce::Component::SafePointer<Combobox>(this), iconItems](int inChoice) {
                                     if (safeThis != nullptr)
                                         safeThis->ApplyMenuChoice(inChoice);
                                     iconItems->clear();
                                 }));
}

void Combobox::ApplyMenuChoice(int inChoice)
{
    if (inChoice <= 0)
        return;
    mDisplayValue = inChoice - 1;
    UpdateModelFromView();
    FireClickOnItem(mDisplayValue);
}

// ---- Mouse ----

bool Combobox::AcceptsPress(const juce::MouseEvent& inEvent)
{
    DeclarativeUI::IParameterController& parameter = GetParameter(kNoParamId);
    const bool learning = parameter.SelectForMidiLearn(inEvent.mods.isRightButtonDown(), false);
    if (IsEnabledWithAncestors() && !learning && parameter.HasName() && !parameter.GetItemNames().empty())
        return true;
    if (!parameter.HasName())
        BREVONI_LOG("parameters", CLog::kError, "invalid controller for param " << parameter.GetParamId());
    return false;
}

void Combobox::mouseDown(const juce::MouseEvent& inEvent)
{
    if (!AcceptsPress(inEvent))
        return;
    SmartComponent::mouseDown(inEvent);
    if (mShowPopup)
        ShowPopup();
}

// ---- Painting and layout ----

juce::Rectangle<int> Combobox::GetDropDownArea() const
{
    return {getWidth() - getHeight(), 0, getHeight(), getHeight()};
}

void Combobox::PaintComponent(juce::Graphics& inGraphics)
{
    SmartComponent::PaintComponent(inGraphics);
    if (mDisplayDropDown)
    {
        inGraphics.setFont(mDropDownFont.withHeight(static_cast<float>(getHeight())));
        inGraphics.setColour(mDropDownColour);
        inGraphics.drawText(juce::String::fromUTF8(kDropDownGlyph), GetDropDownArea(),
                            juce::Justification::centredLeft, false);
    }
    PaintLearnOverlay(inGraphics);
}

void Combobox::PaintLearnOverlay(juce::Graphics& inGraphics)
{
    const juce::Colour overlay(GetEntryCount() > 0 && IsEnabledWithAncestors() ? GetOverlay(0).GetOverlayArgb()
                                                                               : kUnsetColour);
    if (!IsUnsetColour(overlay))
    {
        if (GetOverlay(0).IsSelected())
        {
            inGraphics.setColour(juce::Colours::black);
            inGraphics.drawRoundedRectangle(getLocalBounds().toFloat().reduced(1.0f), 1.0f, 2.0f);
        }
        inGraphics.setColour(overlay);
        if (juce::Image* image = HasNamedImages("bg-image") ? GetImage("bg-image") : nullptr)
            inGraphics.drawImage(*image, getLocalBounds().toFloat(), juce::RectanglePlacement::stretchToFit, true);
        else
            inGraphics.fillAll();
        return;
    }
    if (!IsEnabledWithAncestors() && mDisabledVeilColour.getAlpha() != 0)
    {
        inGraphics.setColour(mDisabledVeilColour);
        inGraphics.fillAll();
    }
}

void Combobox::UpdateAfterChildrenLoading()
{
    SmartComponent::UpdateAfterChildrenLoading();
    if (mItemHeight > 0 && getHeight() > 0)
        mItemHeightRatio = static_cast<float>(mItemHeight) / static_cast<float>(getHeight());
    if (mDisplayDropDown && getWidth() > 0)
    {
        // The text ends half a height short of the right edge, clear of the glyph.
        const float textLeft = std::trunc(mTextRelBounds.getX() * static_cast<float>(getWidth()));
        const float width = static_cast<float>(getWidth() - getHeight() / 2) - textLeft;
        mTextRelBounds.setWidth(std::max(width, 0.0f) / PixelWidth());
    }
}

// ---- Signals and slots ----

bool Combobox::RegisterSignalByName(const std::string& inName)
{
    const auto make = [this, &inName](std::unique_ptr<boost::signals2::signal<void(int)>>& ioSignal) {
        if (ioSignal == nullptr)
        {
            ioSignal = std::make_unique<boost::signals2::signal<void(int)>>();
            RegisterSignal(inName, ioSignal.get());
        }
        return true;
    };
    if (inName == "SwitchIdx")
        return make(mSwitchIdx);
    if (inName == "ClickOnItem")
        return make(mClickOnItem);
    return SmartComponent::RegisterSignalByName(inName);
}

bool Combobox::RegisterSlotByName(const std::string& inName)
{
    using VoidSlot = std::function<void()>;
    using IntSlot = std::function<void(int)>;
    if (inName == "SetNextItem")
        return RegisterSlot(inName, VoidSlot([this] { SetNextItem(); }));
    if (inName == "SetPreviousItem")
        return RegisterSlot(inName, VoidSlot([this] { SetPreviousItem(); }));
    if (inName == "SwitchToIdx")
        return RegisterSlot(inName, IntSlot([this](int inIndex) { SwitchToIdx(inIndex); }));
    if (inName == "SetItemDisabled")
        return RegisterSlot(inName, std::function<void(int, int)>([this](int inIndex, int inDisabled) {
                                SetItemDisabled(inIndex, inDisabled != 0);
                            }));
    if (inName == "SetAllItemDisabled")
        return RegisterSlot(inName, IntSlot([this](int inDisabled) {
                                std::fill(mDisabled.begin(), mDisabled.end(), inDisabled != 0);
                            }));
    if (inName == "SetItemText")
        return RegisterSlot(inName,
                            std::function<void(const std::string&, int)>([this](const std::string& inText, int inIndex) {
                                mItemTexts[inIndex] = inText;
                                UpdateTextValue();
                            }));
    if (inName == "OpenDropDown")
        return RegisterSlot(inName, VoidSlot([this] { ShowPopup(); }));
    return SmartComponent::RegisterSlotByName(inName);
}
} // namespace Brevoni::JuceBrevoniLib
