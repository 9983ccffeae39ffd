#include "Params/InternalParamValues.h"

#include "Params/InstrumentParamDesc.h"
#include "Params/ParamIds.h"
#include "basictools/CLog.h"

#include <stdexcept>

namespace Brevoni::WrapperLib
{
namespace
{
constexpr const char* kChannel = "parameters";

size_t CheckedPosition(uint32_t inParamId, size_t inCount)
{
    const size_t position = ParamIds::WithoutInternalFlag(inParamId);
    if (position >= inCount)
        throw std::out_of_range("invalid vector<T> subscript");
    return position;
}

void LogAssert(const char* inExpression, int inLine, const char* inReason)
{
    auto* log = CLog::GetInstance();
    log->LogAssert(kChannel, inExpression, CLog::FileName(__FILE__), inLine);
    if (log->IsEnabled(kChannel, CLog::kError))
        log->Log(kChannel, CLog::kError, inReason);
}
} // namespace

void InternalParamValues::Reset(const InstrumentParamDesc& inDescriptors)
{
    const auto& descriptors = inDescriptors.GetInternalParamDescriptors();
    Resize(descriptors.size());
    for (size_t i = 0; i < descriptors.size(); ++i)
        mValues[i].Assign(descriptors[i].mDefaultValue);
}

void InternalParamValues::Resize(size_t inCount)
{
    mValues.resize(inCount);
}

bool InternalParamValues::SetData(uint32_t inParamId, int32_t inDataByteSize, const void* inData)
{
    // A bad identifier, size or source is reported; the write is still attempted and
    // CopyData refuses what the entry cannot hold.
    if (!ParamIds::IsInternalParam(inParamId))
        LogAssert("InternalParamIds::IsInternalParam(inParamId)", __LINE__, "not internal param id");
    ParamValue& value = mValues[CheckedPosition(inParamId, mValues.size())];
    if (static_cast<int64_t>(value.GetDataSize()) < inDataByteSize)
        LogAssert("static_cast<int>(value.GetDataSize()) >= inDataByteSize", __LINE__, "nbad size");
    if (inData == nullptr)
        LogAssert("inData != nullptr", __LINE__, "nbad size");
    return value.CopyData(inData, value.GetType(), inDataByteSize);
}

const ParamValue& InternalParamValues::GetValue(uint32_t inParamId) const
{
    return mValues[CheckedPosition(inParamId, mValues.size())];
}
} // namespace Brevoni::WrapperLib
