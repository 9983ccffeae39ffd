#include "look/SkinSwitch.h"

#include "look/BrevoniImageManager.h"

#include "basictools/CLog.h"

#include <exception>

namespace Brevoni::JuceBrevoniLib
{
bool SwitchSkin(const std::string& inSkin, const std::function<void()>& inApplySkin)
{
    BrevoniImageManager* images = BrevoniImageManager::GetInstance();
    const std::string previous = images->GetSkin();
    images->SetSkin(inSkin);
    try
    {
        inApplySkin();
        return true;
    }
    catch (const std::exception& error)
    {
        BREVONI_LOG("gui", CLog::kError,
                    "Skin " << inSkin << " not applied, keeping skin " << previous << ": " << error.what());
    }
    images->SetSkin(previous);
    try
    {
        inApplySkin();
    }
    catch (const std::exception& error)
    {
        BREVONI_LOG("gui", CLog::kError, "Skin " << previous << " not applied again: " << error.what());
    }
    return false;
}
} // namespace Brevoni::JuceBrevoniLib
