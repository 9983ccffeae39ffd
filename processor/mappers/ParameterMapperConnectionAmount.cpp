#include "processor/mappers/ParameterMapperConnectionAmount.h"

#include <utility>

namespace Brevoni::Processor
{
ParameterMapperConnectionAmount::ParameterMapperConnectionAmount(std::string inKey, std::string inDisplayName,
                                                                 tarsine::OrvelleKernelProgram& inProgram,
                                                                 std::int32_t inProgramNumber,
                                                                 const MapperConnection& inConnection)
    : ParameterMapper(std::move(inKey), std::move(inDisplayName)),
      mProgramNumber(inProgramNumber),
      mConnection(inConnection),
      mProgram(inProgram)
{
}

void ParameterMapperConnectionAmount::SetValue(std::int32_t, float inValue)
{
    mCachedValue = Sanitise(inValue);
    mConnection.PostAmount(mProgram, mProgramNumber, MapperConnection::ToWord(mCachedValue));
}

float ParameterMapperConnectionAmount::GetValue(std::int32_t)
{
    if (mConnection.Exists(mProgram, mProgramNumber))
        mCachedValue = MapperConnection::ToValue(mConnection.GetAmount(mProgram, mProgramNumber));
    return mCachedValue;
}
} // namespace Brevoni::Processor
