#include "PresetBrowser/SmartFilledController.h"

namespace Brevoni::JuceBrevoniLib
{
void SmartFilledController::Init(const SmartFilledControllerConfig& inConfig)
{
    mConfig = inConfig;
}
} // namespace Brevoni::JuceBrevoniLib
