#pragma once

#include "PresetBrowser/browser/FilterType.h"

#include <cstdint>
#include <functional>
#include <set>
#include <string>

namespace Brevoni::JuceBrevoniLib
{
class PresetBrowserController;

// A filter value the user applied through the search field: running it again toggles
// the value in its filter list.
struct SearchChoice
{
    using Function = std::function<void(const std::string& inValueName, PresetBrowserController* inController)>;

    FilterType mFilterType = kFilterType;
    std::string mValueName;
    Function mChoose;
    // Not owned; a choice without a controller does nothing.
    PresetBrowserController* mController = nullptr;

    void Apply() const;
};

// Types 3 to 6 toggle the value in the Types, Characteristics or Packs list and
// refilter; 2 in the instruments list. The product's search never offers the others,
// whose choices change nothing. std::runtime_error "Filter callback not found" above 8.
SearchChoice MakeSearchChoice(FilterType inType, const std::string& inValueName, PresetBrowserController* inController);

// Decimal texts in ascending order joined by inSeparator; empty for an empty set.
std::string JoinIntSet(const std::string& inSeparator, const std::set<int32_t>& inValues);
} // namespace Brevoni::JuceBrevoniLib
