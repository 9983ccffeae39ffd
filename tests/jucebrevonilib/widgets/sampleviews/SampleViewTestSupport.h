#pragma once

// What the tests of the sample views share: sound files written by the library the
// plug-in loads, and parameters that hold a path as a data block or a plain value.

#include "ParameterStub.h"

#include "Preset/samples/SndFileLibrary.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace TestSupport
{
// A float WAV file: the values come back exactly, above 1.0 too.
inline void WriteFloatWave(const std::string& inPath, int inChannels, int inRate, const std::vector<float>& inFrames)
{
    Brevoni::JuceBrevoniLib::SndFileLibrary& library = Brevoni::JuceBrevoniLib::GetSndFileLibrary();
    SF_INFO info{};
    info.samplerate = inRate;
    info.channels = inChannels;
    info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    SNDFILE* file = library.sf_open(inPath.c_str(), SFM_WRITE, &info);
    ASSERT_NE(file, nullptr) << library.sf_strerror(nullptr);
    const auto frames = static_cast<sf_count_t>(inFrames.size()) / inChannels;
    EXPECT_EQ(library.sf_writef_float(file, inFrames.data(), frames), frames);
    library.sf_close(file);
}

// A stub parameter that also holds a data block, as a sample path parameter does.
struct DataParameter
{
    StubParameter mStub;
    std::string mBlock;
};

class DataController : public StubController
{
public:
    DataController(DataParameter& ioParameter, std::uint32_t inId)
        : StubController(ioParameter.mStub, inId), mParameter(ioParameter)
    {
    }
    Brevoni::JuceBrevoniLib::DeclarativeUI::ParamDataRef GetDataValue() const override
    {
        return {reinterpret_cast<const std::uint8_t*>(mParameter.mBlock.data()),
                static_cast<std::int32_t>(mParameter.mBlock.size())};
    }

private:
    DataParameter& mParameter;
};

class DataGenerator : public Brevoni::JuceBrevoniLib::DeclarativeUI::IParameterControllerGenerator
{
public:
    Brevoni::JuceBrevoniLib::DeclarativeUI::IParameterController* CreateParameterController(
        std::uint32_t inId, Brevoni::JuceBrevoniLib::DeclarativeUI::SmartComponent*,
        Brevoni::JuceBrevoniLib::DeclarativeUI::IViewControlled*) override
    {
        return new DataController(mParameters[inId], inId);
    }
    void ChangeParameterId(Brevoni::JuceBrevoniLib::DeclarativeUI::IParameterController*, std::uint32_t) override {}

    std::map<std::uint32_t, DataParameter> mParameters;
};
} // namespace TestSupport
