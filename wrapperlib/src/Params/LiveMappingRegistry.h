#pragma once

namespace Brevoni::WrapperLib
{
class IAudioMappingAccess;

// The mapping managers alive in this process. The processor component's audio thread
// calls through an address its controller sends it in a message; it takes an address
// only when a live manager of this process has it, so that no message from elsewhere
// can hand the audio thread memory to call through.
class LiveMappingRegistry
{
public:
    static void Add(const IAudioMappingAccess* inMapping);
    static void Remove(const IAudioMappingAccess* inMapping);
    static bool IsLive(const IAudioMappingAccess* inMapping);
};
} // namespace Brevoni::WrapperLib
