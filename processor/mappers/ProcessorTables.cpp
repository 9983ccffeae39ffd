#include "processor/mappers/ProcessorTables.h"

namespace Brevoni::Processor
{
namespace
{
constexpr std::int32_t kChorusFlanger[] = {250, 251, 252, 253, 254, 255, 256, 257, 258, 259, 318, 319, 320};
constexpr std::int32_t kDistortion[] = {270, 271, 272, 273, 274, 275, 276, 277, 278, 279, 321};
constexpr std::int32_t kParametricEqualiser[] = {290, 291, 292, 293, 294, 295, 296, 297,
                                                 298, 299, 323, 324, 325, 326, 327};
constexpr std::int32_t kPhaser[] = {300, 301, 302, 303, 304, 305, 306, 307, 308, 309, 328, 329, 330, 331};
constexpr std::int32_t kRingModulator[] = {310, 311, 312, 313, 314, 315, 316, 317, 332};

constexpr std::span<const std::int32_t> kEffectKindParameters[] = {
    {}, kChorusFlanger, kDistortion, kParametricEqualiser, kPhaser, kRingModulator};
} // namespace

std::span<const std::int32_t> ProcessorTables::GetEffectKindParameters(std::int32_t inKind)
{
    if (inKind < 0 || inKind >= static_cast<std::int32_t>(std::size(kEffectKindParameters)))
        return {};
    return kEffectKindParameters[inKind];
}

const char* ProcessorTables::GetNoteName(std::int32_t inNote)
{
    const std::int32_t pitchClass = ((inNote % 12) + 12) % 12;
    return kNoteNames[static_cast<std::size_t>(pitchClass)];
}
} // namespace Brevoni::Processor
