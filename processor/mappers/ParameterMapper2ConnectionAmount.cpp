#include "processor/mappers/ParameterMapper2ConnectionAmount.h"

#include <utility>

namespace Brevoni::Processor
{
ParameterMapper2ConnectionAmount::ParameterMapper2ConnectionAmount(std::string inKey, std::string inDisplayName,
                                                                   tarsine::OrvelleKernelProgram& inProgram,
                                                                   std::int32_t inProgramNumber,
                                                                   const MapperConnection& inFirst,
                                                                   const MapperConnection& inSecond)
    : ParameterMapper(std::move(inKey), std::move(inDisplayName)),
      mProgramNumber(inProgramNumber),
      mFirst(inFirst),
      mSecond(inSecond),
      mProgram(inProgram)
{
}

void ParameterMapper2ConnectionAmount::SetValue(std::int32_t, float inValue)
{
    mCachedWord = MapperConnection::ToWord(Sanitise(inValue));
    Selected().PostAmount(mProgram, mProgramNumber, mCachedWord);
}

float ParameterMapper2ConnectionAmount::GetValue(std::int32_t)
{
    if (Selected().Exists(mProgram, mProgramNumber))
        mCachedWord = Selected().GetAmount(mProgram, mProgramNumber);
    return MapperConnection::ToValue(mCachedWord);
}
} // namespace Brevoni::Processor
