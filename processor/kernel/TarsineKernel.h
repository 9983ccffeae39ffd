#pragma once

#include "processor/kernel/SoftwareKernel.h"
#include "processor/modules/ConnectionManager.h"
#include "processor/modules/ModuleConnection.h"
#include "processor/modules/ModuleParameters.h"

#include <array>

namespace tarsine
{
class EffectRouterModule;
class ModuleSlot;
class ProgramMixBusModule;

// The instrument's kernel: the engine plus its global section, the modules
// shared by all programs. The parts' stereo mix (the program mix bus) runs
// through the effect router and its three effect slots into the kernel's
// output; the global switch tells modules about transport start and stop; the
// multi setup gives the two parts their key ranges.
class TarsineKernel : public SoftwareKernel
{
public:
    static constexpr int kGlobalSwitchPosition = 32;
    static constexpr int kEffectRouterPosition = 34;
    static constexpr int kFirstEffectSlotPosition = 35;
    static constexpr int kEffectSlotCount = 3;
    static constexpr int kMixBusPosition = 39;
    static constexpr int kGlobalConnectionCount = 16;

    void TransportStarted() override;
    void TransportStopped() override;

    // The module in effect slot 0..2, or null.
    ModuleSlot* GetEffectSlot(int inSlot) const { return mSlots[static_cast<std::size_t>(inSlot)]; }
    EffectRouterModule* GetEffectRouter() const { return mRouter; }
    KernelModule* GetGlobalSwitch() const { return mSwitch; }

protected:
    int BuildGlobalSection() override;
    int GetProgramMixBuffers(MixBuffer* outBuffers) override;
    void ProcessGlobalSection() override;
    std::int64_t GetLongestSilentGap() const override;
    bool MaySoundWithoutKeys() const override { return mSwitchOn; }
    void LoadGlobalModuleBlock(int inPosition, int inWordCount, const std::int16_t* inWords) override;
    void SetGlobalModuleParameter(int inPosition, int inIndex, std::int16_t inValue, float* outDisplayValue,
                                  int* outDisplayKind) override;

private:
    // The parts (programs 0 and 1) accept only the keys of their record.
    void ApplyKeyRanges(const ModuleParameters& inMultiSetup);
    void LoadGlobalConnections();
    KernelModule* BuildGlobalModule(int inPosition);
    // Gives slot inSlot a new inner module of inType and rewires the section.
    void ReplaceSlotModule(int inSlot, int inType);
    void BindGlobalInputs();
    void SetSwitch(bool inOn);

    ConnectionManager mGlobalConnections;
    std::array<ModuleConnection, ConnectionManager::kMaxConnections> mGlobalConnectionStorage{};
    std::array<ModuleOutput*, ConnectionManager::kMaxConnections> mGlobalInputs{};
    // The global modules in the manager's slot order.
    std::array<KernelModule*, ConnectionManager::kMaxConnections> mGlobalSlotModules{};
    // The records of the effects inside the three slots.
    std::array<ModuleParameters, kEffectSlotCount> mSlotInnerRecords{};
    KernelModule* mSwitch = nullptr;
    EffectRouterModule* mRouter = nullptr;
    std::array<ModuleSlot*, kEffectSlotCount> mSlots{};
    ProgramMixBusModule* mMixBus = nullptr;
    bool mSwitchOn = false;
};
} // namespace tarsine
