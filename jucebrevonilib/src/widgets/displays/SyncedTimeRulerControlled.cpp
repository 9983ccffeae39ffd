#include "widgets/displays/SyncedTimeRulerControlled.h"

#include "DeclarativeUI/smart/IParameterController.h"

#include <algorithm>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
constexpr int kFinestResolution = 32;
}

SyncedTimeRulerControlled::SyncedTimeRulerControlled(const std::string& inName,
                                                     DeclarativeUI::IParameterControllerGenerator* inGenerator,
                                                     std::uint32_t inParamId, int inRulerHeight, float inDefaultZoom,
                                                     int inLength)
    : SyncedTimeRuler(inName, inRulerHeight, inDefaultZoom, kFinestResolution, inLength),
      IViewControlled(inGenerator, inParamId, this)
{
    ApplyResolution();
}

void SyncedTimeRulerControlled::ParamChanged(std::uint32_t /*inId*/)
{
    ApplyResolution();
}

// A parameter with more steps than the table has keeps the coarsest resolution for
// the steps beyond it.
void SyncedTimeRulerControlled::ApplyResolution()
{
    const int last = int(kResolutions.size()) - 1;
    const int index = std::clamp(int(GetParameter(DeclarativeUI::kNoParamId).GetDiscreteIndex()), 0, last);
    SetResolution(kResolutions[std::size_t(index)]);
    mMaxZoom = kFinestResolution;
    mMaxTime = float(GetResolution() * GetBaseLength() / kFinestResolution);
    ComputeLevels();
    repaint();
}
} // namespace Brevoni::JuceBrevoniLib
