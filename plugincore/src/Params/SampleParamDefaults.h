#pragma once

#include <cstdint>
#include <string>

namespace Brevoni::WrapperLib
{
// The default data of the sample parameters a description file declares: an empty
// table of sample root folders and a sample reference that names no file, in the
// portable binary archive form the preset side reads them in.
class SampleParamDefaults
{
public:
    static constexpr int32_t kDefaultIndexerCapacity = 16;
    static constexpr size_t kPathNodeBytes = 260;
    static constexpr size_t kSamplePathBytes = 256;

    // A capacity of 0 or less gives the default capacity.
    static std::string MakeEmptyFilePathIndexer(int32_t inCapacity);
    static std::string MakeDefaultAudioSample();
    // Bytes of MakeEmptyFilePathIndexer, known before anything is built.
    static uint64_t GetEmptyFilePathIndexerSize(int32_t inCapacity);

private:
    static void AppendHeader(std::string& ioData);
    static void AppendInteger(std::string& ioData, int64_t inValue);
    static void AppendZeros(std::string& ioData, size_t inCount);
};
} // namespace Brevoni::WrapperLib
