#include "DeclarativeUI/smart/ParamList.h"

namespace Brevoni::JuceBrevoniLib::DeclarativeUI
{
ParamList::ParamList(ParametersAttributes&& inRecord)
    : mGivenNames(std::move(inRecord.mNames)), mParamIds(std::move(inRecord.mIds))
{
}

ParamList ParamList::AddRoleNames(const std::vector<std::string>& inRoleNames) const
{
    ParamList copy;
    copy.mRoleNames = inRoleNames;
    copy.mRoleNames.insert(copy.mRoleNames.end(), mRoleNames.begin(), mRoleNames.end());
    copy.mGivenNames = mGivenNames;
    copy.mParamIds = mParamIds;
    return copy;
}
} // namespace Brevoni::JuceBrevoniLib::DeclarativeUI
