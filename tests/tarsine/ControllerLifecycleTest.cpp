// The edit controller of the built module, through its raw VST3 interfaces.
#include "PluginInstance.h"

#include <pluginterfaces/vst/ivstunits.h>

#include <gtest/gtest.h>

namespace TarsineTest
{
namespace
{
std::u16string Text(const TChar* inText)
{
    return std::u16string(reinterpret_cast<const char16_t*>(inText));
}
} // namespace

TEST(EditController, InitializesOnceWithTheRootUnitAndItsProgramList)
{
    PluginBundle bundle(PluginBundle::Content::kProbeInstrument);
    PluginInstance instance(bundle);
    ASSERT_TRUE(instance.mController);
    EXPECT_EQ(instance.mController->initialize(nullptr), kResultOk) << bundle.ReadLog();

    FUnknownPtr<IUnitInfo> units(instance.mController);
    ASSERT_TRUE(units);
    ASSERT_EQ(units->getUnitCount(), 1);
    UnitInfo unit{};
    ASSERT_EQ(units->getUnitInfo(0, unit), kResultOk);
    EXPECT_EQ(unit.id, 0);
    EXPECT_EQ(unit.parentUnitId, -1);
    EXPECT_EQ(unit.programListId, 0);
    EXPECT_EQ(Text(unit.name), u"Root");
    ProgramListInfo list{};
    ASSERT_EQ(units->getProgramListInfo(0, list), kResultOk);
    EXPECT_EQ(Text(list.name), u"ProgramList");
    String128 program{};
    ASSERT_EQ(units->getProgramName(0, 0, program), kResultOk);
    EXPECT_EQ(Text(program), u"ProgramChange");

    EXPECT_EQ(instance.mController->initialize(nullptr), kResultFalse) << "a second initialize is refused";
    EXPECT_GT(instance.mController->getParameterCount(), 0);
    EXPECT_EQ(instance.mController->terminate(), kResultOk);
    EXPECT_EQ(instance.mController->getParameterCount(), 0);
    EXPECT_EQ(units->getUnitCount(), 0);
}

TEST(EditController, AFailedInitializeStillTerminatesAndGoes)
{
    PluginBundle bundle(PluginBundle::Content::kNoDescription);
    PluginInstance instance(bundle);
    ASSERT_TRUE(instance.mController);
    EXPECT_EQ(instance.mController->initialize(nullptr), kResultFalse);
    EXPECT_EQ(instance.mController->terminate(), kResultOk);
}

TEST(EditController, TheBuiltInstrumentInitializesWithItsActionsAndHardwareControllers)
{
    PluginBundle bundle(PluginBundle::Content::kBuiltInstrument);
    PluginInstance instance(bundle);
    ASSERT_TRUE(instance.mController);
    EXPECT_EQ(instance.mController->initialize(nullptr), kResultOk);
    EXPECT_GT(instance.mController->getParameterCount(), 900);
}
} // namespace TarsineTest
