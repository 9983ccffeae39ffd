#pragma once

#include "Preset/IPresetManager.h"
#include "SoundStore/SoundStoreController.h"

namespace Brevoni::JuceBrevoniLib
{
// The store controller behind a preset manager: null without a manager, without a
// browser controller, or when that controller is the plain browser's.
inline SoundStoreController* FindStoreController(IPresetManager* inPresetManager)
{
    if (inPresetManager == nullptr || !inPresetManager->HasPresetBrowserController())
        return nullptr;
    return dynamic_cast<SoundStoreController*>(&inPresetManager->GetPresetBrowserController());
}
} // namespace Brevoni::JuceBrevoniLib
