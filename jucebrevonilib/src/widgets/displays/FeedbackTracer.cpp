#include "widgets/displays/FeedbackTracer.h"

#include "look/AColour.h"
#include "DeclarativeUI/builder/ComponentRegistry.h"
#include "DeclarativeUI/smart/IParameterController.h"
#include "DeclarativeUI/builder/ParametersAttributes.h"
#include "DeclarativeUI/builder/UIBuilder.h"

#include "basictools/CException.h"
#include "basictools/description/UIBuilderUtils.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
constexpr const char* kLocation = "jucebrevonilib/src/widgets/FeedbackTracer";
constexpr juce::uint32 kUnset = 0x00FFFFFFu;
// A run grows while its slope stays within 8 % (and a little) of where it started,
// up to this many samples.
constexpr float kMaxRunLength = 8.0f;
constexpr float kSlopeShare = 0.08f;
constexpr float kSlopeSlack = 0.001f;
constexpr float kFlatTolerance = 0.001f;
constexpr juce::uint8 kPrettyStartAlpha = 63;
constexpr juce::uint8 kFillAlpha = 76;

juce::Colour ColourOr(const XMLNode& inElement, const XMLNode* inStyle, const char* inName, juce::Colour inDefault,
                      const UIBuildContext& inContext)
{
    const XMLAttribute* attribute = GetAttributeNode(inName, &inElement, inStyle);
    return attribute != nullptr ? GetColourFromAttribute(attribute, inContext) : inDefault;
}

FeedbackTracer* CreateTracer(DeclarativeUI::ComponentCreation& ioCreation)
{
    UIBuildContext& context = ioCreation.mBuilder.GetContext();
    const XMLNode& element = ioCreation.mElement;
    const XMLNode* style = GetPredefinedStyleNode(element.first_attribute("predefined-style"),
                                                  context.mPredefinedStyles, context.mStringConstants);
    const DeclarativeUI::ParametersAttributes parameters
        = DeclarativeUI::GetParametersAttributes(ioCreation.mElement, ioCreation.mTitle, context);
    const std::vector<std::uint32_t> ids = DeclarativeUI::ListedParamIds(parameters);
    FeedbackTracer::Look look;
    look.mFeedback = ColourOr(element, style, "feedback-color", look.mFeedback, context);
    look.mCentre = ColourOr(element, style, "center-color", look.mCentre, context);
    look.mGraduation = ColourOr(element, style, "graduation-color", look.mGraduation, context);
    look.mLineThickness = float(GetDoubleAttribute("line-thickness", &element, style, 1.0, context,
                                                   std::numeric_limits<double>::max()));
    look.mPretty = GetBoolAttributeOrDefault("pretty", &element, style, true, context);
    look.mBipolar = GetBoolAttributeOrDefault("bipolar", &element, style, false, context);
    look.mWithAlpha = GetBoolAttributeOrDefault("with-alpha", &element, style, false, context);
    const std::string type
        = GetStringAttributeOrDefault("feedback-data-type", &element, style, "float", context.mStringConstants);
    if (type != "float" && type != "byte")
        throw CException("feedbacktracer: feedback-data-type unknown: " + type, kLocation, __LINE__);
    const std::uint64_t size = GetUIntAttribute("feedback-history-size", &element, style, 0, context,
                                                std::numeric_limits<std::uint64_t>::max());
    return new FeedbackTracer(ioCreation.mTitle, &ioCreation.mBuilder,
                              ids.empty() ? DeclarativeUI::kNoParamId : ids.front(), look, type == "byte", size);
}
} // namespace

void FeedbackTracer::RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry)
{
    ioRegistry.Register("feedbacktracer", [](DeclarativeUI::ComponentCreation& ioCreation) {
        return static_cast<DeclarativeUI::SmartComponent*>(CreateTracer(ioCreation));
    });
}

FeedbackTracer::FeedbackTracer(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                               std::uint32_t inParamId, const Look& inLook, bool inByteData,
                               std::uint64_t inHistorySize)
    : SmartComponent(inName), IViewControlled(inGenerator, inParamId, this), mLook(inLook), mByteData(inByteData),
      mHistorySize(inHistorySize)
{
    if (mHistorySize == 0)
    {
        DeclarativeUI::IParameterController& parameter = GetParameter(DeclarativeUI::kNoParamId);
        if (parameter.IsDataParam())
            mHistorySize = std::uint64_t(std::max(parameter.GetDataValue().mSize, 0));
    }
}

// The thickness follows the width from now on.
void FeedbackTracer::UpdateAfterChildrenLoading()
{
    if (getWidth() > 0)
        mLook.mLineThickness /= float(getWidth());
}

bool FeedbackTracer::RegisterSlotByName(const std::string& inName)
{
    using TextSlot = std::function<void(const std::string&)>;
    using IntSlot = std::function<void(int)>;
    if (inName == "SetFeedbackColor")
        return RegisterSlot(inName, TextSlot([this](const std::string& inText) {
                                mLook.mFeedback = GetColourFromHexString(inText);
                                repaint();
                            }));
    if (inName == "SetBipolar" || inName == "SetUnipolar")
    {
        const bool bipolarWhenSet = inName == "SetBipolar";
        return RegisterSlot(inName, IntSlot([this, bipolarWhenSet](int inValue) {
                                mLook.mBipolar = (inValue != 0) == bipolarWhenSet;
                                repaint();
                            }));
    }
    if (inName == "ShowFeedback")
        return RegisterSlot(inName, IntSlot([this](int inValue) {
                                if (mShown == (inValue != 0))
                                    return;
                                mShown = inValue != 0;
                                if (!mShown)
                                    Clear();
                                repaint();
                            }));
    return SmartComponent::RegisterSlotByName(inName);
}

void FeedbackTracer::ParamChanged(std::uint32_t /*inId*/)
{
    if (!mShown)
        return;
    const DeclarativeUI::ParamDataRef block = GetParameter(DeclarativeUI::kNoParamId).GetDataValue();
    if (block.mData == nullptr || block.mSize <= 0)
        return;
    const std::size_t bytes = std::size_t(block.mSize);
    std::vector<float> values(mByteData ? bytes : bytes / sizeof(float));
    if (mByteData)
        std::transform(block.mData, block.mData + bytes, values.begin(),
                       [](std::uint8_t inByte) { return float(inByte) / 255.0f; });
    else
        std::memcpy(values.data(), block.mData, values.size() * sizeof(float));
    Append(values.data(), values.size());
}

void FeedbackTracer::OnParamIdForIndexChanged(std::int32_t inIndex, std::uint32_t /*inId*/)
{
    if (inIndex != 0 || mFilledCount == 0)
        return;
    Clear();
    repaint();
}

void FeedbackTracer::Clear()
{
    mFilledCount = 0;
    mHistory.clear();
}

// An empty window has nowhere to put samples.
void FeedbackTracer::Append(const float* inValues, std::size_t inCount)
{
    if (inCount == 0 || mHistorySize == 0)
        return;
    mFilledCount += inCount;
    if (mFilledCount > mHistorySize)
    {
        const float excess = float(mFilledCount - mHistorySize);
        mFilledCount = mHistorySize;
        Trim(excess);
    }
    Extend(inValues, inCount);
    const float flat = FlatValue();
    if (flat == -1.0f || flat != mLastFlatValue)
        RequestRepaint();
    mLastFlatValue = flat;
}

// Cuts inExcess samples off the oldest end; a cut inside a run moves the run's
// start value along its line.
void FeedbackTracer::Trim(float inExcess)
{
    float d = inExcess;
    while (d > 0.0f && !mHistory.empty())
    {
        Entry& first = mHistory.front();
        if (d <= first.mWeight)
        {
            first.mWeight -= d;
            return;
        }
        if (mHistory.size() == 1)
        {
            first.mWeight = 0.0f;
            return;
        }
        Entry& next = mHistory[1];
        d -= first.mWeight;
        if (d < next.mWeight)
        {
            first.mValue = next.mValue - (next.mWeight - d) * (next.mValue - first.mValue) / next.mWeight;
            first.mWeight = 0.0f;
            next.mWeight -= d;
            return;
        }
        mHistory.pop_front();
    }
}

void FeedbackTracer::Extend(const float* inValues, std::size_t inCount)
{
    float slope = 0.0f;
    if (mHistory.size() >= 2)
        slope = (mHistory.back().mValue - mHistory[mHistory.size() - 2].mValue) / mHistory.back().mWeight;
    else if (mHistory.size() == 1)
        slope = FLT_MAX;
    else
        mHistory.push_back({0.0f, inValues[0]});
    float run = 1.0f;
    float from = mHistory.back().mValue;
    for (std::size_t index = 0; index < inCount; ++index)
    {
        const float x = inValues[index];
        const float m = (x - from) / run;
        Entry& newest = mHistory.back();
        if (mHistory.size() > 1 && newest.mWeight < kMaxRunLength
            && std::abs(slope - m) <= std::abs(slope) * kSlopeShare + kSlopeSlack)
        {
            newest.mWeight += 1.0f;
            newest.mValue = x;
            run += 1.0f;
            continue;
        }
        mHistory.push_back({1.0f, x});
        slope = m;
        run = 1.0f;
        from = x;
    }
}

// The value of a full window that is flat from end to end; -1 otherwise.
float FeedbackTracer::FlatValue() const
{
    if (mFilledCount != mHistorySize || mHistory.size() > mHistorySize / 8 + 2)
        return -1.0f;
    const float first = mHistory.front().mValue;
    const bool flat = std::all_of(mHistory.begin(), mHistory.end(), [first](const Entry& inEntry) {
        return std::abs(inEntry.mValue - first) <= kFlatTolerance;
    });
    return flat ? mHistory.back().mValue : -1.0f;
}

void FeedbackTracer::RequestRepaint()
{
    ++mRepaintRequests;
    repaint();
}

// Unipolar values up to 0.5 rest on the bottom line.
float FeedbackTracer::ValueY(float inValue, float inHeight) const
{
    if (mLook.mBipolar)
        return (1.0f - inValue) * inHeight;
    return inValue > 0.5f ? (2.0f - 2.0f * inValue) * inHeight : inHeight;
}

void FeedbackTracer::PaintComponent(juce::Graphics& inGraphics)
{
    SmartComponent::PaintComponent(inGraphics);
    const float t = float(getWidth()) * mLook.mLineThickness;
    PaintLines(inGraphics, t, mShown ? 1.0f : 0.5f);
    if (mShown && mFilledCount != 0 && mHistory.size() >= 2)
        PaintTrace(inGraphics, t);
}

void FeedbackTracer::PaintLines(juce::Graphics& inGraphics, float inThickness, float inAlphaFactor) const
{
    const float t = inThickness;
    const float w = float(getWidth()) - 2.0f * t;
    const float h = float(getHeight()) - 2.0f * t;
    const float lineHeight = std::ceil(t / 2.0f);
    const auto faded = [inAlphaFactor](juce::Colour inColour) {
        return inColour.withAlpha(
            juce::uint8(std::min(std::lround(float(inColour.getAlpha()) * inAlphaFactor), 255L)));
    };
    const auto line = [&](float inY) {
        inGraphics.fillRect(t, std::round(inY + t - t / 4.0f), w, lineHeight);
    };
    if (mLook.mGraduation.getAlpha() != 0)
    {
        inGraphics.setColour(faded(mLook.mGraduation));
        const float bipolar[] = {0.0f, 0.25f, 0.75f, 1.0f};
        const float unipolar[] = {0.625f, 0.75f, 0.875f, 1.0f};
        for (const float v : mLook.mBipolar ? bipolar : unipolar)
            line(ValueY(v, h));
    }
    const juce::Colour centre = mLook.mCentre == juce::Colour(kUnset) ? mLook.mGraduation : mLook.mCentre;
    inGraphics.setColour(faded(centre));
    line(mLook.mBipolar ? h / 2.0f : h);
}

void FeedbackTracer::PaintTrace(juce::Graphics& inGraphics, float inThickness) const
{
    const float t = inThickness;
    const float w = float(getWidth()) - 2.0f * t;
    const float h = float(getHeight()) - 2.0f * t;
    const float size = float(mHistorySize);
    const juce::Colour colour = mLook.mFeedback;
    if (mLook.mPretty)
    {
        juce::ColourGradient gradient(colour.withAlpha(kPrettyStartAlpha), t, 0.0f, juce::Colours::white, t + w, 0.0f,
                                      false);
        gradient.addColour(0.4, colour);
        gradient.addColour(std::clamp(1.0 - 6.0 * double(t) / double(w), 0.0, 1.0), colour);
        inGraphics.setGradientFill(gradient);
    }
    else
        inGraphics.setColour(colour);

    const float perSample = w / size;
    float x = std::floor(float(mHistorySize - mFilledCount) * w / size);
    juce::Path line;
    juce::Path fill;
    for (const Entry& entry : mHistory)
    {
        x += perSample * entry.mWeight;
        const juce::Point<float> point(x + t, ValueY(entry.mValue, h) + t);
        if (line.isEmpty())
        {
            line.startNewSubPath(point);
            fill.startNewSubPath(point.translated(0.0f, t));
        }
        line.lineTo(point);
        fill.lineTo(point.translated(0.0f, t));
    }
    inGraphics.strokePath(line, juce::PathStrokeType(t, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
    if (!mLook.mWithAlpha)
        return;
    const float baseline = (mLook.mBipolar ? h / 2.0f : h) + t;
    fill.lineTo(x + t, baseline);
    fill.lineTo(t, baseline);
    fill.closeSubPath();
    juce::ColourGradient shade(colour.withAlpha(kFillAlpha), 0.0f, t,
                               colour.withAlpha(mLook.mBipolar ? kFillAlpha : juce::uint8(0)), 0.0f, h + t, false);
    if (mLook.mBipolar)
        shade.addColour(0.5, colour.withAlpha(juce::uint8(0)));
    inGraphics.setGradientFill(shade);
    inGraphics.fillPath(fill);
}
} // namespace Brevoni::JuceBrevoniLib
