// The instrument's own description file and the built processor library, loaded
// and bound the way the processor component does it.
#include "BrevoniProcessor/PlugInsManager.h"
#include "DescriptionLoading.h"
#include "ParametersModifierTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace Brevoni::WrapperLib::Testing
{
namespace
{
class PlugInsManagerDescriptionFileTest : public DescriptionTest
{
protected:
    // A private copy: the loader reads a path once per process.
    int32_t LoadInstrumentDescription()
    {
        const std::string resources = TARSINE_RESOURCES_DIR;
        Resources::GetInstance()->SetResourcesFolder(resources);
        std::ifstream source(resources + "/tarsine_vst3.xml");
        std::stringstream text;
        text << source.rdbuf();
        return LoadPath(WriteFile("tarsine_vst3.xml", text.str()));
    }
};

TEST_F(PlugInsManagerDescriptionFileTest, EveryEngineParameterBindsToExactlyOneParameter)
{
    ASSERT_EQ(LoadInstrumentDescription(), ContentLoader::kReadOk);
    // The library lies where the plug-in is installed.
    Resources::GetInstance()->AddNewResourcesPath(
        std::filesystem::path(TARSINE_PROCESSOR_LIBRARY).parent_path().string());

    BrevoniTest::FakeComponent owner;
    owner.InitKnownParamIds(0);
    PlugInsManager manager;
    ASSERT_TRUE(manager.Init(&owner));
    mLog.Clear();
    EXPECT_TRUE(manager.LoadPlugIns());
    for (const std::string& line : mLog.GetLines())
        ADD_FAILURE() << line;
    const PlugInHandler* engine = manager.GetPlugInHandler(0);
    ASSERT_NE(engine, nullptr);
    ASSERT_EQ(engine->GetParamInfos().size(), 1114u);

    std::map<int32_t, int> bindings;
    const auto count = [&bindings](const std::vector<ParamDescriptor>& inDescriptors) {
        for (const ParamDescriptor& descriptor : inDescriptors)
        {
            if (descriptor.mEngineParamIndex != -1)
                ++bindings[descriptor.mEngineParamIndex];
            else if (descriptor.mSendToEngine && descriptor.mProcessorInstanceIndex == 0)
                ADD_FAILURE() << descriptor.mName << " is left unbound";
        }
    };
    count(Instrument().GetVstParamDescriptors());
    count(Instrument().GetInternalParamDescriptors());
    EXPECT_EQ(bindings.size(), engine->GetParamInfos().size()) << "every engine parameter is bound";
    for (const auto& [engineId, times] : bindings)
    {
        EXPECT_EQ(engine->GetParamInfos().count(engineId), 1u) << engineId;
        EXPECT_EQ(times, 1) << engineId << " is bound " << times << " times";
    }
}
} // namespace
} // namespace Brevoni::WrapperLib::Testing
