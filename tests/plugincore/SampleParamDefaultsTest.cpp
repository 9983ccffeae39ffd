#include "Params/SampleParamDefaults.h"

#include <gtest/gtest.h>

#include <string>

namespace Brevoni::WrapperLib
{
namespace
{
const std::string kHeader = std::string("\x01\x16serialization::archive\x01\x0A", 26) + std::string(1, '\0');
} // namespace

TEST(SampleParamDefaults, EmptyPathIndexIsAPortableArchiveOfFreeEntries)
{
    const std::string data = SampleParamDefaults::MakeEmptyFilePathIndexer(2);
    ASSERT_EQ(data.substr(0, kHeader.size()), kHeader);
    // preamble, count 0, id -1, parent -1, capacity 2; vector preamble, 2 entries, item
    // version; node preamble; then each entry's parent -1 and 260 path bytes.
    const std::string fields("\x00\x00\x00\xFF\x01\xFF\x01\x01\x02\x00\x00\x01\x02\x00\x00\x00\xFF\x01", 18);
    EXPECT_EQ(data.substr(kHeader.size(), fields.size()), fields);
    EXPECT_EQ(data.size(), kHeader.size() + fields.size() + 260 + 2 + 260);
    EXPECT_EQ(data.size(), SampleParamDefaults::GetEmptyFilePathIndexerSize(2));
    EXPECT_EQ(SampleParamDefaults::MakeEmptyFilePathIndexer(0), SampleParamDefaults::MakeEmptyFilePathIndexer(16));
    EXPECT_EQ(SampleParamDefaults::MakeEmptyFilePathIndexer(300).size(),
              SampleParamDefaults::GetEmptyFilePathIndexerSize(300));
}

TEST(SampleParamDefaults, DefaultSampleReferenceNamesNoFile)
{
    const std::string data = SampleParamDefaults::MakeDefaultAudioSample();
    ASSERT_EQ(data.substr(0, kHeader.size()), kHeader);
    const std::string expected =
        kHeader + std::string(2, '\0') + std::string(256, '\0') + std::string("\x00\xFF\x01\xFF\x01", 5);
    EXPECT_EQ(data, expected);
}
} // namespace Brevoni::WrapperLib
