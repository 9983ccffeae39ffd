// The instrument's own actions file against its own description file.
#include "ParamActionTestSupport.h"
#include "ParamActions/ParamActionLists.h"

#include <gmock/gmock.h>

#include <fstream>
#include <sstream>

namespace Brevoni::WrapperLib::Testing
{
using testing::ElementsAre;
using testing::Pair;

namespace
{
const std::string kResources = TARSINE_RESOURCES_DIR;

class ParamActionInstrumentFileTest : public ParamActionTest
{
protected:
    void SetUp() override
    {
        // A private copy: the description loader reads a path once per process.
        std::ifstream source(kResources + "/tarsine_vst3.xml");
        std::stringstream text;
        text << source.rdbuf();
        ASSERT_EQ(LoadPath(WriteFile("tarsine_vst3.xml", text.str())), ContentLoader::kReadOk);
        Resources::GetInstance()->SetResourcesFolder(kResources);
        mController = std::make_unique<FakeController>();
        mLists = std::make_unique<ParamActionLists>(*mController, mController->mParamDescProxy);
    }
    void TearDown() override { mLists.reset(); }

    std::unique_ptr<ParamActionLists> mLists;
};
} // namespace

TEST_F(ParamActionInstrumentFileTest, TheKeyboardModeSwitchesTheSplitKeys)
{
    mLists->CreateAndAddAllParamActions(0, "tarsine_vst3");
    ASSERT_EQ(mLists->GetParamActions(0).size(), 1u);

    mController->Change("MultiMod", 1.0f);
    mController->Change("MultiMod", 0.5f);
    mController->Change("MultiMod", 0.0f);
    EXPECT_THAT(mController->Writes(), ElementsAre(Pair(Id("Split Mode"), 1.0f), Pair(Id("Split Mode"), 0.0f),
                                                   Pair(Id("Split Mode"), 0.0f)));
    EXPECT_EQ(mController->Value("Split Mode"), 0.0f);
}
} // namespace Brevoni::WrapperLib::Testing
