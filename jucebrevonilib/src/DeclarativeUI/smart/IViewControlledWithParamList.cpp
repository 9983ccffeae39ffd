#include "DeclarativeUI/smart/IViewControlledWithParamList.h"

#include "DeclarativeUI/smart/SmartComponent.h"

#include "basictools/CException.h"

#include <algorithm>

namespace Brevoni::JuceBrevoniLib::DeclarativeUI
{
namespace
{
std::string OwnerName(const SmartComponent* inOwner)
{
    return inOwner != nullptr ? inOwner->getName().toStdString() : "IViewControlledWithParamList";
}
} // namespace

IViewControlledWithParamList::IViewControlledWithParamList(IParameterControllerGenerator* inGenerator,
                                                           SmartComponent* inOwner, std::size_t inRoleCount,
                                                           const std::vector<std::string>& inRoleNames,
                                                           const ParamIds& inParamIds,
                                                           const std::vector<std::string>& inGivenNames)
    : IViewControlled(inGenerator, inParamIds, inOwner, AllowNoParam{})
{
    if (inRoleCount != inRoleNames.size())
        BREVONI_THROW(OwnerName(inOwner) + " : param count and param name incompatible");
    mRoleIds.assign(inRoleCount, kNoParamId);
    mRoleIndices.assign(inRoleCount, 0);
    BindRoles(inRoleNames, inParamIds, inGivenNames);
}

IViewControlledWithParamList::IViewControlledWithParamList(IParameterControllerGenerator* inGenerator,
                                                           SmartComponent* inOwner, ParamList&& inList)
    : IViewControlledWithParamList(inGenerator, inOwner, inList.mRoleNames.size(), inList.mRoleNames,
                                   inList.mParamIds, inList.mGivenNames)
{
    inList = ParamList();
}

IViewControlledWithParamList::~IViewControlledWithParamList() = default;

void IViewControlledWithParamList::BindRoles(const std::vector<std::string>& inRoleNames, const ParamIds& inParamIds,
                                             const std::vector<std::string>& inGivenNames)
{
    // The reader keeps no name for an untitled entry: pairing the remaining names
    // with the ids in order would bind later titles to the wrong parameters.
    if (inGivenNames.size() != inParamIds.size())
        BREVONI_THROW(OwnerName(GetOwner()) + " : unsupported parameter ");
    for (std::size_t index = 0; index < inGivenNames.size(); ++index)
    {
        const auto role = std::find(inRoleNames.begin(), inRoleNames.end(), inGivenNames[index]);
        if (role == inRoleNames.end())
            BREVONI_THROW(OwnerName(GetOwner()) + " : unsupported parameter " + inGivenNames[index]);
        const auto position = static_cast<std::size_t>(role - inRoleNames.begin());
        mRoleIds[position] = inParamIds[index];
        mRoleIndices[position] = index;
    }
}

void IViewControlledWithParamList::OnParamIdForIndexChanged(std::int32_t inIndex, std::uint32_t inId)
{
    for (std::size_t role = 0; role < mRoleIds.size(); ++role)
        if (mRoleIds[role] != kNoParamId && mRoleIndices[role] == static_cast<std::uint64_t>(inIndex))
            mRoleIds[role] = inId;
}

void IViewControlledWithParamList::RequireParam(const std::string& inComponentName, std::size_t inRole) const
{
    if (inRole >= mRoleIds.size() || mRoleIds[inRole] == kNoParamId)
        BREVONI_THROW(inComponentName + ": Missing required parameter .");
}
} // namespace Brevoni::JuceBrevoniLib::DeclarativeUI
