#include "Params/ParamDescriptor.h"
#include "Params/ParamVersion.h"
#include "basictools/math/mapping/MappingTools.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace Brevoni::WrapperLib
{
TEST(ParamDescriptorTest, DefaultsAreThoseOfAPlainAutomatableParameter)
{
    const ParamDescriptor descriptor;
    for (size_t flag = 0; flag < ParamDescriptor::kNbStorageFlags; ++flag)
        EXPECT_EQ(descriptor.mStorageFlags.test(flag), flag == 0 || flag == 1 || flag == 3) << flag;
    EXPECT_EQ(descriptor.mVstFlags, 1);
    EXPECT_TRUE(descriptor.mDefaultValue.IsFloatEqual(0.5f));
    EXPECT_EQ(descriptor.mResetValueNorm, 0.5f);
    EXPECT_TRUE(descriptor.mName.empty());
    EXPECT_EQ(descriptor.mEngineParamIndex, -1);
    EXPECT_TRUE(descriptor.mSendToEngine);
    EXPECT_EQ(descriptor.mMapping.GetCurve(), MappingTools::GetDefaultPotardMapping());
}

TEST(ParamDescriptorTest, StorageFlagsPastTheLastAreRejected)
{
    ParamDescriptor descriptor;
    EXPECT_THROW(descriptor.mStorageFlags.set(14), std::out_of_range);
    EXPECT_THROW((void)descriptor.mStorageFlags.test(14), std::out_of_range);
}

TEST(ParamDescriptorTest, CopyOwnsItsDataBlockAndSharesTheCurve)
{
    ParamDescriptor source;
    source.mName = "Wavetable";
    std::vector<uint8_t> bytes(100, 0x5A);
    source.mDefaultValue.SetData(bytes.data(), bytes.size());
    source.mMapping.SetCurve(MappingTools::GetPotardMapping("Exp(2)"));

    ParamDescriptor copy(source);
    EXPECT_TRUE(copy.mDefaultValue.IsEqual(source.mDefaultValue));
    EXPECT_EQ(copy.mMapping.GetCurve(), source.mMapping.GetCurve());

    bytes[0] = 0x01;
    copy.mDefaultValue.SetData(bytes.data(), bytes.size());
    EXPECT_FALSE(copy.mDefaultValue.IsEqual(source.mDefaultValue));
    const void* data = nullptr;
    int32_t size = 0;
    source.mDefaultValue.GetData(data, size);
    EXPECT_EQ(static_cast<const uint8_t*>(data)[0], 0x5A);
}

struct VersionCase
{
    const char* mText;
    ParamVersion mExpected;
};

void PrintTo(const VersionCase& inCase, std::ostream* outStream)
{
    *outStream << '"' << inCase.mText << '"';
}

class ParseVersionTest : public testing::TestWithParam<VersionCase>
{
};

TEST_P(ParseVersionTest, ReadsUpToThreeNumbers)
{
    EXPECT_EQ(ParseVersion(GetParam().mText), GetParam().mExpected);
}

INSTANTIATE_TEST_SUITE_P(Texts, ParseVersionTest,
                         testing::Values(VersionCase{"1.2", {1, 2, 0}}, VersionCase{"3", {3, 0, 0}},
                                         VersionCase{"1.2.3.4", {1, 2, 3}}, VersionCase{"", {0, 0, 0}},
                                         VersionCase{" 2.x.7", {2, 0, 7}}, VersionCase{"-1.5", {-1, 5, 0}},
                                         VersionCase{"99999999999.1", {INT32_MAX, 1, 0}}));

TEST(ParseVersionTest, OrdersLikeVersions)
{
    EXPECT_LT(ParseVersion("1.2.9"), ParseVersion("1.10"));
}
} // namespace Brevoni::WrapperLib
