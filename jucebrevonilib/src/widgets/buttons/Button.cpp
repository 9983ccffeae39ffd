#include "widgets/buttons/Button.h"

#include "DeclarativeUI/builder/ComponentRegistry.h"
#include "DeclarativeUI/signals/OnDemandSignal.h"
#include "DeclarativeUI/builder/UIBuilder.h"

#include <functional>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
using DeclarativeUI::Emit;
using DeclarativeUI::MakeSignal;

DeclarativeUI::SmartComponent* CreateButton(DeclarativeUI::ComponentCreation& ioCreation, bool inWithIcon)
{
    const UIBuildContext& context = ioCreation.mBuilder.GetContext();
    const ToggleAttributes toggle = Button::GetToggleAttribute(ioCreation.mElement, context);
    auto button = std::make_unique<Button>(ioCreation.mTitle, toggle.mIsToggle);
    button->SetToggleAttributes(toggle);
    if (inWithIcon)
        button->SetIconAttributes(Button::GetIconAttribute(ioCreation.mElement, context));
    return button.release();
}
} // namespace

Button::Button(const std::string& inTitle, bool inToggle) : SmartComponent(inTitle), mToggle(inToggle) {}

Button::~Button() = default;

void Button::RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry)
{
    ioRegistry.Register("button", [](DeclarativeUI::ComponentCreation& ioCreation) {
        return CreateButton(ioCreation, false);
    });
    ioRegistry.Register("icon-button", [](DeclarativeUI::ComponentCreation& ioCreation) {
        return CreateButton(ioCreation, true);
    });
}

// ---- State ----

void Button::SetToggleState(bool inState)
{
    if (inState != mToggleState)
        SwapTexts(inState);
    ApplyStateColours(inState);
    if (inState != mToggleState)
    {
        mToggleState = inState;
        FireStateChange();
        repaint();
    }
    Emit(mStatus, mToggleState ? 1 : 0);
}

void Button::SwapTexts(bool inState)
{
    if (!mActiveIconText.empty())
    {
        if (!mActiveText.empty())
        {
            if (inState)
                mInactiveText = GetText();
            SetText(inState ? mActiveText : mInactiveText);
        }
        if (mIcon.mHasIcon)
        {
            if (inState)
                mSavedIconText = mIcon.mIconText;
            mIcon.mIconText = inState ? mActiveIconText : mSavedIconText;
            UpdateIconLayout();
        }
        return;
    }
    if (mActiveText.empty())
        return;
    if (mIcon.mHasIcon)
    {
        // An icon button's text is its glyph: the active text stands in for it.
        if (inState)
            mInactiveText = mIcon.mIconText;
        mIcon.mIconText = inState ? mActiveText : mInactiveText;
        UpdateIconLayout();
        return;
    }
    if (inState)
        mInactiveText = GetText();
    SetText(inState ? mActiveText : mInactiveText);
}

void Button::ApplyStateColours(bool inState)
{
    // Before loading the off colours are not known yet: applying them would blank
    // the text and lose the hover colour the description gives afterwards.
    if (mLoaded)
        ApplyStateTextAndBackground(inState);
    if (mTextGlowFollowsState)
        mTextGlow = inState;
    if (mInnerShadowRadius > 0.0f)
        mInnerShadowMode = inState ? mInnerShadowOn : mInnerShadowOff;
}

void Button::SetBackgroundColours(juce::Colour inNormal, juce::Colour inToggled)
{
    mBackgroundColoursSet = true;
    mInactiveBackgroundColour = inNormal;
    mActiveBackgroundColour = inToggled;
    ApplyStateTextAndBackground(mToggleState);
    repaint();
}

void Button::ApplyStateTextAndBackground(bool inState)
{
    if (mTextColoursSet)
        SmartComponent::SetTextColour(inState ? mActiveTextColour : mInactiveTextColour);
    if (mBackgroundColoursSet)
    {
        mBgColour = inState ? mActiveBackgroundColour : mInactiveBackgroundColour;
        if (!mHoverColourSaved)
        {
            mSavedHoverColour = mHoverColour;
            mHoverColourSaved = true;
        }
        if (inState)
            SetHoverColour(IsUnsetColour(mHoverActiveColour) ? mActiveBackgroundColour : mHoverActiveColour);
        else
            SetHoverColour(mSavedHoverColour);
    }
    if (mBorderColoursSet)
        mBorderColour = inState ? mActiveBorderColour : mInactiveBorderColour;
}

void Button::FireStateChange()
{
    const int state = mToggleState ? 1 : 0;
    Emit(mStateChanged, state);
    Emit(mStateChangedInverted, 1 - state);
    if (mToggleState)
        Emit(mSwitchedOn);
    else
        Emit(mSwitchedOff);
    // A listener may stop listening while it hears of the change.
    const std::set<DeclarativeUI::ISmartComponentListener*> listeners(mListeners);
    for (DeclarativeUI::ISmartComponentListener* listener : listeners)
        listener->OnButtonStateChanged(this);
}

void Button::SetBackgroundColour(juce::Colour inColour)
{
    mBgColour = inColour;
    repaint();
}

void Button::SetTextColorInactive(juce::Colour inColour)
{
    mTextColoursSet = true;
    mInactiveTextColour = inColour;
    if (!mToggleState)
        SmartComponent::SetTextColour(inColour);
}

void Button::SetTextColorActive(juce::Colour inColour)
{
    mTextColoursSet = true;
    mActiveTextColour = inColour;
    if (mToggleState)
        SmartComponent::SetTextColour(inColour);
}

// ---- Mouse ----

void Button::mouseDown(const juce::MouseEvent& inEvent)
{
    if (!IsEnabledWithAncestors())
        return;
    if (mClickOnMouseDown && (!mRightClickOnly || inEvent.mods.isRightButtonDown()))
        SetToggleState(!mToggleState);
    SmartComponent::mouseDown(inEvent);
}

void Button::mouseUp(const juce::MouseEvent& inEvent)
{
    if (!IsEnabledWithAncestors())
        return;
    if (!mToggle)
        SetToggleState(false);
    // A release away from the button is no click: it neither toggles nor reports.
    if (!contains(inEvent.getPosition()))
        return;
    if (mToggle && !mClickOnMouseDown && (!mRightClickOnly || inEvent.mods.isRightButtonDown()))
        SetToggleState(!mToggleState);
    SmartComponent::mouseUp(inEvent);
}

void Button::mouseEnter(const juce::MouseEvent& inEvent)
{
    const bool activeLook = mTextColoursSet && mToggleState;
    if (!IsUnsetColour(mHoverTextColour))
    {
        if (activeLook)
            SmartComponent::SetTextColour(mActiveTextColour);
        else if (IsEnabledWithAncestors())
            SmartComponent::SetTextColour(mHoverTextColour);
        repaint();
    }
    if (!IsUnsetColour(mHoverBorderColour))
    {
        mBorderColour = mBorderColoursSet && mToggleState ? mActiveBorderColour : mHoverBorderColour;
        repaint();
    }
    if (HasDistinctHoverOffImage())
        repaint();
    SmartComponent::mouseEnter(inEvent);
}

void Button::mouseExit(const juce::MouseEvent& inEvent)
{
    const bool hoverText = !IsUnsetColour(mHoverTextColour);
    const bool hoverBorder = !IsUnsetColour(mHoverBorderColour);
    if (hoverText)
        SmartComponent::SetTextColour(mTextColoursSet && mToggleState ? mActiveTextColour : mInactiveTextColour);
    if (hoverBorder)
        mBorderColour = mToggleState ? mActiveBorderColour : mInactiveBorderColour;
    if (hoverText || hoverBorder || mHoverColour.getAlpha() != 0 || HasDistinctHoverOffImage())
        repaint();
    SmartComponent::mouseExit(inEvent);
}

bool Button::HasDistinctHoverOffImage() const
{
    std::string hoverOff;
    std::string off;
    for (const NamedImage& image : mNamedImages)
    {
        if (image.mKey == "img-hover-off")
            hoverOff = image.mPath;
        else if (image.mKey == "img-off")
            off = image.mPath;
    }
    return !hoverOff.empty() && hoverOff != off;
}

// ---- Life cycle ----

void Button::enablementChanged()
{
    SmartComponent::enablementChanged();
    const bool enabled = IsEnabledWithAncestors();
    if (!enabled && HasNamedImages("img-disable"))
        return;
    for (const char* key : {"img-hover-on", "img-on", "img-hover-off", "img-off"})
        if (HasNamedImages(key))
            return;
    mForegroundColour = enabled ? mSavedForegroundColour : mDisabledVeilColour;
    repaint();
}

void Button::UpdateAfterChildrenLoading()
{
    mLoaded = true;
    mInactiveTextColour = mTextColour;
    if (IsUnsetColour(mActiveTextColour))
        mActiveTextColour = mTextColour;
    mInactiveBackgroundColour = mBgColour;
    if (IsUnsetColour(mActiveBackgroundColour))
        mActiveBackgroundColour = mBgColour;
    mInactiveBorderColour = mBorderColour;
    if (IsUnsetColour(mActiveBorderColour))
        mActiveBorderColour = mBorderColour;
    if (!IsUnsetColour(mSavedForegroundColour))
        mSavedForegroundColour = mForegroundColour;

    const float width = static_cast<float>(getWidth());
    const float height = static_cast<float>(getHeight());
    if (mIcon.mHasIcon && width > 0.0f && height > 0.0f)
    {
        const float size = mIcon.mIconSize > 0.0f ? mIcon.mIconSize : GetPaintFont().getHeight();
        mIcon.mIconSize = size / width;
        if (!mIcon.mRectangleUnset)
        {
            mIcon.mX /= width;
            mIcon.mW = mIcon.mW != 0.0f ? mIcon.mW / width : 1.0f - mIcon.mX;
            mIcon.mY /= height;
            mIcon.mH = mIcon.mH != 0.0f ? mIcon.mH / height : 1.0f - mIcon.mY;
        }
    }
    if (mInnerShadowRadius > 0.0f)
    {
        mInnerShadowOff = mInnerShadowMode;
        if (mToggleState)
            mInnerShadowMode = mInnerShadowOn;
    }
    UpdateIconLayout();
}

void Button::InitAfterAllGUILoaded(DeclarativeUI::SmartComponent* /*inRoot*/)
{
    Emit(mStatus, mToggleState ? 1 : 0);
}

void Button::UpdateChildrenBounds()
{
    SmartComponent::UpdateChildrenBounds();
    UpdateIconLayout();
}

// ---- Signals and slots ----

bool Button::RegisterSignalByName(const std::string& inName)
{
    if (inName == "ToggleStateChanged")
        return MakeSignal(*this, inName, mStateChanged);
    if (inName == "ToggleStateChangedInverted")
        return MakeSignal(*this, inName, mStateChangedInverted);
    if (inName == "ToggleOn")
        return MakeSignal(*this, inName, mSwitchedOn);
    if (inName == "ToggleOff")
        return MakeSignal(*this, inName, mSwitchedOff);
    if (inName == "ToggleStatus")
        return MakeSignal(*this, inName, mStatus);
    return SmartComponent::RegisterSignalByName(inName);
}

bool Button::RegisterSlotByName(const std::string& inName)
{
    using VoidSlot = std::function<void()>;
    using TextSlot = std::function<void(const std::string&)>;
    const auto colourSlot = [this](bool& ioSetFlag, juce::Colour& ioColour, bool inWhenOn,
                                   std::function<void(juce::Colour)> inApply) {
        return TextSlot([this, &ioSetFlag, &ioColour, inWhenOn, inApply](const std::string& inText) {
            ioSetFlag = true;
            ioColour = GetColourFromHexString(inText);
            if (mToggleState == inWhenOn)
                inApply(ioColour);
            repaint();
        });
    };
    const auto textSlot = [this](std::string& ioText, bool inWhenOn) {
        return TextSlot([this, &ioText, inWhenOn](const std::string& inText) {
            ioText = inText;
            if (mToggleState == inWhenOn)
                SetText(inText);
            repaint();
        });
    };
    const auto applyText = [this](juce::Colour inColour) { SmartComponent::SetTextColour(inColour); };
    const auto applyBackground = [this](juce::Colour inColour) { mBgColour = inColour; };
    const auto applyBorder = [this](juce::Colour inColour) { mBorderColour = inColour; };

    if (inName == "SwitchOn")
        return RegisterSlot(inName, VoidSlot([this] { SetToggleState(true); }));
    if (inName == "SwitchOff")
        return RegisterSlot(inName, VoidSlot([this] { SetToggleState(false); }));
    if (inName == "InverseToggleState")
        return RegisterSlot(inName, VoidSlot([this] { SetToggleState(!mToggleState); }));
    if (inName == "ChangeToggleState")
        return RegisterSlot(inName, std::function<void(int)>([this](int inValue) { SetToggleState(inValue != 0); }));
    if (inName == "ChangeToggleStateBasedOnMiddle")
        return RegisterSlot(inName,
                            std::function<void(double)>([this](double inValue) { SetToggleState(inValue > 0.5); }));
    if (inName == "SetTextInactive")
        return RegisterSlot(inName, textSlot(mInactiveText, false));
    if (inName == "SetTextActive")
        return RegisterSlot(inName, textSlot(mActiveText, true));
    if (inName == "SetTextColorInactive")
        return RegisterSlot(inName, colourSlot(mTextColoursSet, mInactiveTextColour, false, applyText));
    if (inName == "SetTextColorActive")
        return RegisterSlot(inName, colourSlot(mTextColoursSet, mActiveTextColour, true, applyText));
    if (inName == "SetBackgroundColorInactive")
        return RegisterSlot(inName,
                            colourSlot(mBackgroundColoursSet, mInactiveBackgroundColour, false, applyBackground));
    if (inName == "SetBackgroundColorActive")
        return RegisterSlot(inName, colourSlot(mBackgroundColoursSet, mActiveBackgroundColour, true, applyBackground));
    if (inName == "SetBorderColorInactive")
        return RegisterSlot(inName, colourSlot(mBorderColoursSet, mInactiveBorderColour, false, applyBorder));
    if (inName == "SetBorderColorActive")
        return RegisterSlot(inName, colourSlot(mBorderColoursSet, mActiveBorderColour, true, applyBorder));
    if (inName == "SetIconText")
        return RegisterSlot(inName, TextSlot([this](const std::string& inText) {
                                mIcon.mIconText = inText;
                                UpdateIconLayout();
                                repaint();
                            }));
    return SmartComponent::RegisterSlotByName(inName);
}
} // namespace Brevoni::JuceBrevoniLib
