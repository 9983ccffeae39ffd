#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace Brevoni::JuceBrevoniLib
{
// Why nothing can be written into inFolder, in words for the user: it (or the first
// of its parents that exists) is a file, cannot be read or written, or lies on a full
// disk.
// Empty when a file can be written there.
std::string DescribeFolderProblem(const std::filesystem::path& inFolder);

class IPresetManager;
// The folder a preset of inInstrument is saved in.
std::filesystem::path GetPresetSaveFolder(const IPresetManager& inManager, int32_t inInstrument);
// Why a preset of the current instrument can be neither saved nor deleted, one
// sentence for the button's help; empty when it can.
std::string DescribePresetWriteRefusal(const IPresetManager& inManager);
} // namespace Brevoni::JuceBrevoniLib
