#include "processor/modules/ModulePoolSet.h"

#include <array>
#include <cstdint>

namespace tarsine
{
namespace
{
constexpr std::int8_t x = -1; // never pooled

// Pool class by module type 0..63.
constexpr std::array<std::int8_t, 64> kPoolClassByType{{
    1, 1, 1, 0, 4, 4, 2, 2, 3, 1, // 0-9
    1, 4, 3, 3, 3, 3, 1, 1, 2, 1, // 10-19
    1, 1, 1, 1, 5, 5, 5, 5, 6, 6, // 20-29
    1, 1, 1, 1, 3, 3, 1, 1, 1, 1, // 30-39
    1, 3, 3, 1, 3, x, 1, 1, 1, 1, // 40-49
    x, x, x, 1, 1, x, x, x, 1, 1, // 50-59
    1, x, x, 1,                   // 60-63
}};
} // namespace

ModulePoolSet::ModulePoolSet()
    : mOscillators(std::make_unique<OscillatorPool>()),
      mPoolA(std::make_unique<PoolA>()),
      mPoolB(std::make_unique<PoolB>()),
      mPoolC(std::make_unique<PoolC>()),
      mPoolD(std::make_unique<PoolD>()),
      mPoolE(std::make_unique<PoolE>()),
      mPoolF(std::make_unique<PoolF>())
{
}

ModulePoolSet::~ModulePoolSet() = default;

ModulePoolBase* ModulePoolSet::GetPool(int inPoolClass)
{
    switch (inPoolClass)
    {
        case 0: return mOscillators.get();
        case 1: return mPoolA.get();
        case 2: return mPoolB.get();
        case 3: return mPoolC.get();
        case 4: return mPoolD.get();
        case 5: return mPoolE.get();
        case 6: return mPoolF.get();
        default: return nullptr;
    }
}

int ModulePoolSet::PoolClassOfModuleType(int inModuleType)
{
    if (inModuleType < 0 || inModuleType >= static_cast<int>(kPoolClassByType.size()))
        return -1;
    return kPoolClassByType[static_cast<std::size_t>(inModuleType)];
}

std::size_t ModulePoolSet::SlotSizeOfPoolClass(int inPoolClass)
{
    switch (inPoolClass)
    {
        case 0: return sizeof(OscillatorSlot);
        case 1: return sizeof(VoiceModuleWrapperA);
        case 2: return sizeof(VoiceModuleWrapperB);
        case 3: return sizeof(VoiceModuleWrapperC);
        case 4: return sizeof(VoiceModuleWrapperD);
        case 5: return sizeof(VoiceModuleWrapperE);
        case 6: return sizeof(VoiceModuleWrapperF);
        default: return 0;
    }
}
} // namespace tarsine
