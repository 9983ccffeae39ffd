#include "widgets/displays/SyncableTimeRuler.h"

#include "DeclarativeUI/smart/IParameterController.h"

namespace Brevoni::JuceBrevoniLib
{
// The switch is read at once: an editor opened over a synced part shows bars from
// its first frame, not only after the switch next moves.
SyncableTimeRuler::SyncableTimeRuler(const std::string& inName,
                                     DeclarativeUI::IParameterControllerGenerator* inGenerator,
                                     const ParamIds& inParamIds, int inRulerHeight, float inDefaultZoom,
                                     int inResolution, int inLength)
    : SyncedTimeRuler(inName, inRulerHeight, inDefaultZoom, inResolution, inLength),
      IViewControlled(inGenerator, inParamIds, this)
{
    mSynced = ReadSynced();
}

bool SyncableTimeRuler::ReadSynced()
{
    return GetParameter(GetSwitchId()).GetDiscreteIndex() != 0;
}

void SyncableTimeRuler::ParamChanged(std::uint32_t inId)
{
    if (inId != GetSwitchId())
        return;
    mSynced = ReadSynced();
    repaint();
}

void SyncableTimeRuler::PaintComponent(juce::Graphics& inGraphics)
{
    if (mSynced)
        SyncedTimeRuler::PaintComponent(inGraphics);
    else
        TimeRuler::PaintComponent(inGraphics);
}
} // namespace Brevoni::JuceBrevoniLib
