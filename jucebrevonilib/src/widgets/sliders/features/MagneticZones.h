#pragma once

#include "basictools/ArithmeticExpression.h"
#include "basictools/XMLTools.h"
#include "basictools/description/UIBuildContext.h"

#include <string>
#include <vector>

namespace Brevoni::JuceBrevoniLib
{
// A stretch [mFrom, mTo] of a slider's virtual drag track and the values it gives:
// one value held while the pointer crosses it (a magnet), or a range mapped linearly.
struct MagneticZone
{
    float mFrom = 0.0f;
    float mTo = 0.0f;
    float mValFrom = 0.0f;
    float mValTo = 0.0f;
    bool mSkipAtDragStart = false;
    // Placeholders "{expression:decimals}" over nval, zval and mval.
    std::string mTooltip;

    bool IsPunctual() const { return mFrom == mTo; }
    bool IsMagnet() const { return mValFrom == mValTo; }
};

// The zones of a magnetic slider, sorted along the track, with the look-ups that map
// slider values to track positions and back. Positions outside every zone are
// their own value.
class MagneticZones
{
public:
    // Reads the "zone" children of the slider's element. Throws CException naming
    // the slider for a missing or inconsistent zone, for no zone at all, and for a
    // wrapping track whose period (the last zone's end) is not above 0.
    void Read(XMLNode& ioElement, UIBuildContext& ioContext, const std::string& inName, bool inValueWrap);

    // The zone holding the value, else the nearest one (a tie goes to the lower);
    // none only without zones.
    const MagneticZone* FindZoneForValue(float inValue) const;
    // The first zone with from <= position < to (or position == from); none in a gap.
    const MagneticZone* FindZoneAtPosition(float inPosition) const;
    // Where a drag from inValue starts on the track; a magnet marked to be skipped is
    // left at the edge the drag moves towards.
    float PositionOf(const MagneticZone* inZone, float inValue, float inDelta, bool inSkipping) const;
    float ValueAt(float inPosition) const;
    // Folds a position into [0, period) of the last zone's end.
    float Wrap(float inPosition) const;

    // The template with each "{expression:decimals}" replaced by its value. Throws
    // CException for an expression or a decimals count that cannot be read.
    static std::string ExpandTooltip(const std::string& inTemplate, const ArithmeticExpression::Constants& inVariables);

    const std::vector<MagneticZone>& GetZones() const { return mZones; }

private:
    static MagneticZone ReadZone(XMLNode& inZone, const UIBuildContext& inContext, const std::string& inName);

    std::vector<MagneticZone> mZones;
};
} // namespace Brevoni::JuceBrevoniLib
