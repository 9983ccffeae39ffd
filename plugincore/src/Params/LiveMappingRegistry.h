#pragma once

#include <memory>

namespace Brevoni::WrapperLib
{
class IAudioMappingAccess;

// The mapping managers alive in this process, each with the audio state it publishes.
// The processor component's audio thread calls through an address its controller
// sends it in a message; the component takes an address only when a live manager of
// this process has it, so that no message from elsewhere can hand the audio thread
// memory to call through, and it then shares that manager's audio state, so that the
// state outlives its readers whenever the manager goes.
class LiveMappingRegistry
{
public:
    static void Add(const IAudioMappingAccess* inManager, std::shared_ptr<const IAudioMappingAccess> inAudioState);
    static void Remove(const IAudioMappingAccess* inManager);
    // The audio state of the live manager at that address; null when none has it.
    static std::shared_ptr<const IAudioMappingAccess> Share(const IAudioMappingAccess* inManager);
};
} // namespace Brevoni::WrapperLib
