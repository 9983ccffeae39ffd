#pragma once

#include "DeclarativeUI/smart/IToggleButton.h"
#include "DeclarativeUI/smart/SmartComponent.h"

#include <boost/signals2/signal.hpp>

#include <cstdint>
#include <memory>
#include <string>

namespace Brevoni::JuceBrevoniLib
{
namespace DeclarativeUI
{
class ComponentRegistry;
}

// How a button draws a glyph of an icon font beside (or above) its text. Sizes and
// positions are pixels as read, and fractions of the button's size once it is laid out.
struct IconAttributes
{
    bool mHasIcon = false;
    std::string mIconText;
    std::string mIconFontFile = "fontawesome-webfont.ttf";
    juce::Font mIconFont;
    float mDeclaredSize = 0.0f;
    // 0 takes the drawable's font height.
    float mIconSize = 0.0f;
    float mX = 0.0f;
    float mY = 0.0f;
    float mW = 0.0f;
    float mH = 0.0f;
    // -1 while unset.
    float mMarginBefore = -1.0f;
    float mMarginAfter = -1.0f;
    bool mVerticalIcon = false;
    bool mTextBeforeIcon = false;
    // Margins are read as pixels and become fractions at the first layout with a width.
    bool mMarginsPending = true;
    bool mRectangleUnset = true;
};

// What a button element says about its states: images, toggling, and the texts and
// colours it takes while on or hovered. Unset colours are transparent white.
struct ToggleAttributes
{
    std::string mImageOn;
    std::string mImageHoverOn;
    std::string mImageOff;
    std::string mImageDisable;
    std::string mImageHoverOff;
    bool mIsToggle = true;
    bool mTriggerOnMouseDown = false;
    bool mRightClickOnly = false;
    juce::Colour mTextActive{kUnsetColour};
    juce::Colour mTextHover{kUnsetColour};
    juce::Colour mBackgroundActive{kUnsetColour};
    juce::Colour mBorderActive{kUnsetColour};
    juce::Colour mBorderHover{kUnsetColour};
    juce::Colour mHoverActive{kUnsetColour};
    std::string mActiveText;
    std::string mActiveIconText;
    bool mTextGlowFollowsState = false;
    std::int32_t mInnerShadowOn = 0;
};

// A push or toggle button. A toggle flips its state on a click before its listeners
// hear of the click, so that a tabbed group reads the new state; a push button is on
// only while pressed. Its texts, colours and images follow the state, and it can draw
// an icon glyph. Message thread only.
class Button : public DeclarativeUI::SmartComponent, public DeclarativeUI::IToggleButton
{
public:
    Button(const std::string& inTitle, bool inToggle);
    ~Button() override;

    // Adds the creators of "button" and "icon-button" to the component factory.
    static void RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry);

    void mouseEnter(const juce::MouseEvent& inEvent) override;
    void mouseExit(const juce::MouseEvent& inEvent) override;
    void mouseDown(const juce::MouseEvent& inEvent) override;
    void mouseUp(const juce::MouseEvent& inEvent) override;
    bool hitTest(int inX, int inY) override;
    void enablementChanged() override;
    void UpdateAfterChildrenLoading() override;
    void InitAfterAllGUILoaded(DeclarativeUI::SmartComponent* inRoot) override;
    void PaintComponent(juce::Graphics& inGraphics) override;
    void UpdateChildrenBounds() override;
    bool RegisterSignalByName(const std::string& inName) override;
    bool RegisterSlotByName(const std::string& inName) override;

    // Listeners hear of a change only; the looks of the state are applied again
    // even when the state stays.
    virtual void SetToggleState(bool inState);
    bool GetToggleState() const override { return mToggleState; }
    bool IsToggle() const { return mToggle; }
    bool TriggersOnMouseDown() const { return mClickOnMouseDown; }

    // The drawable's background, for buttons made in code: without an image, only a
    // visible background is hit.
    void SetBackgroundColour(juce::Colour inColour);
    // The backgrounds of the two states; the current one follows the toggle state.
    void SetBackgroundColours(juce::Colour inNormal, juce::Colour inToggled);
    void SetTextColorInactive(juce::Colour inColour);
    void SetTextColorActive(juce::Colour inColour);
    void SetHoverTextColour(juce::Colour inColour) { mHoverTextColour = inColour; }
    // The looks of each state, for widgets that dress their own child buttons alike.
    juce::Colour GetInactiveTextColour() const { return mInactiveTextColour; }
    juce::Colour GetActiveTextColour() const { return mActiveTextColour; }
    juce::Colour GetHoverTextColour() const { return mHoverTextColour; }
    juce::Colour GetInactiveBackgroundColour() const { return mInactiveBackgroundColour; }
    juce::Colour GetActiveBackgroundColour() const { return mActiveBackgroundColour; }
    // The hover colour from before the first change of state.
    juce::Colour GetSavedHoverColour() const { return mHoverColourSaved ? mSavedHoverColour : mHoverColour; }

    // Throw CException for a bad description.
    static ToggleAttributes GetToggleAttribute(const XMLNode& inNode, const UIBuildContext& inContext);
    static IconAttributes GetIconAttribute(const XMLNode& inNode, const UIBuildContext& inContext);
    void SetToggleAttributes(const ToggleAttributes& inAttributes);
    void SetIconAttributes(const IconAttributes& inAttributes);
    void UpdateIconLayout();
    // Shows another glyph in the icon's place, laid out again.
    void SetIconText(const std::string& inText);
    const IconAttributes& GetIcon() const { return mIcon; }

    // The image of the state, hover and enablement; null when none is registered.
    juce::Image* GetCurrentImage(bool inState);
    void PaintStateImage(juce::Graphics& inGraphics, juce::Image* inImage);
    void PaintIcon(juce::Graphics& inGraphics);

protected:
    bool mIconScalesWithWidth = true;
    bool mRightClickOnly = false;

private:
    void SwapTexts(bool inState);
    void ApplyStateColours(bool inState);
    void ApplyStateTextAndBackground(bool inState);
    void FireStateChange();
    juce::Colour GetIconColour() const;
    bool HasDistinctHoverOffImage() const;
    void LayoutHorizontalIcon(float inIconWidth);
    void LayoutVerticalIcon(float inIconWidth);

    bool mToggle;
    bool mToggleState = false;
    bool mLoaded = false;

    bool mTextColoursSet = false;
    juce::Colour mInactiveTextColour{kUnsetColour};
    juce::Colour mActiveTextColour{kUnsetColour};
    juce::Colour mHoverTextColour{kUnsetColour};
    bool mBackgroundColoursSet = false;
    juce::Colour mActiveBackgroundColour{kUnsetColour};
    juce::Colour mInactiveBackgroundColour{0u};
    juce::Colour mSavedForegroundColour{0u};
    bool mBorderColoursSet = false;
    juce::Colour mActiveBorderColour{kUnsetColour};
    juce::Colour mInactiveBorderColour{0u};
    juce::Colour mHoverBorderColour{kUnsetColour};
    juce::Colour mSavedHoverColour{0u};
    bool mHoverColourSaved = false;
    juce::Colour mHoverActiveColour{kUnsetColour};
    std::string mActiveText;
    std::string mInactiveText;
    std::string mActiveIconText;
    std::string mSavedIconText;
    bool mTextGlowFollowsState = false;
    std::int32_t mInnerShadowOff = 1;
    std::int32_t mInnerShadowOn = 0;
    IconAttributes mIcon;

    std::unique_ptr<boost::signals2::signal<void(int)>> mStateChanged;
    std::unique_ptr<boost::signals2::signal<void(int)>> mStateChangedInverted;
    std::unique_ptr<boost::signals2::signal<void()>> mSwitchedOn;
    std::unique_ptr<boost::signals2::signal<void()>> mSwitchedOff;
    std::unique_ptr<boost::signals2::signal<void(int)>> mStatus;
};
} // namespace Brevoni::JuceBrevoniLib
