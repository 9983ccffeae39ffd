#include "processor/mappers/FxBypassMapper.h"

namespace Brevoni::Processor
{
FxBypassMapper::FxBypassMapper(tarsine::OrvelleKernelProgram& inProgram, std::int32_t inUnit)
    : FxMapper(inProgram, inUnit, {})
{
}
} // namespace Brevoni::Processor
