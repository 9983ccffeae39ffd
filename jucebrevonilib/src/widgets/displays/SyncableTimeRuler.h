#pragma once

#include "DeclarativeUI/smart/IViewControlled.h"
#include "widgets/displays/SyncedTimeRuler.h"

#include <cstdint>
#include <string>

namespace Brevoni::JuceBrevoniLib
{
// A ruler that shows plain time, or bars and beats while the first of its
// parameters is on any step but the first.
class SyncableTimeRuler : public SyncedTimeRuler, public DeclarativeUI::IViewControlled
{
public:
    // Throws CException for an empty list.
    SyncableTimeRuler(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                      const ParamIds& inParamIds, int inRulerHeight, float inDefaultZoom, int inResolution,
                      int inLength);

    bool IsSynced() const { return mSynced; }

    void ParamChanged(std::uint32_t inId) override;
    void PaintComponent(juce::Graphics& inGraphics) override;

private:
    // The first bound parameter, wherever the slot's ids have moved it.
    std::uint32_t GetSwitchId() const { return GetParamIdFromIdx(std::int32_t(0)); }
    bool ReadSynced();

    bool mSynced = false;
};
} // namespace Brevoni::JuceBrevoniLib
