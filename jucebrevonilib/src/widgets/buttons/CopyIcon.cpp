#include "widgets/buttons/CopyIcon.h"

#include "DeclarativeUI/builder/ComponentRegistry.h"
#include "DeclarativeUI/builder/UIBuilder.h"

#include "look/AColour.h"
#include "basictools/ArithmeticExpression.h"
#include "basictools/description/UIBuilderUtils.h"

#include <climits>
#include <cmath>
#include <memory>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
constexpr double kFlashStep = 0.04;

DeclarativeUI::SmartComponent* CreateCopyIcon(DeclarativeUI::ComponentCreation& ioCreation)
{
    UIBuildContext& context = ioCreation.mBuilder.GetContext();
    const XMLNode& element = ioCreation.mElement;
    const XMLNode* style = GetPredefinedStyleNode(element.first_attribute("predefined-style"),
                                                  context.mPredefinedStyles, context.mStringConstants);
    const auto colour = [&](const char* inName) {
        return GetColourAttributeOrDefault(inName, &element, style, juce::Colour(0u), context);
    };
    const auto flag = [&](const char* inName) {
        return GetIntAttribute(inName, &element, style, 0, context, INT_MAX) == 1;
    };
    CopyIconColours colours;
    colours.mDefault = colour("default-color");
    colours.mSelected = colour("selected-color");
    colours.mActive = colour("active-color");
    colours.mDefaultCircle = colour("default-circle-color");
    colours.mDarkActiveCircle = CopyIcon::Darkened(colour("active-circle-color"));
    std::int64_t index = 1;
    if (const XMLAttribute* given = GetAttributeNode("index", &element, style))
        index = static_cast<std::int64_t>(ArithmeticExpression::evaluate(
            std::string(given->value(), given->value_size()), context.mNumericConstants));
    return new CopyIcon(ioCreation.mTitle, index, colours, flag("hover"), flag("show-on-copy"));
}

juce::uint8 Between(juce::uint8 inFrom, juce::uint8 inTo, double inFraction)
{
    return static_cast<juce::uint8>(inFrom + (static_cast<double>(inTo) - inFrom) * inFraction);
}

juce::Colour Between(juce::Colour inFrom, juce::Colour inTo, double inFraction)
{
    return juce::Colour(Between(inFrom.getRed(), inTo.getRed(), inFraction),
                        Between(inFrom.getGreen(), inTo.getGreen(), inFraction),
                        Between(inFrom.getBlue(), inTo.getBlue(), inFraction),
                        Between(inFrom.getAlpha(), inTo.getAlpha(), inFraction));
}
} // namespace

CopyIcon::CopyIcon(const std::string& inTitle, std::int64_t inIndex, const CopyIconColours& inColours, bool inHover,
                   bool inShowOnCopy)
    : SmartComponent(inTitle), mIndex(inIndex), mHover(inHover), mShowOnCopy(inShowOnCopy), mColours(inColours)
{
    RegisterSlot<void(int, int)>("UpdateStatus",
                                 [this](int inSection, int inStatus) { UpdateStatus(inSection, inStatus); });
    UpdateColours();
}

CopyIcon::~CopyIcon()
{
    stopTimer();
}

void CopyIcon::RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry)
{
    ioRegistry.Register("copyicon", CreateCopyIcon);
}

juce::Colour CopyIcon::Darkened(juce::Colour inColour)
{
    constexpr float kDarkening = 0.7692308f;
    const auto dark = [](juce::uint8 inChannel) {
        return static_cast<juce::uint8>(static_cast<float>(inChannel) * kDarkening);
    };
    return juce::Colour(dark(inColour.getRed()), dark(inColour.getGreen()), dark(inColour.getBlue()),
                        inColour.getAlpha());
}

void CopyIcon::ApplyColours(juce::Colour inSymbol, juce::Colour inCircle)
{
    SetTextColour(inSymbol);
    SetBackgroundColour(inCircle);
}

void CopyIcon::UpdateColours()
{
    const juce::Colour none(0u);
    juce::Colour symbol = none;
    juce::Colour circle = none;
    switch (mStatus)
    {
    case 0:
        symbol = mColours.mDefault;
        circle = mColours.mDefaultCircle;
        break;
    case 1:
        symbol = mColours.mSelected;
        circle = mColours.mDarkActiveCircle;
        break;
    case 2:
        symbol = mColours.mDefault;
        circle = mHover ? GetHoverColour() : mColours.mDefaultCircle;
        break;
    case 3:
        symbol = mColours.mActive;
        circle = mColours.mDarkActiveCircle;
        break;
    default:
        break;
    }
    ApplyColours(symbol, circle);
    mCurrentSymbol = symbol;
    mCurrentCircle = circle;
}

void CopyIcon::UpdateStatus(int inSection, int inStatus)
{
    if (static_cast<std::int64_t>(inSection) + 1 != mIndex)
        return;
    if (mShowOnCopy)
    {
        if (mStatus == 3 && inStatus != 3 && mCopyMode != 1)
            setVisible(false);
        if (inStatus == 3)
            setVisible(true);
    }
    mStatus = inStatus;
    UpdateColours();
    repaint();
}

void CopyIcon::OnTimer()
{
    if (!mFlashing)
    {
        stopTimer();
        return;
    }
    double x = mTicks * kFlashStep;
    ++mTicks;
    if (x >= 1.0)
    {
        ++mCycles;
        mTicks = 0;
        x = 1.0;
    }
    const bool source = mStatus == 3;
    ApplyColours(Between(source ? mColours.mSelected : mCurrentSymbol, mColours.mActive, x),
                 Between(source ? mColours.mDarkActiveCircle : mCurrentCircle, mColours.mDarkActiveCircle, x));
    if (mCycles >= kFlashCycles)
    {
        stopTimer();
        mCycles = 0;
        ApplyColours(mCurrentSymbol, mCurrentCircle);
        if (mShowOnCopy && mStatus != 3 && mCopyMode != 1)
            setVisible(false);
    }
    repaint();
}

// The element's own look is read after construction; the status colours win.
void CopyIcon::UpdateAfterChildrenLoading()
{
    UpdateColours();
}

void CopyIcon::PaintComponent(juce::Graphics& inGraphics)
{
    const auto width = static_cast<float>(getWidth());
    const auto height = static_cast<float>(getHeight());
    inGraphics.setColour(GetBackgroundColour());
    inGraphics.fillEllipse(width * 0.125f, height * 0.125f, width * 0.75f, height * 0.75f);
    DrawTextAndGlow(inGraphics, false);
}

void CopyIcon::mouseEnter(const juce::MouseEvent& inEvent)
{
    if (mHover)
    {
        UpdateColours();
        SetBackgroundColour(GetHoverColour());
        repaint();
    }
    SmartComponent::mouseEnter(inEvent);
}

void CopyIcon::mouseExit(const juce::MouseEvent& inEvent)
{
    if (mHover)
    {
        UpdateColours();
        repaint();
    }
    SmartComponent::mouseExit(inEvent);
}
} // namespace Brevoni::JuceBrevoniLib
