#include "widgets/windows/AWindow.h"

#include "look/AColour.h"
#include "look/AFont.h"
#include "DeclarativeUI/builder/ComponentRegistry.h"
#include "DeclarativeUI/builder/UIBuilder.h"
#include "DeclarativeUI/painting/ViewCompImageCache.h"
#include "widgets/buttons/Button.h"

#include "basictools/CException.h"
#include "basictools/CLog.h"
#include "basictools/description/UIBuilderUtils.h"

#include <algorithm>
#include <cfloat>
#include <climits>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
// The close glyph of the maker's font.
constexpr const char* kCloseGlyph = "\xEE\xA4\x85";
constexpr int kMinimumCloseButtonSize = 40;

// A push button hit anywhere in its square, whose glyph takes the point size of
// the window's font.
class CloseButton : public Button
{
public:
    explicit CloseButton(const std::string& inName) : Button(inName, false) {}

    void TurnAlphaHitTestOff() { mAlphaHitTestOff = true; }
    void MatchPointSize(const juce::Font& inWindowFont)
    {
        const float ownFactor = PointsFactor(mFont);
        if (ownFactor > 0.0f)
            SetFont(mFont.withHeight(inWindowFont.getHeight() * PointsFactor(inWindowFont) / ownFactor));
    }

private:
    static float PointsFactor(const juce::Font& inFont)
    {
        const juce::Typeface::Ptr typeface = inFont.getTypefacePtr();
        return typeface != nullptr ? typeface->getHeightToPointsFactor() : 1.0f;
    }
};

juce::Font BrandFontOrDefault()
{
    try
    {
        return AFont::GetInstance()->GetFont("Brevoni.ttf");
    }
    catch (const CException& inError)
    {
        BREVONI_LOG("gui", CLog::kError, inError.what());
        return juce::Font(15.0f);
    }
}
} // namespace

AWindow::AWindow(const std::string& inName, const WindowAttributes& inAttributes)
    : ATopLevelComponent(inName, inAttributes.mTopLevel), mTitle(inAttributes.mTitle),
      mTitleHeight(inAttributes.mTitleHeight), mShowCloseButton(inAttributes.mShowCloseButton),
      mTitleTextX(inAttributes.mTitleTextX), mTitleBackground(inAttributes.mTitleBackground),
      mTitleText(inAttributes.mTitleText), mTitleSeparator(inAttributes.mTitleSeparator)
{
    auto button = std::make_unique<CloseButton>(inName + "_Close");
    const int size = inAttributes.mCloseButtonSize != 0
                         ? inAttributes.mCloseButtonSize
                         : std::max(mTitleHeight - 10, kMinimumCloseButtonSize);
    button->setSize(size, size);
    ToggleAttributes looks;
    looks.mTextActive = mTitleText;
    if (mTitleText.getAlpha() != 0)
        looks.mTextHover = inAttributes.mCloseButtonHover;
    button->SetToggleAttributes(looks);
    button->SetTextColour(mTitleText);
    button->SetTextColorInactive(mTitleText);
    if (!inAttributes.mCloseButtonImage.empty())
        button->AddImage("bg-image", inAttributes.mCloseButtonImage, true);
    else
    {
        button->SetFont(BrandFontOrDefault());
        button->SetText(kCloseGlyph);
        button->SetBackgroundColour(mTitleBackground);
    }
    button->setVisible(mShowCloseButton);
    addChildComponent(button.get());
    button->AddListener(this);
    mCloseButton = button.get();
    mOwnedCloseButton = std::move(button);
    mBgColour = AColour::GetInstance()->GetColour("window-bg");
}

AWindow::~AWindow()
{
    mCloseButton->RemoveListener(this);
}

void AWindow::RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry)
{
    ioRegistry.Register("window", [](DeclarativeUI::ComponentCreation& ioCreation) -> DeclarativeUI::SmartComponent* {
        WindowAttributes attributes;
        GetWindowAttribute(ioCreation.mElement, ioCreation.mBuilder.GetContext(), attributes);
        return new AWindow(ioCreation.mTitle, attributes);
    });
}

void AWindow::GetWindowAttribute(const XMLNode& inElement, const UIBuildContext& inContext,
                                 WindowAttributes& ioAttributes)
{
    const AColour& colours = *AColour::GetInstance();
    ioAttributes.mTitleBackground = colours.GetColour("window-title-bg");
    ioAttributes.mTitleText = colours.GetColour("window-title-text");
    ioAttributes.mTitleSeparator = colours.GetColour("window-title-text-inactive");
    const XMLNode* style = GetPredefinedStyleNode(inElement.first_attribute("predefined-style"),
                                                  inContext.mPredefinedStyles, inContext.mStringConstants);
    const XMLAttribute* name = inElement.first_attribute("title");
    const std::string prefix = name != nullptr ? ExpandConstants(name->value(), inContext.mStringConstants) : "window";
    ioAttributes.mTitle = GetStringAttribute("window-title", &inElement, style, inContext.mStringConstants, prefix);
    ioAttributes.mTitleHeight
        = GetIntAttribute("title-height", &inElement, style, ioAttributes.mTitleHeight, inContext, INT_MAX);
    ioAttributes.mShowCloseButton
        = GetBoolAttributeOrDefault("show-close-button", &inElement, style, ioAttributes.mShowCloseButton, inContext);
    const std::pair<const char*, juce::Colour*> colourFields[] = {
        {"title-bg-color", &ioAttributes.mTitleBackground},
        {"title-text-color", &ioAttributes.mTitleText},
        {"title-separator-color", &ioAttributes.mTitleSeparator},
        {"close-button-hover-color", &ioAttributes.mCloseButtonHover},
    };
    for (const auto& [attribute, colour] : colourFields)
        *colour = GetColourAttributeOrDefault(attribute, &inElement, style, *colour, inContext);
    ioAttributes.mTitleTextX = float(
        GetDoubleAttribute("title-text-x", &inElement, style, ioAttributes.mTitleTextX, inContext, FLT_MAX));
    ioAttributes.mCloseButtonImage = GetStringAttributeOrDefault("close-button-image", &inElement, style, "",
                                                                 inContext.mStringConstants);
    ioAttributes.mCloseButtonSize
        = GetIntAttribute("close-button-size", &inElement, style, ioAttributes.mCloseButtonSize, inContext, INT_MAX);
    GetTopLevelAttributes(inElement, inContext, ioAttributes.mTopLevel);
}

void AWindow::UpdateAfterChildrenLoading()
{
    ATopLevelComponent::UpdateAfterChildrenLoading();
    auto* button = static_cast<CloseButton*>(mCloseButton);
    button->setVisible(mShowCloseButton);
    button->MatchPointSize(mFont);
    button->TurnAlphaHitTestOff();
    const int margin = (mTitleHeight - button->getHeight()) / 2;
    button->setBounds(getWidth() - margin - button->getWidth(), margin, button->getWidth(), button->getHeight());
    if (mOwnedCloseButton != nullptr)
        AddChild(mOwnedCloseButton.release());
    if (getHeight() > 0)
        mTitleBarRatio = float(mTitleHeight) / float(getHeight());
}

void AWindow::PaintComponent(juce::Graphics& inGraphics)
{
    ATopLevelComponent::PaintComponent(inGraphics);
    const int bar = GetTitleBarHeight();
    inGraphics.setColour(mTitleBackground);
    inGraphics.fillRect(0, 0, getWidth(), bar);
    if (mTitleSeparator.getAlpha() != 0)
    {
        inGraphics.setColour(mTitleSeparator);
        inGraphics.fillRect(juce::Rectangle<float>(16.0f, float(getHeight()) * mTitleBarRatio,
                                                   float(getWidth() - 32), 1.0f));
    }
    inGraphics.setColour(mTitleText);
    inGraphics.setFont(mFont);
    if (mTitleTextX < 0.0f)
    {
        inGraphics.drawText(mTitle, 0, 0, getWidth(), bar, juce::Justification::centred, false);
        return;
    }
    const double scale = mViewImageCache != nullptr ? mViewImageCache->GetViewScale() : 1.0;
    const int x = int(scale * double(mTitleTextX));
    inGraphics.drawText(mTitle, x, 0, getWidth() - x, bar, juce::Justification::centredLeft, false);
}

void AWindow::onSmartComponentClicked(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent)
{
    if (inComponent == mCloseButton)
        SwitchToNotVisible("");
    else
        ATopLevelComponent::onSmartComponentClicked(inComponent, inEvent);
}
} // namespace Brevoni::JuceBrevoniLib
