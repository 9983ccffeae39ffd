#include "LogCapture.h"
#include "Params/ProcessorDescriptors.h"

#include <gtest/gtest.h>

namespace Brevoni::WrapperLib
{
class ProcessorDescriptorsTest : public testing::Test
{
protected:
    void SetUp() override { ProcessorDescriptors::DestroyInstance(); }
    void TearDown() override { ProcessorDescriptors::DestroyInstance(); }

    ProcessorDescriptors& Descriptors() { return *ProcessorDescriptors::GetInstance(); }
    Testing::LogCapture mLog;
};

TEST_F(ProcessorDescriptorsTest, DescriptorsAreNumberedInOrderAndMissesAnswerTheFallback)
{
    ASSERT_TRUE(Descriptors().AddDescriptor("x64\\engine.dll", "main", true));
    ASSERT_TRUE(Descriptors().AddDescriptor("x64\\fx.dll", "fx", false));
    ASSERT_TRUE(Descriptors().AddDescriptor("x64\\fx.dll", "fx2", false));
    for (int32_t i = 0; i < 3; ++i)
        EXPECT_EQ(Descriptors().GetDescriptor(i).mId, i);
    EXPECT_TRUE(Descriptors().GetDescriptor(0).mIsMain);

    for (int32_t index : {3, -1})
    {
        mLog.Clear();
        const ProcessorDescriptor& missing = Descriptors().GetDescriptor(index);
        EXPECT_EQ(missing.mId, -1);
        EXPECT_TRUE(missing.mName.empty());
        EXPECT_TRUE(mLog.Contains("parameter not found"));
    }
}

TEST_F(ProcessorDescriptorsTest, EmptyTypeOrNameIsRefused)
{
    EXPECT_FALSE(Descriptors().AddDescriptor("x64\\engine.dll", "", true));
    EXPECT_FALSE(Descriptors().AddDescriptor("", "main", true));
    EXPECT_EQ(Descriptors().GetCount(), 0u);
    EXPECT_TRUE(mLog.Contains("empty id or type of descriptor"));
}

TEST_F(ProcessorDescriptorsTest, NamesMatchExactly)
{
    Descriptors().AddDescriptor("x64\\engine.dll", "main", true);
    EXPECT_EQ(Descriptors().GetDescriptorByName("main").mId, 0);
    EXPECT_EQ(Descriptors().GetDescriptorByName("Main").mId, -1);
    EXPECT_TRUE(mLog.Contains("ProcessorDescriptors: processor not found: Main"));
}

TEST_F(ProcessorDescriptorsTest, DumpListsEveryDescriptor)
{
    EXPECT_EQ(Descriptors().ToString(), "");
    Descriptors().AddDescriptor("x64\\engine.dll", "main", true);
    EXPECT_EQ(Descriptors().ToString(), "ProcessorDescriptor idx0 Type:x64\\engine.dll Name:main Id:0\n");
}
} // namespace Brevoni::WrapperLib
