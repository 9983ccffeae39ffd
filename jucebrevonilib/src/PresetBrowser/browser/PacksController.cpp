#include "PresetBrowser/browser/PacksController.h"

#include "Preset/ProductIdentity.h"
#include "PresetBrowser/search/ISmartFilledOwner.h"

#include <algorithm>

namespace Brevoni::JuceBrevoniLib
{
void PacksController::DeleteBank(const std::string& inName, int32_t)
{
    if (inName == "Factory" || !IsUserBank(inName))
        return;
    ISmartFilledOwner* owner = GetOwner();
    owner->DeleteUserBank(inName, static_cast<int32_t>(GetCurrentInstrumentIndex()));
    owner->RemoveUnusedFilterValues(true);
    owner->UpdateSmartFilledControllers(true);
    owner->filterResultList(true, true);
}

bool PacksController::IsUserBank(const std::string& inName)
{
    if (GetOwner() == nullptr)
        return false;
    const std::vector<std::string> names = GetOwner()->GetPackNames(ISmartFilledOwner::kUserPacks);
    return std::find(names.begin(), names.end(), inName) != names.end();
}
} // namespace Brevoni::JuceBrevoniLib
