#include "widgets/selectors/PartialSelector.h"

#include "DeclarativeUI/builder/ComponentRegistry.h"
#include "DeclarativeUI/smart/IParameterController.h"
#include "DeclarativeUI/builder/ParametersAttributes.h"
#include "DeclarativeUI/builder/UIBuilder.h"
#include "widgets/selectors/ComponentFlasher.h"

#include "look/AColour.h"
#include "basictools/CException.h"
#include "basictools/StringTools.h"
#include "basictools/description/UIBuilderUtils.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
constexpr const char* kSource = "jucebrevonilib/src/widgets/PartialSelector";
constexpr int kBlinkLength = 800;
constexpr int kBlinkPeriod = 200;
constexpr int kActiveBlinkLength = 900;
constexpr int kActiveBlinkPeriod = 300;

struct Reader
{
    const XMLNode& mElement;
    const XMLNode* mStyle;
    const UIBuildContext& mContext;

    const XMLAttribute* Find(const char* inKey) const { return GetAttributeNode(inKey, &mElement, mStyle); }
    std::string Text(const char* inKey, const std::string& inDefault) const
    {
        const XMLAttribute* given = Find(inKey);
        return given != nullptr ? ExpandConstants(std::string(given->value(), given->value_size()),
                                                  mContext.mStringConstants)
                                : inDefault;
    }
    juce::Colour Colour(const char* inKey) const
    {
        const XMLAttribute* given = Find(inKey);
        return given != nullptr ? GetColourFromAttribute(given, mContext) : juce::Colour(0u);
    }
    bool Flag(const char* inKey, bool inDefault, bool inElementOnly = false) const
    {
        const XMLAttribute* given = inElementOnly ? mElement.first_attribute(inKey) : Find(inKey);
        return given != nullptr ? GetBoolAttribute(given, mElement.name()) : inDefault;
    }
};

PartialSelector::Looks ReadLooks(const Reader& inReader)
{
    PartialSelector::Looks looks;
    looks.mImageMode = inReader.Find("partial-img-path") != nullptr;
    looks.mFlash = inReader.Flag("flash-partial", false);
    looks.mUsesAlphas = inReader.Flag("uses-alphas", false);
    if (!looks.mImageMode)
    {
        looks.mPlain = inReader.Colour("partial-default-color");
        looks.mHover = inReader.Colour("partial-hover-color");
        looks.mSelected = inReader.Colour("partial-selected-color");
        looks.mActive = inReader.Colour("partial-active-color");
        return looks;
    }
    looks.mFolder = inReader.Text("partial-img-path", "");
    if (inReader.Find("partial-default-img") == nullptr)
        throw CException("Partial Editor - Missing default image suffix", kSource, __LINE__);
    looks.mPlainSuffix = inReader.Text("partial-default-img", "");
    looks.mSelectedSuffix = inReader.Text("partial-selected-img", looks.mPlainSuffix);
    looks.mDimmedSuffix = inReader.Text("partial-disabled-img", looks.mPlainSuffix);
    looks.mActiveSuffix = inReader.Text("partial-active-img", looks.mPlainSuffix);
    return looks;
}

DeclarativeUI::SmartComponent* CreatePartialSelector(DeclarativeUI::ComponentCreation& ioCreation)
{
    UIBuildContext& context = ioCreation.mBuilder.GetContext();
    const XMLNode& element = ioCreation.mElement;
    const XMLNode* style = GetPredefinedStyleNode(element.first_attribute("predefined-style"),
                                                  context.mPredefinedStyles, context.mStringConstants);
    const Reader reader{element, style, context};
    const int count = GetIntAttribute("nb-partial", &element, style, 12, context, INT_MAX);
    if (count < 0)
        throw CException("Partial Editor - " + ioCreation.mTitle + ": nb-partial cannot be negative", kSource,
                         __LINE__);
    const DeclarativeUI::ParametersAttributes parameters
        = DeclarativeUI::GetParametersAttributes(ioCreation.mElement, ioCreation.mTitle, context);
    auto selector = std::make_unique<PartialSelector>(ioCreation.mTitle, &ioCreation.mBuilder,
                                                      DeclarativeUI::ListedParamIds(parameters),
                                                      static_cast<std::size_t>(count), ReadLooks(reader));
    if (reader.Find("allow-empty-selection") != nullptr)
        selector->SetAllowEmptySelection(reader.Flag("allow-empty-selection", true));
    if (element.first_attribute("allow-multiple-selection") != nullptr)
        selector->SetAllowMultipleSelection(reader.Flag("allow-multiple-selection", true, true));
    if (reader.Find("multi-select-order") != nullptr)
        selector->SetNewestIsLastActive(reader.Flag("multi-select-order", true));
    return selector.release();
}
} // namespace

void PartialSelector::RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry)
{
    ioRegistry.Register("partialselector", CreatePartialSelector);
}

PartialSelector::PartialSelector(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                                 const ParamIds& inIds, std::size_t inItemCount, Looks inLooks)
    : SCList(inName, false), IViewControlled(inGenerator, inIds, this), mIds(inIds), mDimOffset(inItemCount + 1),
      mKeepOffset(2 * inItemCount + 1), mLooks(std::move(inLooks)), mItemCount(inItemCount)
{
    SetFitOnChildResize(true);
    if (mLooks.mUsesAlphas)
    {
        mSavedForegrounds.assign(mItemCount, juce::Colour(kUnsetColour));
        mSavedBackgrounds.assign(mItemCount, juce::Colour(kUnsetColour));
    }
    RegisterSlot<void(const std::string&, int)>("PartialSelect_LastActive",
                                                [this](const std::string&, int inIndex) { SetActivePartial(inIndex); });
    RegisterSlot<void(int, int)>("PartialSelect_UpdateItemStatus",
                                 [this](int inIndex, int) { UpdateItemStatus(inIndex); });
    RegisterSlot<void()>("PartialSelect_SendAllStatus", [this] { RefreshAll(); });
    RegisterSlot<void(int)>("PartialSelect_Blink",
                            [this](int inIndex) { Blink(inIndex, kBlinkLength, kBlinkPeriod); });
    RegisterSlot<void()>("PartialSelect_BlinkActive",
                         [this] { Blink(ActiveIndex(), kActiveBlinkLength, kActiveBlinkPeriod); });
    RegisterSignal("PartialSelect_ItemStatus", &mItemStatus);
    RegisterSignal("PartialSelect_LastActiveSignal", &mLastActive);
}

PartialSelector::~PartialSelector()
{
    stopTimer();
    mFlasher.reset();
}

int PartialSelector::ItemCount() const
{
    return static_cast<int>(std::min(mItemCount, SCList::GetItemCount()));
}

float PartialSelector::ValueAt(std::size_t inPosition)
{
    return inPosition < mIds.size() ? GetParameter(mIds[inPosition]).GetNormalizedValue() : 0.0f;
}

int PartialSelector::ActiveIndex()
{
    return GetParameter(mIds.front()).GetDiscreteIndex() - 1;
}

void PartialSelector::UpdateAfterChildrenLoading()
{
    SCList::UpdateAfterChildrenLoading();
    if (mLooks.mUsesAlphas)
        for (std::size_t index = 0; index < std::min(mItemCount, SCList::GetItemCount()); ++index)
        {
            DeclarativeUI::SmartComponent& item = *GetItem(index);
            mSavedForegrounds[index] = item.GetForegroundColour();
            mSavedBackgrounds[index] = item.GetBackgroundColour();
            item.SetForegroundColour(juce::Colour(kUnsetColour));
        }
    if (!mLooks.mFlash)
        return;
    ComponentFlasher::Settings settings;
    settings.mFadeInTicks = 2;
    settings.mFadeOutTicks = 4;
    mFlasher = std::make_unique<ComponentFlasher>(getName().toStdString() + "flash-box-opt-", settings);
    for (std::size_t item = 0; item < SCList::GetItemCount(); ++item)
        mFlasher->AddComponent(GetItem(item), ComponentFlasher::kBackground, juce::Colour(kUnsetColour));
}

void PartialSelector::InitAfterAllGUILoaded(DeclarativeUI::SmartComponent* inRoot)
{
    SmartComponent::InitAfterAllGUILoaded(inRoot);
    const int active = ActiveIndex();
    SetLastActive(active, true);
    SetActivePartial(active);
    RefreshAll();
}

void PartialSelector::SetActivePartial(int inIndex)
{
    if (inIndex >= static_cast<int>(mItemCount))
        return;
    mLastActive(inIndex);
    DeclarativeUI::IParameterController& active = GetParameter(mIds.front());
    const int last = active.GetItemCount() - 1;
    // A step count that is not one per item and none is held to the steps it has.
    const int step = std::clamp(inIndex + 1, 0, std::max(last, 0));
    SetNormalizedValue(mIds.front(), last > 0 ? static_cast<float>(step) / static_cast<float>(last) : 0.0f, true);
    const std::vector<std::int32_t>& highlighted = GetHistory();
    for (std::size_t item = 0; item < mItemCount && item + 1 < mIds.size(); ++item)
    {
        const bool selected
            = std::find(highlighted.begin(), highlighted.end(), static_cast<std::int32_t>(item)) != highlighted.end();
        SetNormalizedValue(mIds[item + 1], selected ? 1.0f : 0.0f, true);
    }
}

void PartialSelector::UpdateItemStatus(int inIndex)
{
    if (inIndex < 0 || inIndex >= ItemCount())
        return;
    const auto index = static_cast<std::size_t>(inIndex);
    DeclarativeUI::SmartComponent& item = *GetItem(index);
    const bool selected = ValueAt(index + 1) != 0.0f;
    const float keep = ValueAt(mKeepOffset + index);
    const float dim = ValueAt(mDimOffset + index);
    juce::Colour colour = mLooks.mPlain;
    std::string suffix = mLooks.mPlainSuffix;
    int status = kPlain;
    const bool active = inIndex == ActiveIndex();
    if (mLooks.mUsesAlphas && !active)
    {
        item.SetForegroundColour(juce::Colour(kUnsetColour));
        item.SetForegroundGradient(false);
    }
    if (active)
    {
        status = kActive;
        if (mLooks.mUsesAlphas)
            MarkActiveWithGradient(item, index);
        else
        {
            colour = mLooks.mActive;
            suffix = mLooks.mActiveSuffix;
        }
    }
    else if (selected)
    {
        status = kSelected;
        colour = mLooks.mUsesAlphas ? mSavedBackgrounds[index] : mLooks.mSelected;
        suffix = mLooks.mSelectedSuffix;
    }
    else if (keep != 0.0f || (!mAnyKept && dim == 0.0f))
    {
        if (item.isMouseOver(false))
        {
            status = kHovered;
            colour = mLooks.mHover;
        }
    }
    else
        suffix = mLooks.mDimmedSuffix;
    mItemStatus(inIndex, status);
    if (mLooks.mImageMode)
        ShowPicture(item, inIndex, suffix);
    else
        item.SetBackgroundColour(colour);
    item.repaint();
}

// The item's own foreground colour, fading from three quarters of its alpha at the
// bottom to the item's background at the top.
void PartialSelector::MarkActiveWithGradient(DeclarativeUI::SmartComponent& ioItem, std::size_t inIndex) const
{
    const juce::Colour own = mSavedForegrounds[inIndex];
    ioItem.SetForegroundColour(own);
    ioItem.SetForegroundGradient(true);
    const auto alpha = static_cast<juce::uint8>(std::min(std::lround(own.getAlpha() * 0.75), 255L));
    ioItem.SetGradient(1, true, own.withAlpha(alpha), 1.0f, false);
}

// A picture that cannot be found leaves the item's previous one.
void PartialSelector::ShowPicture(DeclarativeUI::SmartComponent& ioItem, int inIndex, const std::string& inSuffix)
{
    if (ioItem.AddImage("bg-image", mLooks.mFolder + "/" + std::to_string(inIndex + 1) + inSuffix + ".png", false))
        ioItem.SetImage("bg-image");
}

void PartialSelector::RefreshAll()
{
    for (int item = 0; item < static_cast<int>(mItemCount); ++item)
        UpdateItemStatus(item);
}

void PartialSelector::ParamChanged(std::uint32_t inId)
{
    const auto found = std::find(mIds.begin(), mIds.end(), inId);
    if (found == mIds.end())
        return;
    const auto position = static_cast<std::size_t>(found - mIds.begin());
    if (position == 0)
        UpdateItemStatus(ActiveIndex());
    else if (position <= mItemCount)
        UpdateItemStatus(static_cast<int>(position) - 1);
    else
    {
        mAnyKept = false;
        for (std::size_t item = 0; item < mItemCount; ++item)
            mAnyKept = mAnyKept || (mKeepOffset + item < mIds.size() && ValueAt(mKeepOffset + item) == 1.0f);
        RefreshAll();
    }
    repaint();
}

void PartialSelector::Blink(int inIndex, int inLength, int inPeriod)
{
    if (inIndex < 0 || inIndex >= static_cast<int>(kBlinkSlots) || inIndex >= ItemCount())
        return;
    mBlinkCountdowns[std::size_t(inIndex)] = inLength;
    if (!isTimerRunning())
        startTimer(inPeriod);
}

void PartialSelector::OnTimer()
{
    const int period = std::max(getTimerInterval(), 1);
    bool blinking = false;
    for (std::size_t slot = 0; slot < kBlinkSlots; ++slot)
    {
        int& countdown = mBlinkCountdowns[slot];
        if (countdown <= 0)
        {
            UpdateItemStatus(static_cast<int>(slot));
            continue;
        }
        blinking = true;
        if (slot < SCList::GetItemCount())
        {
            DeclarativeUI::SmartComponent& item = *GetItem(slot);
            if (mFlasher != nullptr)
                mFlasher->FlashComponent(&item);
            if (mLooks.mImageMode)
                ShowPicture(item, static_cast<int>(slot),
                            countdown % (2 * period) != 0 ? mLooks.mActiveSuffix : mLooks.mDimmedSuffix);
            item.repaint();
        }
        countdown -= period;
    }
    if (!blinking)
        stopTimer();
}

void PartialSelector::RefreshItem(const DeclarativeUI::SmartComponent* inItem)
{
    for (std::size_t item = 0; item < SCList::GetItemCount(); ++item)
        if (GetItem(item) == inItem && GetItem(item) != GetLastActiveItem())
            UpdateItemStatus(static_cast<int>(item));
}

void PartialSelector::OnComponentMouseEnter(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent)
{
    SCList::OnComponentMouseEnter(inComponent, inEvent);
    RefreshItem(inComponent);
}

void PartialSelector::OnComponentMouseExit(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent)
{
    SCList::OnComponentMouseExit(inComponent, inEvent);
    RefreshItem(inComponent);
}
} // namespace Brevoni::JuceBrevoniLib
