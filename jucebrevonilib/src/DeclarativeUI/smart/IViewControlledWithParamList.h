#pragma once

#include "DeclarativeUI/smart/IViewControlled.h"
#include "DeclarativeUI/smart/ParamList.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Brevoni::JuceBrevoniLib::DeclarativeUI
{
// Binds a widget to several parameters that each play a fixed role, named by the
// titles of the element's parameter entries. The ordinary binding keeps the ids in
// document order; the role tables point into it. A role the element does not name
// stays at kNoParamId: the widget decides with RequireParam whether it may.
class IViewControlledWithParamList : public IViewControlled
{
public:
    // Throw CException when the role count and the role names disagree, or when an
    // entry's title is not a role name (compared case-sensitively; an untitled entry
    // is refused too).
    IViewControlledWithParamList(IParameterControllerGenerator* inGenerator, SmartComponent* inOwner,
                                 std::size_t inRoleCount, const std::vector<std::string>& inRoleNames,
                                 const ParamIds& inParamIds, const std::vector<std::string>& inGivenNames);
    IViewControlledWithParamList(IParameterControllerGenerator* inGenerator, SmartComponent* inOwner,
                                 ParamList&& inList);
    ~IViewControlledWithParamList() override;

    // The role whose parameter sits at that index follows the new id.
    void OnParamIdForIndexChanged(std::int32_t inIndex, std::uint32_t inId) override;

    // Throws CException "<component name>: Missing required parameter ." when the
    // role has no parameter.
    void RequireParam(const std::string& inComponentName, std::size_t inRole) const;

    const std::vector<std::uint32_t>& RoleIds() const { return mRoleIds; }
    const std::vector<std::uint64_t>& RoleIndices() const { return mRoleIndices; }

private:
    void BindRoles(const std::vector<std::string>& inRoleNames, const ParamIds& inParamIds,
                   const std::vector<std::string>& inGivenNames);

    std::vector<std::uint32_t> mRoleIds;
    std::vector<std::uint64_t> mRoleIndices;
};
} // namespace Brevoni::JuceBrevoniLib::DeclarativeUI
