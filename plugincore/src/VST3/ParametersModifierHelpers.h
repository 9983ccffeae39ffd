#pragma once

#include "Preset/PresetData.h"

#include <string>

namespace Steinberg
{
class FUnknown;
class IBStream;
} // namespace Steinberg

// What both components do around initialisation, state transfer and slot loading.
// All best effort: a failure does nothing and no exception leaves them.
namespace Brevoni::WrapperLib
{
class IParametersModifier;

inline constexpr const char* kFeaturedPresetsFileName = "presets.featured.xml";
inline constexpr const char* kStandaloneHostName = "Standalone Brevoni";

// Reads the featured preset into the modifier's mFeaturedPresets.
bool InstallFeaturedPresets(IParametersModifier& ioModifier);
// The preset player finds the resources of every instrument it hosts.
void InitPatchdeckResourcesPaths();
// Debugging copies in the resources folder, written only when channel "state" logs
// at "debug". The stream is left at the position it had.
void DumpStateStreamToFile(Steinberg::IBStream* inState, const std::string& inFileName);
void DumpPresetDataToFile(const JuceBrevoniLib::PresetData& inPreset, const std::string& inFileName);
// UTF-8; empty when the host does not say.
std::string GetHostApplicationName(Steinberg::FUnknown* inHostContext);
bool IsStandaloneHost(Steinberg::FUnknown* inHostContext);

template <typename Interface>
void ReleaseInterface(Interface*& ioHolder)
{
    if (ioHolder != nullptr)
    {
        ioHolder->release();
        ioHolder = nullptr;
    }
}
} // namespace Brevoni::WrapperLib
