#include "PresetBrowser/search/SearchChoiceList.h"

namespace Brevoni::JuceBrevoniLib
{
bool SearchChoiceList::Add(const SearchChoice& inChoice)
{
    const int32_t found = Find(inChoice.mFilterType, inChoice.mValueName);
    if (found >= 0)
    {
        mActive[static_cast<size_t>(found)] = !mActive[static_cast<size_t>(found)];
        return false;
    }
    mChoices.push_back(inChoice);
    mActive.push_back(true);
    return true;
}

void SearchChoiceList::Remove(size_t inIndex)
{
    if (inIndex >= mChoices.size())
        return;
    mChoices.erase(mChoices.begin() + static_cast<std::ptrdiff_t>(inIndex));
    mActive.erase(mActive.begin() + static_cast<std::ptrdiff_t>(inIndex));
}

void SearchChoiceList::Clear()
{
    mChoices.clear();
    mActive.clear();
}

int32_t SearchChoiceList::Find(FilterType inType, const std::string& inValueName) const
{
    for (size_t index = 0; index < mChoices.size(); ++index)
        if (mChoices[index].mFilterType == inType && mChoices[index].mValueName == inValueName)
            return static_cast<int32_t>(index);
    return -1;
}

bool SearchChoiceList::IsActive(FilterType inType, const std::string& inValueName) const
{
    const int32_t found = Find(inType, inValueName);
    return found >= 0 && mActive[static_cast<size_t>(found)];
}
} // namespace Brevoni::JuceBrevoniLib
