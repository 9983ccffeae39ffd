#include "PresetBrowser/PresetBrowserController.h"

#include <set>

namespace Brevoni::JuceBrevoniLib
{
int PresetBrowserController::GetNumberOfVariations(const std::vector<std::string>& inInstruments) const
{
    std::set<int> ids{0};
    for (const std::string& instrument : inInstruments)
    {
        try
        {
            ids.insert(std::stoi(instrument));
        }
        catch (const std::exception&)
        {
            // Not an instrument id: it offers no variations of its own.
        }
    }
    int count = 0;
    for (int id : ids)
    {
        const auto found = mVariations.find(id);
        const bool hasVariations = found != mVariations.end() && found->second.mHasVariations;
        count += hasVariations && !found->second.mNames.empty() ? int(found->second.mNames.size()) : 1;
    }
    return count;
}
} // namespace Brevoni::JuceBrevoniLib
