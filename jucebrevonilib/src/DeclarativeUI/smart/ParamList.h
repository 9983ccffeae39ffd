#pragma once

#include "DeclarativeUI/builder/ParametersAttributes.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Brevoni::JuceBrevoniLib::DeclarativeUI
{
// The parameters of an element on their way from the attribute reader to a widget
// that binds them by role: the entries' names and ids in document order, and the
// roles the widget knows. Moved, not copied.
struct ParamList
{
    std::vector<std::string> mRoleNames;
    // One per entry of the element; an untitled entry leaves the names shorter than
    // the ids, which the binding refuses.
    std::vector<std::string> mGivenNames;
    std::vector<std::uint32_t> mParamIds;

    ParamList() = default;
    explicit ParamList(ParametersAttributes&& inRecord);
    ParamList(ParamList&&) = default;
    ParamList& operator=(ParamList&&) = default;
    ParamList(const ParamList&) = delete;
    ParamList& operator=(const ParamList&) = delete;

    // A copy with the widget's roles in front of any already there.
    ParamList AddRoleNames(const std::vector<std::string>& inRoleNames) const;
};
} // namespace Brevoni::JuceBrevoniLib::DeclarativeUI
