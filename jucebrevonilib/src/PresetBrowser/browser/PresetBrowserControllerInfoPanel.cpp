#include "PresetBrowser/browser/PresetBrowserController.h"

#include "PresetBrowser/browser/PresetInfoModel.h"

namespace Brevoni::JuceBrevoniLib
{
void PresetBrowserController::SetColumnOfPresets(const std::vector<std::string>& inKeys, const std::string& inColumn,
                                                 const std::string& inValue)
{
    if (inKeys.empty())
        return;
    const SqlFragment keys = BuildKeyList(inKeys);
    mModel.GetDatabase()->execute("UPDATE Preset_Id SET " + inColumn + " = " + inValue + " WHERE key_id IN "
                                      + keys.mSql,
                                  keys.mValues, nullptr, nullptr);
}

void PresetBrowserController::SetFavoriteOfPresets(const std::vector<std::string>& inKeys, bool inFavorite)
{
    SetColumnOfPresets(inKeys, "favorite", inFavorite ? "1" : "0");
    for (const std::string& key : inKeys)
        SetFavorite(key, inFavorite);
}
} // namespace Brevoni::JuceBrevoniLib
