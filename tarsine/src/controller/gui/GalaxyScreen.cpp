#include "controller/gui/GalaxyScreen.h"

#include "look/AColour.h"
#include "DeclarativeUI/smart/IParameterController.h"
#include "DeclarativeUI/builder/ParametersAttributes.h"
#include "DeclarativeUI/builder/UIBuilder.h"
#include "widgets/help/ParamTooltipManager.h"

#include "basictools/CException.h"
#include "basictools/description/UIBuilderUtils.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace Brevoni::Tarsine
{
using JuceBrevoniLib::DeclarativeUI::IViewControlled;
using JuceBrevoniLib::DeclarativeUI::SmartComponent;

namespace
{
constexpr float kMarginShare = 0.04f;
constexpr float kDotShare = 0.01f;
constexpr float kFontShare = 0.07f;
constexpr float kLabelInsetShare = 0.2f;
constexpr float kAxisThickness = 2.0f;
constexpr float kLabelLift = 2.0f;

// A colour the description leaves out draws nothing.
juce::Colour ReadColour(const char* inName, const XMLNode& inNode, const XMLNode* inStyle, UIBuildContext& ioContext)
{
    const XMLAttribute* attribute = GetAttributeNode(inName, &inNode, inStyle);
    return attribute != nullptr ? JuceBrevoniLib::GetColourFromAttribute(attribute, ioContext)
                                : juce::Colours::transparentBlack;
}

juce::Line<float> WholePixels(float inX1, float inY1, float inX2, float inY2)
{
    return {std::floor(inX1), std::floor(inY1), std::floor(inX2), std::floor(inY2)};
}

// Older segments fade out; a screen without an axis colour draws no trail either.
juce::Colour TrailColour(juce::Colour inAxis, float inShare)
{
    int alpha = 255;
    if (inShare <= 0.0f)
        alpha = 0;
    else if (inShare < 1.0f)
        alpha = static_cast<int>(inShare * 255.996f);
    return inAxis.withAlpha(static_cast<juce::uint8>(alpha * inAxis.getAlpha() / 255));
}
} // namespace

GalaxyScreen* GalaxyScreen::Create(XMLNode& inNode, const std::string& inName,
                                   JuceBrevoniLib::DeclarativeUI::UIBuilder& ioBuilder)
{
    UIBuildContext& context = ioBuilder.GetContext();
    const JuceBrevoniLib::DeclarativeUI::ParametersAttributes parameters
        = JuceBrevoniLib::DeclarativeUI::GetParametersAttributes(inNode, inName, context);
    // The display reads four values on every change.
    const ParamIds ids = JuceBrevoniLib::DeclarativeUI::ListedParamIds(parameters);
    if (ids.size() < kNbParams)
        BREVONI_THROW("[GalaxyScreen] " + inName + " needs four parameters (horizontal, vertical, cosine, sine), "
                      + std::to_string(ids.size()) + " given");
    const XMLNode* style = GetPredefinedStyleNode(inNode.first_attribute("predefined-style"),
                                                  context.mPredefinedStyles, context.mStringConstants);
    auto screen = std::make_unique<GalaxyScreen>(inName, &ioBuilder, ids,
                                                 ReadColour("background-color", inNode, style, context),
                                                 ReadColour("axis-color", inNode, style, context));
    JuceBrevoniLib::ParamTooltipManager::RegisterBoundWidget(context, *screen, *screen, parameters);
    return screen.release();
}

GalaxyScreen::GalaxyScreen(const std::string& inName,
                           JuceBrevoniLib::DeclarativeUI::IParameterControllerGenerator* inGenerator,
                           const ParamIds& inIds, juce::Colour inBackground, juce::Colour inAxis)
    : SmartComponent(inName),
      IViewControlled(inGenerator, inIds, this),
      mHorizontalHistory(kHistoryLength, 0.0f),
      mVerticalHistory(kHistoryLength, 0.0f),
      mBackground(inBackground),
      mAxis(inAxis)
{
    mClickOnMouseDown = true;
    setRepaintsOnMouseActivity(false);
}

GalaxyScreen::~GalaxyScreen()
{
    stopTimer();
}

void GalaxyScreen::Layout()
{
    mWidth = getWidth();
    mHeight = getHeight();
    mDotSize = static_cast<float>(mHeight) * kDotShare;
    mMargin = static_cast<float>(mHeight) * kMarginShare;
    mPlotWidth = static_cast<float>(mHeight) - 2.0f * mMargin;
    mPlotHeight = mPlotWidth;
    mFreeWidth = static_cast<float>(mWidth) - mPlotWidth;
}

void GalaxyScreen::UpdateAfterChildrenLoading()
{
    Layout();
    ParamChanged(JuceBrevoniLib::DeclarativeUI::kNoParamId);
}

void GalaxyScreen::UpdateChildrenBounds()
{
    Layout();
}

void GalaxyScreen::ParamChanged(std::uint32_t)
{
    Refresh();
    repaint();
}

float GalaxyScreen::ValueOf(std::size_t inIndex)
{
    return GetParameter(GetParamIdFromIdx(static_cast<std::uint32_t>(inIndex))).GetValue();
}

// A position joins the trail only when both coordinates moved; any change restarts
// the fade.
void GalaxyScreen::Refresh()
{
    stopTimer();
    const float x = std::clamp(ValueOf(0), 0.0f, 1.0f);
    const float y = std::clamp(1.0f - ValueOf(1), 0.0f, 1.0f);
    if (x != mLastHorizontal && y != mLastVertical)
    {
        mLastHorizontal = x;
        mLastVertical = y;
        mAxisCosine = ValueOf(2);
        mAxisSine = ValueOf(3);
        const float horizontal = mPlotWidth * x + mFreeWidth * 0.5f;
        const float vertical = mPlotHeight * y + mMargin;
        // The first position has no past: a trail from the corner would be drawn.
        if (!mPlotted)
        {
            std::fill(mHorizontalHistory.begin(), mHorizontalHistory.end(), horizontal);
            std::fill(mVerticalHistory.begin(), mVerticalHistory.end(), vertical);
            mPlotted = true;
        }
        ShiftHistories();
        mHorizontalHistory.back() = horizontal;
        mVerticalHistory.back() = vertical;
    }
    mFadeCountdown = static_cast<int>(kHistoryLength);
    startTimer(kFadeIntervalMs);
}

// The newest entry keeps its place.
void GalaxyScreen::ShiftHistories()
{
    std::rotate(mHorizontalHistory.begin(), mHorizontalHistory.begin() + 1, mHorizontalHistory.end());
    std::rotate(mVerticalHistory.begin(), mVerticalHistory.begin() + 1, mVerticalHistory.end());
    mHorizontalHistory.back() = mHorizontalHistory[kHistoryLength - 2];
    mVerticalHistory.back() = mVerticalHistory[kHistoryLength - 2];
}

void GalaxyScreen::OnTimer()
{
    if (mFadeCountdown-- == 0)
        stopTimer();
    ShiftHistories();
    repaint();
}

void GalaxyScreen::PaintComponent(juce::Graphics& inGraphics)
{
    PaintBackground(inGraphics);
    inGraphics.setColour(mAxis);
    PaintAxes(inGraphics);
    PaintLabels(inGraphics);
    PaintDotAndTrail(inGraphics);
}

// A cross two pixels wide along the middle lines stays unpainted.
void GalaxyScreen::PaintBackground(juce::Graphics& inGraphics) const
{
    const int w = mWidth / 2;
    const int h = mHeight / 2;
    inGraphics.setColour(mBackground);
    inGraphics.fillRect(0, 0, w - 1, h - 1);
    inGraphics.fillRect(w + 1, 0, mWidth, h - 1);
    inGraphics.fillRect(w + 1, h + 1, mWidth, mHeight);
    inGraphics.fillRect(0, h + 1, w - 1, mHeight);
}

void GalaxyScreen::PaintAxes(juce::Graphics& inGraphics) const
{
    const float cx = static_cast<float>(mWidth) * 0.5f;
    const float cy = static_cast<float>(mHeight) * 0.5f;
    const float r = mPlotHeight * 0.5f;
    const float c = mAxisCosine;
    const float s = mAxisSine;
    inGraphics.drawLine(WholePixels(cx + r * c, cy - r * s, cx - r * c, cy + r * s), kAxisThickness);
    inGraphics.drawLine(WholePixels(cx - r * s, cy - r * c, cx + r * s, cy + r * c), kAxisThickness);
}

void GalaxyScreen::PaintLabels(juce::Graphics& inGraphics) const
{
    const juce::Font font = GetScaledFont().withHeight(mPlotHeight * kFontShare);
    const float cx = static_cast<float>(mWidth) * 0.5f;
    const float cy = static_cast<float>(mHeight) * 0.5f;
    const float cosineAngle = std::acos(std::clamp(mAxisCosine, -1.0f, 1.0f));
    const float angle = mAxisSine <= 0.0f ? cosineAngle : juce::MathConstants<float>::twoPi - cosineAngle;
    const float inset = std::trunc(mPlotHeight * kLabelInsetShare);
    const auto draw = [&](const char* inText, float inX, float inAngle) {
        juce::GlyphArrangement glyphs;
        glyphs.addLineOfText(font, inText, 0.0f, 0.0f);
        glyphs.draw(inGraphics, juce::AffineTransform::translation(inX, -kLabelLift)
                                    .rotated(inAngle)
                                    .translated(cx, cy + kLabelLift));
    };
    const float positive = mPlotHeight * 0.5f - inset;
    const float negative = -mPlotHeight * 0.5f;
    const float quarter = juce::MathConstants<float>::halfPi;
    draw("lfo 1 +", positive, angle);
    draw("lfo 2 +", positive, angle - quarter);
    draw("-", negative, angle);
    draw("-", negative, angle - quarter);
}

// Older trail segments are thinner and more transparent; the oldest is invisible.
void GalaxyScreen::PaintDotAndTrail(juce::Graphics& inGraphics) const
{
    const float x = mHorizontalHistory.back();
    const float y = mVerticalHistory.back();
    inGraphics.fillEllipse(x - mDotSize * 0.5f, y - mDotSize * 0.5f, mDotSize, mDotSize);
    const float last = static_cast<float>(kHistoryLength - 1);
    for (std::size_t i = kHistoryLength - 1; i-- > 0;)
    {
        const float share = static_cast<float>(i) / last;
        inGraphics.setColour(TrailColour(mAxis, share));
        inGraphics.drawLine(mHorizontalHistory[i + 1], mVerticalHistory[i + 1], mHorizontalHistory[i],
                            mVerticalHistory[i], static_cast<float>(i) * mDotSize / last);
    }
}
} // namespace Brevoni::Tarsine
