#pragma once

#include "DeclarativeUI/smart/IViewControlled.h"
#include "widgets/displays/SyncedTimeRuler.h"

#include <array>
#include <cstdint>
#include <string>

namespace Brevoni::JuceBrevoniLib
{
// A synced ruler whose resolution a discrete parameter picks among 32, 24, 16, 12, 8,
// 6 and 4 divisions per bar; its length in divisions follows, so that it always
// covers the same number of bars.
class SyncedTimeRulerControlled : public SyncedTimeRuler, public DeclarativeUI::IViewControlled
{
public:
    static constexpr std::array<int, 7> kResolutions{32, 24, 16, 12, 8, 6, 4};

    // inLength counts thirty-seconds. Throws CException without a parameter.
    SyncedTimeRulerControlled(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                              std::uint32_t inParamId, int inRulerHeight, float inDefaultZoom, int inLength);

    void ParamChanged(std::uint32_t inId) override;

private:
    void ApplyResolution();
};
} // namespace Brevoni::JuceBrevoniLib
