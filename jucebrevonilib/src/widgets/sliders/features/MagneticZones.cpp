#include "widgets/sliders/features/MagneticZones.h"

#include "basictools/CException.h"
#include "basictools/StringTools.h"
#include "basictools/description/StructureElements.h"
#include "basictools/description/UIBuilderUtils.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
// A "val" of this is taken as absent.
constexpr double kNoValue = -100.0;
constexpr double kNoLimit = 3.40282e+38;

float RequiredNumber(const char* inAttribute, XMLNode& inZone, const UIBuildContext& inContext,
                     const std::string& inName)
{
    const std::optional<double> value = GetOptionalDoubleAttribute(inAttribute, &inZone, nullptr, inContext);
    if (!value)
        BREVONI_THROW("zone (" + inName + "): Attribute (" + inAttribute + ") required not defined");
    return static_cast<float>(*value);
}

void Refuse(const std::string& inName, const std::string& inWhy)
{
    BREVONI_THROW("(" + inName + ") WithMagnetism: " + inWhy);
}

// The decimal integer at the start of inText (leading blanks and a sign allowed).
// Throws CException when there is none.
int ReadDecimals(const std::string& inText)
{
    const char* start = inText.c_str();
    char* end = nullptr;
    const long decimals = std::strtol(start, &end, 10);
    if (end == start)
        BREVONI_THROW("Placeholder decimals are not a number: " + inText);
    return static_cast<int>(std::clamp(decimals, -1L, 20L));
}
} // namespace

MagneticZone MagneticZones::ReadZone(XMLNode& inZone, const UIBuildContext& inContext, const std::string& inName)
{
    MagneticZone zone;
    zone.mFrom = RequiredNumber("from", inZone, inContext, inName);
    zone.mTo = RequiredNumber("to", inZone, inContext, inName);
    const double value = GetDoubleAttribute("val", &inZone, nullptr, kNoValue, inContext, kNoLimit);
    if (value != kNoValue)
        zone.mValFrom = zone.mValTo = static_cast<float>(value);
    else
    {
        zone.mValFrom = RequiredNumber("val-from", inZone, inContext, inName);
        zone.mValTo = RequiredNumber("val-to", inZone, inContext, inName);
    }
    if (const XMLAttribute* skip = inZone.first_attribute("skip-at-drag-start"))
        zone.mSkipAtDragStart = GetBoolAttributeWithConstants(skip, inName, inContext.mNumericConstants);
    if (zone.IsPunctual() && !zone.IsMagnet())
        Refuse(inName, "punctual zone can't have a val-from and a val-to");
    if (zone.mFrom > zone.mTo)
        Refuse(inName, "zone attribute 'to' must be greater than attribute 'from'.");
    if (zone.mSkipAtDragStart && !zone.IsMagnet())
        Refuse(inName, "skip-at-drag-start is only for zones with a single 'val'.");
    if (const XMLAttribute* tooltip = inZone.first_attribute("tooltip"))
        zone.mTooltip = ExpandConstants(tooltip->value(), inContext.mStringConstants);
    return zone;
}

void MagneticZones::Read(XMLNode& ioElement, UIBuildContext& ioContext, const std::string& inName, bool inValueWrap)
{
    mZones.clear();
    ForEachChildNode(
        ioElement, ioContext, "zone",
        [&](XMLNode* inZone) { mZones.push_back(ReadZone(*inZone, ioContext, inName)); }, 0);
    std::sort(mZones.begin(), mZones.end(), [](const MagneticZone& inA, const MagneticZone& inB) {
        return inA.mFrom < inB.mFrom || (inA.mFrom == inB.mFrom && inA.mTo < inB.mTo);
    });
    if (mZones.empty())
        Refuse(inName, "need at least one <zone>.");
    // Wrapping folds the track by the last zone's end: a period of 0 or less would
    // turn every drag into a value that is not a number.
    if (inValueWrap && !(mZones.back().mTo > 0.0f))
        Refuse(inName, "value-wrap needs the last zone to end above 0.");
}

const MagneticZone* MagneticZones::FindZoneForValue(float inValue) const
{
    for (const MagneticZone& zone : mZones)
        if (inValue == zone.mValFrom || (zone.mValFrom < inValue && inValue < zone.mValTo))
            return &zone;
    const MagneticZone* below = nullptr;
    for (const MagneticZone& zone : mZones)
    {
        if (zone.mValFrom < inValue)
        {
            below = &zone;
            continue;
        }
        if (below == nullptr || std::abs(zone.mValFrom - inValue) < std::abs(inValue - below->mValTo))
            return &zone;
    }
    return below;
}

const MagneticZone* MagneticZones::FindZoneAtPosition(float inPosition) const
{
    for (const MagneticZone& zone : mZones)
        if (inPosition == zone.mFrom || (zone.mFrom < inPosition && inPosition < zone.mTo))
            return &zone;
    return nullptr;
}

float MagneticZones::PositionOf(const MagneticZone* inZone, float inValue, float inDelta, bool inSkipping) const
{
    if (inZone == nullptr)
        return inValue;
    if (inZone->IsPunctual())
        return inZone->mFrom;
    if (inZone->IsMagnet())
    {
        if (inSkipping && inZone->mSkipAtDragStart)
            return inDelta > 0.0f ? inZone->mTo : inZone->mFrom;
        return (inZone->mFrom + inZone->mTo) * 0.5f;
    }
    return (inValue - inZone->mValFrom) / (inZone->mValTo - inZone->mValFrom) * (inZone->mTo - inZone->mFrom)
           + inZone->mFrom;
}

float MagneticZones::ValueAt(float inPosition) const
{
    const MagneticZone* zone = FindZoneAtPosition(inPosition);
    if (zone == nullptr)
        return inPosition;
    if (zone->IsPunctual() || zone->IsMagnet())
        return zone->mValFrom;
    return (inPosition - zone->mFrom) / (zone->mTo - zone->mFrom) * (zone->mValTo - zone->mValFrom) + zone->mValFrom;
}

float MagneticZones::Wrap(float inPosition) const
{
    const float period = mZones.back().mTo;
    const float folded = std::fmod(inPosition, period);
    return folded < 0.0f ? folded + period : folded;
}

std::string MagneticZones::ExpandTooltip(const std::string& inTemplate,
                                         const ArithmeticExpression::Constants& inVariables)
{
    std::string text = inTemplate;
    std::size_t open = text.find('{');
    while (open != std::string::npos)
    {
        const std::size_t close = text.find('}', open);
        if (close == std::string::npos)
            break;
        const std::size_t colon = text.find(':', open);
        const bool withDecimals = colon < close;
        const std::size_t expressionEnd = withDecimals ? colon : close;
        const std::string expression = text.substr(open + 1, expressionEnd - open - 1);
        const int decimals = withDecimals ? ReadDecimals(text.substr(colon + 1, close - colon - 1)) : -1;
        const auto value = static_cast<float>(ArithmeticExpression::evaluate(expression, inVariables));
        const std::string replacement = FloatToStringWithPrecision(value, decimals);
        text.replace(open, close - open + 1, replacement);
        open = text.find('{', open + replacement.size());
    }
    return text;
}
} // namespace Brevoni::JuceBrevoniLib
