#include "widgets/displays/SyncedTimeRuler.h"

#include "DeclarativeUI/builder/ComponentRegistry.h"
#include "DeclarativeUI/builder/ParametersAttributes.h"
#include "DeclarativeUI/builder/UIBuilder.h"
#include "widgets/displays/SyncableTimeRuler.h"
#include "widgets/displays/SyncedTimeRulerControlled.h"

#include "basictools/CException.h"
#include "basictools/description/UIBuilderUtils.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
constexpr float kBarLabelShare = 0.85f;
constexpr float kFineLabelShare = 0.3f;
constexpr float kTickShare = 0.7f;
constexpr int kPixelsPerTick = 30;
constexpr float kLabelBoxHeight = 1.5f;
constexpr std::array<float, SyncedTimeRuler::kLevelCount> kGridAlpha{0.5f, 0.4f, 0.3f, 0.25f, 0.2f};
const char* const kWideLabel = "XX.X";
const char* const kDeepLabel = "X.X.X";

bool IsEighths(int inResolution)
{
    return inResolution == 6 || inResolution == 8;
}

bool IsThirtySeconds(int inResolution)
{
    return inResolution == 24 || inResolution == 32;
}

int FloorDivide(int inValue, int inDivisor)
{
    return int(std::floor(double(inValue) / double(inDivisor)));
}

int TextWidth(const juce::Font& inFont, const char* inText)
{
    return int(std::ceil(inFont.getStringWidthFloat(inText)));
}

// Which of bar, beat and subdivision the label shows: the bar alone, or the bar and
// the beat with, for the finer resolutions, the position within the beat.
std::string FormatWithinBar(int inDivision, int inPerBar, int inPerBeat, bool inHalves)
{
    const int bar = int(std::floor(float(inDivision) * (1.0f / float(inPerBar)))) + 1;
    const int within = inDivision % inPerBar;
    std::string label = std::to_string(bar);
    if (within == 0)
        return label;
    label += "." + std::to_string(FloorDivide(within, inPerBeat) + 1);
    const int sub = within % inPerBeat;
    if (!inHalves)
        return sub != 0 ? label + "." + std::to_string(sub + 1) : label;
    if (sub % 2 != 0)
        return {};
    return sub != 0 ? label + "." + std::to_string(sub / 2 + 1) : label;
}
} // namespace

// ---- Creation ----

void SyncedTimeRuler::RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry)
{
    ioRegistry.Register("syncedtimeruler", [](DeclarativeUI::ComponentCreation& ioCreation) {
        return static_cast<DeclarativeUI::SmartComponent*>(Create(ioCreation));
    });
}

SyncedTimeRuler* SyncedTimeRuler::Create(DeclarativeUI::ComponentCreation& ioCreation)
{
    XMLNode& element = ioCreation.mElement;
    UIBuildContext& context = ioCreation.mBuilder.GetContext();
    const XMLNode* style = Brevoni::GetPredefinedStyleNode(element.first_attribute("predefined-style"),
                                                           context.mPredefinedStyles, context.mStringConstants);
    const XMLAttribute* rulerHeight = Brevoni::GetAttributeNode("ruler_height", &element, style);
    if (rulerHeight == nullptr)
        BREVONI_THROW("Time Ruler - undefined ruler height");
    const XMLAttribute* length = Brevoni::GetAttributeNode("length", &element, style);
    if (length == nullptr)
        BREVONI_THROW("Synced Time Ruler - undefined length");
    // Only the element's own "param" binds: a style's parameter would bind every
    // ruler that uses the style.
    const bool bound = element.first_attribute("param") != nullptr || element.first_node("multiple_params") != nullptr;
    const XMLAttribute* resolution = Brevoni::GetAttributeNode("resolution", &element, style);
    if (resolution == nullptr && !bound)
        BREVONI_THROW("Synced Time Ruler - undefined resolution");

    const int bandHeight = Brevoni::EvaluateTruncated(rulerHeight->value(), context);
    const int baseLength = Brevoni::EvaluateTruncated(length->value(), context);
    const int divisions = resolution != nullptr ? Brevoni::EvaluateTruncated(resolution->value(), context) : 0;
    const float defaultZoom
        = float(Brevoni::GetOptionalDoubleAttribute("default_zoom", &element, style, context).value_or(1.0));

    std::unique_ptr<SyncedTimeRuler> ruler;
    if (!bound)
        ruler = std::make_unique<SyncedTimeRuler>(ioCreation.mTitle, bandHeight, defaultZoom, divisions, baseLength);
    else
    {
        const DeclarativeUI::ParametersAttributes parameters
            = DeclarativeUI::GetParametersAttributes(element, ioCreation.mTitle, context);
        if (parameters.mIds.empty())
            ruler = std::make_unique<SyncedTimeRulerControlled>(ioCreation.mTitle, &ioCreation.mBuilder,
                                                                parameters.mId, bandHeight, defaultZoom, baseLength);
        else
            ruler = std::make_unique<SyncableTimeRuler>(ioCreation.mTitle, &ioCreation.mBuilder, parameters.mIds,
                                                        bandHeight, defaultZoom, divisions, baseLength);
    }
    ruler->ReadZoomResetAttributes(element, style);
    // The zoom never goes below 1, so neither may its ceiling.
    if (const XMLAttribute* maxZoom = Brevoni::GetAttributeNode("max-synced-zoom", &element, style))
        ruler->mMaxZoom = std::max(1, std::atoi(maxZoom->value()));
    return ruler.release();
}

SyncedTimeRuler::SyncedTimeRuler(const std::string& inName, int inRulerHeight, float inDefaultZoom,
                                 int inResolution, int inLength)
    : TimeRuler(inName, 0.0f, inRulerHeight, inDefaultZoom), mResolution(inResolution), mBaseLength(inLength)
{
    mMaxZoom = std::max(1, inLength);
    mMaxTime = float(inLength);
}

// ---- Labels and levels ----

bool SyncedTimeRuler::IsSupportedResolution(int inResolution)
{
    switch (inResolution)
    {
    case 4:
    case 6:
    case 8:
    case 12:
    case 16:
    case 24:
    case 32:
        return true;
    default:
        return false;
    }
}

std::string SyncedTimeRuler::FormatDivisionLabel(int inDivision, int inResolution)
{
    switch (inResolution)
    {
    case 4:
        return FormatWithinBar(inDivision, 4, 1, false);
    case 6:
        return inDivision % 6 == 0 ? FormatWithinBar(inDivision, 6, 1, false) : std::string();
    case 8:
        return FormatWithinBar(inDivision, 8, 2, true);
    case 12:
    case 16:
        return FormatWithinBar(inDivision, inResolution, inResolution / 4, false);
    case 24:
    case 32:
        return FormatWithinBar(inDivision, inResolution, inResolution / 4, true);
    default:
        return {};
    }
}

int SyncedTimeRuler::GetDivisionLevel(int inDivision, int inResolution)
{
    const int within = inDivision % inResolution;
    if (within == 0)
        return 0;
    const int perBeat = inResolution / 4;
    const int inBeat = within % perBeat;
    if (inBeat == 0)
        return 1;
    if (IsEighths(inResolution))
        return 2;
    const int perThird = perBeat / (inResolution % 3 == 0 ? 3 : 4);
    return inBeat % perThird == 0 ? 3 : 4;
}

bool SyncedTimeRuler::IsDivisionLabelled(int inDivision) const
{
    if (!IsSupportedResolution(mResolution))
        return false;
    const int level = GetDivisionLevel(inDivision, mResolution);
    return IsLevelLabelled(level) || (level == 0 && inDivision % (4 * mResolution) == 0);
}

int SyncedTimeRuler::GetBarCount() const
{
    return int(mMaxTime) / mResolution;
}

int SyncedTimeRuler::GetBeatCount() const
{
    return (int(mMaxTime) % mResolution) * 4 / mResolution + 4 * GetBarCount();
}

int SyncedTimeRuler::GetFineDivisionCount() const
{
    if (mResolution == 12 || mResolution == 16)
        return int(mMaxTime);
    return IsThirtySeconds(mResolution) ? int(mMaxTime) / 2 : 0;
}

void SyncedTimeRuler::ComputeLevels()
{
    mLevelFlags.fill(false);
    if (!IsSupportedResolution(mResolution))
        return;
    ComputeLabelLevels(getWidth());
    ComputeTickLevels(getWidth());
}

void SyncedTimeRuler::ComputeLabelLevels(int inWidth)
{
    const juce::Font font = GetPaintFont();
    const float wide = float(TextWidth(font, kWideLabel));
    const float deep = float(TextWidth(font, kDeepLabel));
    const float width = float(inWidth);
    if (float(GetBarCount()) * wide > kBarLabelShare * width)
        return;
    mLevelFlags[0] = true;
    if (float(GetBeatCount()) * wide > kFineLabelShare * width)
        return;
    mLevelFlags[1] = true;
    if (IsEighths(mResolution))
    {
        mLevelFlags[2] = mMaxTime * wide <= kFineLabelShare * width;
        return;
    }
    if (float(GetFineDivisionCount()) * deep > kFineLabelShare * width)
        return;
    mLevelFlags[3] = true;
    mLevelFlags[4] = IsThirtySeconds(mResolution) && mMaxTime * deep <= kFineLabelShare * width;
}

void SyncedTimeRuler::ComputeTickLevels(int inWidth)
{
    bool* ticks = mLevelFlags.data() + kLevelCount;
    ticks[0] = true;
    const float room = kTickShare * float(inWidth);
    const int divisions = int(mMaxTime);
    if (float(GetBeatCount() * kPixelsPerTick) > room)
        return;
    ticks[1] = true;
    if (IsEighths(mResolution))
    {
        ticks[2] = float(divisions * kPixelsPerTick) <= room;
        return;
    }
    if (float(GetFineDivisionCount() * kPixelsPerTick) > room)
        return;
    ticks[3] = true;
    ticks[4] = IsThirtySeconds(mResolution) && float(divisions * kPixelsPerTick) <= room;
}

// ---- Layout and drawing ----

// The load may leave the size as it was, and then no layout recomputes the levels.
void SyncedTimeRuler::UpdateAfterChildrenLoading()
{
    TimeRuler::UpdateAfterChildrenLoading();
    ComputeLevels();
}

void SyncedTimeRuler::UpdateChildrenBounds()
{
    TimeRuler::UpdateChildrenBounds();
    ComputeLevels();
}

void SyncedTimeRuler::PaintComponent(juce::Graphics& inGraphics)
{
    const int band = GetBandHeight();
    const int tick = band / 4;
    inGraphics.setColour(mBgColour);
    inGraphics.fillRect(0, 0, getWidth(), band);
    if (!IsSupportedResolution(mResolution) || !(mMaxTime > 0.0f))
        return;

    const juce::Font font = GetPaintFont();
    inGraphics.setFont(font);
    const int boxWidth = std::max(TextWidth(font, kWideLabel), TextWidth(font, kDeepLabel));
    const int boxHeight = std::min(band - tick, int(kLabelBoxHeight * font.getHeight()));
    const double perDivision = double(getWidth()) / double(mMaxTime);
    // Only the divisions whose label or line can reach the clip are drawn.
    const juce::Rectangle<int> clip = inGraphics.getClipBounds();
    const int first = std::max(0, int(double(clip.getX() - boxWidth) / perDivision));
    const int last = int(std::min(double(mMaxTime), double(clip.getRight()) / perDivision + 1.0));
    for (int division = first; division < last && float(division) < mMaxTime; ++division)
    {
        const int x = int(double(division) * perDivision);
        const int level = GetDivisionLevel(division, mResolution);
        if (IsDivisionLabelled(division))
        {
            inGraphics.setColour(mForegroundColour);
            inGraphics.drawText(juce::String(FormatDivisionLabel(division)), x, tick, boxWidth, boxHeight,
                                juce::Justification::centredLeft, true);
        }
        if (!IsLevelTicked(level))
            continue;
        inGraphics.setColour(mForegroundColour);
        if (tick > 0)
            inGraphics.fillRect(x, 0, 1, tick);
        if (band < getHeight())
        {
            inGraphics.setColour(mForegroundColour.withAlpha(kGridAlpha[std::size_t(level)]));
            inGraphics.fillRect(x, band, 1, getHeight() - band);
        }
    }
}
} // namespace Brevoni::JuceBrevoniLib
