#pragma once

#include "PresetBrowser/SmartFilledControllerConfig.h"

namespace Brevoni::JuceBrevoniLib
{
// One filter list of the preset browser as its controller sets it up: its settings
// and whether it is shown expanded. A view attached later takes the state from here.
class SmartFilledController
{
public:
    void Init(const SmartFilledControllerConfig& inConfig);
    const SmartFilledControllerConfig& GetConfig() const { return mConfig; }

    void SetExpanded(bool inExpanded) { mExpanded = inExpanded; }
    bool IsExpanded() const { return mExpanded; }

private:
    SmartFilledControllerConfig mConfig;
    bool mExpanded = false;
};
} // namespace Brevoni::JuceBrevoniLib
