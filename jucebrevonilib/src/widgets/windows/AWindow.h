#pragma once

#include "widgets/windows/ATopLevelComponent.h"

#include <memory>
#include <string>

namespace Brevoni::JuceBrevoniLib
{
class Button;

// What a "window" element says of its title bar and close button.
struct WindowAttributes
{
    TopLevelFlags mTopLevel;
    std::string mTitle;
    std::int32_t mTitleHeight = 26;
    bool mShowCloseButton = true;
    juce::Colour mTitleBackground;
    juce::Colour mTitleText;
    juce::Colour mCloseButtonHover{kUnsetColour};
    juce::Colour mTitleSeparator;
    float mTitleTextX = -1.0f;
    // 0 sizes the button after the title bar.
    std::int32_t mCloseButtonSize = 0;
    std::string mCloseButtonImage;
};

// A pop-up panel with a title bar: a fill, an optional separator line under it, the
// title (centred, or from a given x) and a close button at its right. The bar keeps
// its share of the window's height when the window is resized. Element "window".
class AWindow : public ATopLevelComponent
{
public:
    AWindow(const std::string& inName, const WindowAttributes& inAttributes);
    ~AWindow() override;

    static void RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry);
    // The record starts with the named colours of windows. Throws CException for a
    // missing "window-title" or a bad value.
    static void GetWindowAttribute(const XMLNode& inElement, const UIBuildContext& inContext,
                                   WindowAttributes& ioAttributes);

    void UpdateAfterChildrenLoading() override;
    void PaintComponent(juce::Graphics& inGraphics) override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent) override;

    Button* GetCloseButton() const { return mCloseButton; }

private:
    int GetTitleBarHeight() const { return int(float(getHeight()) * mTitleBarRatio); }

    std::string mTitle;
    std::int32_t mTitleHeight;
    float mTitleBarRatio = 0.0f;
    bool mShowCloseButton;
    float mTitleTextX;
    juce::Colour mTitleBackground;
    juce::Colour mTitleText;
    juce::Colour mTitleSeparator;
    Button* mCloseButton = nullptr;
    // Until the window records it as a child.
    std::unique_ptr<Button> mOwnedCloseButton;
};
} // namespace Brevoni::JuceBrevoniLib
