#include "ParamTestDescriptors.h"
#include "Params/InstrumentParamDesc.h"
#include "Params/ParametersParsingHelper.h"
#include "basictools/CException.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace Brevoni::WrapperLib
{
using Testing::MakeDescriptor;

namespace
{
std::string ErrorOf(const std::function<void()>& inAction)
{
    try
    {
        inAction();
    }
    catch (const CException& inError)
    {
        return inError.what();
    }
    return {};
}

bool StartsWith(const std::string& inText, const std::string& inStart)
{
    return inText.rfind(inStart, 0) == 0;
}
} // namespace

class ParametersParsingHelperTest : public testing::Test
{
protected:
    InstrumentParamDesc mInstrument;
    ParametersParsingHelper mVst{mInstrument, true, true, "main"};
    ParametersParsingHelper mInternal{mInstrument, false, true, "main"};
};

TEST_F(ParametersParsingHelperTest, NamesAreUniqueOverBothLists)
{
    mVst.AddParameter(MakeDescriptor("Cutoff"));
    mInternal.names = mVst.names; // one load shares the names of both lists
    EXPECT_TRUE(StartsWith(ErrorOf([&] { mInternal.AddParameter(MakeDescriptor("Cutoff")); }),
                           "Cutoff: duplicate parameter name."));
    EXPECT_TRUE(StartsWith(ErrorOf([&] { mVst.AddParameterCopy(MakeDescriptor("Cutoff"), false); }),
                           "Cutoff: duplicate parameter name."));
    ASSERT_EQ(mInstrument.GetNbVstParams(), 1u);
    EXPECT_EQ(mInstrument.GetNbInternalParams(), 0u);
}

TEST_F(ParametersParsingHelperTest, NoAutomatableParameterMayFollowANonAutomatableOne)
{
    mVst.AddParameter(MakeDescriptor("A"));
    mVst.AddParameter(MakeDescriptor("B"));
    mVst.AddParameter(MakeDescriptor("C", false));
    mVst.AddParameter(MakeDescriptor("D", false));
    EXPECT_TRUE(StartsWith(ErrorOf([&] { mVst.AddParameter(MakeDescriptor("E")); }),
                           "Parameter E can't be automatable because the previous parameter  is non automatable."));
    EXPECT_EQ(mInstrument.GetNbVstParams(), 4u);
    EXPECT_NO_THROW(mInternal.AddParameter(MakeDescriptor("Internal"))) << "the rule is the host's: VST list only";
}

TEST_F(ParametersParsingHelperTest, InternalParametersGetFlaggedIndicesAndDisplayNamesDefaultToNames)
{
    for (const char* name : {"I0", "I1", "I2", "I3", "I4"})
        mInternal.AddParameter(MakeDescriptor(name));
    uint32_t index = 0;
    ASSERT_TRUE(mInstrument.GetDescriptorIndexFromName("I4", index));
    EXPECT_EQ(index, 0x80000004u);
    EXPECT_EQ(mInstrument.GetDescriptor(index).mDisplayName, "I4");

    ParamDescriptor shown = MakeDescriptor("Shown");
    shown.mDisplayName = "Shown Name";
    mVst.AddParameter(std::move(shown));
    EXPECT_EQ(mInstrument.GetDescriptor(0).mDisplayName, "Shown Name");
}

TEST_F(ParametersParsingHelperTest, FirstMidiHelperIsRecordedOnce)
{
    mVst.AddParameter(MakeDescriptor("A"));
    const ParamDescriptor helper = MakeDescriptor("Helper0", false);
    mVst.AddParameterCopy(helper, true);
    ParamDescriptor second = MakeDescriptor("Helper1", false);
    mVst.AddParameterCopy(second, true);
    EXPECT_EQ(mInstrument.GetFirstMIDICCHelperVstIndex(), 1u);
    EXPECT_EQ(helper.mName, "Helper0") << "the copy leaves the source alone";
}

struct BlockNameCase
{
    const char* mText;
    const char* mBlockPath;
    int32_t mOffset;
    const char* mExpected; // result, or the start of the error
    bool mFails;
};

void PrintTo(const BlockNameCase& inCase, std::ostream* outStream)
{
    *outStream << '"' << inCase.mText << "\" in " << inCase.mBlockPath << " + " << inCase.mOffset;
}

class ResolveBlockIndexNameTest : public testing::TestWithParam<BlockNameCase>
{
};

TEST_P(ResolveBlockIndexNameTest, ReplacesPlaceholdersByBlockNumbers)
{
    const BlockNameCase& c = GetParam();
    std::string result;
    const std::string error =
        ErrorOf([&] { result = ParametersParsingHelper::ResolveBlockIndexName(c.mText, c.mBlockPath, c.mOffset); });
    if (c.mFails)
    {
        EXPECT_TRUE(StartsWith(error, c.mExpected)) << error;
    }
    else
    {
        EXPECT_EQ(result, c.mExpected) << error;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ResolveBlockIndexNameTest,
    testing::Values(BlockNameCase{"Level IDX_Osc", "Osc2_Env1", 0, "Level 2", false},
                    BlockNameCase{"IDX_Osc", "Osc12", 0, "12", false},
                    BlockNameCase{"IDX_Osc", "Osc12", 1, "13", false},
                    BlockNameCase{"IDX_Osc_IDX_Env Amp", "Osc2_Env1", 0, "2_1 Amp", false},
                    BlockNameCase{"IDX_OscIDX_Env", "Osc2_Env1", 0, "21", false},
                    BlockNameCase{"IDX_Env", "EnvX_Env3", 0, "3", false},
                    BlockNameCase{"No placeholder", "Osc2", 0, "No placeholder", false},
                    BlockNameCase{"IDX_ Level", "Osc2", 0, "Empty block name in 'IDX_ Level' for parameter Osc2", true},
                    BlockNameCase{"IDX_Lfo", "Osc2", 0, "Couldn't find idx in block Lfo for parameter Osc2", true},
                    BlockNameCase{"IDX_Osc", "Env1_Osc", 0, "Bad block index for parameter Env1_Osc: ", true},
                    BlockNameCase{"IDX_Osc", "Osc99999999999", 0, "Bad block index for parameter Osc99999999999: "
                                                                    "99999999999",
                                  true}));
} // namespace Brevoni::WrapperLib
