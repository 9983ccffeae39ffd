#include "processor/mappers/ParameterMapperOscModAmount.h"

#include <utility>

namespace Brevoni::Processor
{
ParameterMapperOscModAmount::ParameterMapperOscModAmount(std::string inKey, std::string inDisplayName,
                                                         tarsine::OrvelleKernelProgram& inProgram,
                                                         std::int32_t inProgramNumber,
                                                         const MapperConnection& inToOscillator1,
                                                         const MapperConnection& inToOscillator2)
    : ParameterMapper(std::move(inKey), std::move(inDisplayName)),
      mProgramNumber(inProgramNumber),
      mToOscillator1(inToOscillator1),
      mToOscillator2(inToOscillator2),
      mProgram(inProgram)
{
}

void ParameterMapperOscModAmount::SetValue(std::int32_t, float inValue)
{
    const std::int16_t word = MapperConnection::ToWord(Sanitise(inValue));
    switch (mMode)
    {
        case kBoth:
            mToOscillator1.PostAmount(mProgram, mProgramNumber, word);
            mToOscillator2.PostAmount(mProgram, mProgramNumber, word);
            break;
        case kOscillator1:
            mToOscillator1.PostAmount(mProgram, mProgramNumber, word);
            mToOscillator2.PostAmount(mProgram, mProgramNumber, 0);
            break;
        case kOscillator2:
            mToOscillator1.PostAmount(mProgram, mProgramNumber, 0);
            mToOscillator2.PostAmount(mProgram, mProgramNumber, word);
            break;
        default: break;
    }
}

float ParameterMapperOscModAmount::GetValue(std::int32_t)
{
    return MapperConnection::ToValue(mToOscillator1.GetAmount(mProgram, mProgramNumber));
}
} // namespace Brevoni::Processor
