#pragma once

#include "PresetBrowser/search/SearchChoice.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Brevoni::JuceBrevoniLib
{
// The values applied through the search field, in the order they were applied, each
// with its active mark, so that the dropdown can show them and a change of filter
// mode can apply them again. Owned by the preset browser's search field.
class SearchChoiceList
{
public:
    explicit SearchChoiceList(PresetBrowserController* inController) : mController(inController) {}

    // Appends a choice of a new type and value, active, and answers true; for one
    // already there only flips its active mark and answers false.
    bool Add(const SearchChoice& inChoice);
    void Remove(size_t inIndex);
    void Clear();
    // -1 when none has that type and value.
    int32_t Find(FilterType inType, const std::string& inValueName) const;
    bool IsActive(FilterType inType, const std::string& inValueName) const;

    const std::vector<SearchChoice>& GetChoices() const { return mChoices; }
    const std::vector<bool>& GetActiveBits() const { return mActive; }
    // The controller's filter mode at the last synchronisation.
    int32_t GetFilterModeStamp() const { return mFilterModeStamp; }
    void SetFilterModeStamp(int32_t inMode) { mFilterModeStamp = inMode; }
    PresetBrowserController* GetController() const { return mController; }

private:
    std::vector<SearchChoice> mChoices;
    std::vector<bool> mActive;
    int32_t mFilterModeStamp = 0;
    PresetBrowserController* mController;
};
} // namespace Brevoni::JuceBrevoniLib
