#pragma once

#include "widgets/displays/TimeRuler.h"

#include <array>
#include <string>

namespace Brevoni::JuceBrevoniLib
{
namespace DeclarativeUI
{
class ComponentRegistry;
struct ComponentCreation;
}

// The time ruler of tempo-synced editors: its length counts divisions of a bar (the
// resolution) and it shows bars, beats and subdivisions ("1", "1.2", "1.2.3"),
// labelling and ticking only the levels the width leaves room for. Level 0 is the
// bar, 1 the beat, 2 to 4 finer subdivisions.
class SyncedTimeRuler : public TimeRuler
{
public:
    static constexpr int kLevelCount = 5;

    // Adds the creator of "syncedtimeruler": a plain ruler, or with parameters the
    // controlled (one) or syncable (a list) variant. Throws CException at creation for
    // a missing "ruler_height", "length" or, without parameters, "resolution".
    static void RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry);

    // Divisions per bar that have labels and levels; any other gives neither.
    static bool IsSupportedResolution(int inResolution);
    // "" for divisions that carry no label at that resolution.
    static std::string FormatDivisionLabel(int inDivision, int inResolution);
    // Level of a division; only for a supported resolution.
    static int GetDivisionLevel(int inDivision, int inResolution);

    SyncedTimeRuler(const std::string& inName, int inRulerHeight, float inDefaultZoom, int inResolution,
                    int inLength);

    std::string FormatDivisionLabel(int inDivision) const { return FormatDivisionLabel(inDivision, mResolution); }
    // Whether the drawing labels the division: its level's labels are on, or it
    // starts every fourth bar.
    bool IsDivisionLabelled(int inDivision) const;
    bool IsLevelLabelled(int inLevel) const { return mLevelFlags[std::size_t(inLevel)]; }
    bool IsLevelTicked(int inLevel) const { return mLevelFlags[std::size_t(kLevelCount + inLevel)]; }
    int GetResolution() const { return mResolution; }
    int GetBaseLength() const { return mBaseLength; }

    // SmartComponent
    void UpdateAfterChildrenLoading() override;
    void UpdateChildrenBounds() override;
    void PaintComponent(juce::Graphics& inGraphics) override;

protected:
    void SetResolution(int inResolution) { mResolution = inResolution; }
    void ComputeLevels();

private:
    static SyncedTimeRuler* Create(DeclarativeUI::ComponentCreation& ioCreation);
    void ComputeLabelLevels(int inWidth);
    void ComputeTickLevels(int inWidth);
    // Divisions per bar that finer levels count from: the whole length at 12 and 16,
    // half of it at 24 and 32, none otherwise.
    int GetFineDivisionCount() const;
    int GetBarCount() const;
    int GetBeatCount() const;

    int mResolution;
    int mBaseLength;
    // Labels of levels 0..4, then ticks and grid lines of levels 0..4.
    std::array<bool, 2 * kLevelCount> mLevelFlags{};
};
} // namespace Brevoni::JuceBrevoniLib
