// The actions file of an instrument: its elements, includes and errors, and the
// slot lists that own the actions.
#include "ParamActionTestSupport.h"
#include "ParamActions/ParamActionLists.h"
#include "ParamActions/ParamLinked.h"
#include "ParamActions/ParamReseter.h"

#include <gmock/gmock.h>

namespace Brevoni::WrapperLib::Testing
{
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Pair;

namespace
{
class ParamActionListsTest : public ParamActionTest
{
protected:
    void SetUp() override
    {
        LoadInstrument("<param name=\"Mode\" default_item=\"0\"><item text=\"Low\"/><item text=\"High\"/></param>",
                       "<param name=\"A1\" defaultvalnorm=\"0\"/><param name=\"B1\" defaultvalnorm=\"0\"/>"
                       "<param name=\"A2\" defaultvalnorm=\"0\"/><param name=\"B2\" defaultvalnorm=\"0\"/>"
                       "<param name=\"Level\" defaultvalnorm=\"0\"/>");
        mLists = std::make_unique<ParamActionLists>(*mController, mController->mParamDescProxy);
    }
    void TearDown() override { mLists.reset(); }

    void WriteActions(const std::string& inName, const std::string& inBody)
    {
        WriteFile(inName, "<?xml version=\"1.0\" encoding=\"utf-8\"?><rootnode>" + inBody + "</rootnode>");
    }

    std::string Load(uint32_t inSlot = 0)
    {
        return ErrorOf([&] { mLists->CreateAndAddAllParamActions(inSlot, "inst"); });
    }

    size_t Count(uint32_t inSlot = 0) const { return mLists->GetParamActions(inSlot).size(); }

    std::unique_ptr<ParamActionLists> mLists;
};

const std::string kLink1 = "<param_linked><param name=\"A1\"/><param name=\"B1\"/></param_linked>";
const std::string kReseter = "<param_reseter src=\"Mode\"><child name=\"Low\"/><child name=\"High\"/>"
                             "<all><param name=\"Level\" defaultvalnorm=\"0.25\"/></all></param_reseter>";
} // namespace

TEST_F(ParamActionListsTest, EveryKnownElementCreatesItsActionInFileOrder)
{
    WriteActions("inst_actions.xml",
                 "<comment text=\"skipped\"/>"
                 "<for src=\"N\" from=\"1\" to=\"2\"><param_linked><param name=\"AN\"/><param name=\"BN\"/>"
                 "</param_linked></for>"
                 "<param_linked patchdeck=\"1\"><param name=\"A1\"/></param_linked>"
                 "<xmlfile_actions filename=\"nothere.xml\"/>"
                 "<samplesmanager/>"
                 "<xmlfile_actions filename=\"more_actions.xml\"/>");
    WriteActions("more_actions.xml", kReseter);
    EXPECT_EQ(Load(), "no error");
    EXPECT_TRUE(mLog.Contains("[XML] Could not get file: nothere.xml"));

    const auto& actions = mLists->GetParamActions(0);
    ASSERT_EQ(actions.size(), 4u);
    EXPECT_EQ(actions[2], nullptr) << "an element that creates nothing keeps its place";

    mController->Change("A2", 0.3f);
    mController->Change("Mode", 1.0f);
    EXPECT_THAT(mController->Writes(), ElementsAre(Pair(Id("B2"), 0.3f), Pair(Id("Level"), 0.25f)));
}

TEST_F(ParamActionListsTest, FileErrorsAreLoggedAndPassedOn)
{
    const std::pair<std::string, std::string> cases[] = {
        {"<array/>", "<array> and <replace> nodes are not supported in this context. Use <for> instead."},
        {"<xmlfile_actions/>", "Attribute (filename) required not defined"},
        {"<param_reseter src=\"Mode\"/>", "[ParamReseter] Number of child:  0 != Numbers of param values: 2"},
    };
    for (const auto& [body, message] : cases)
    {
        WriteActions("inst_actions.xml", body);
        mLog.Clear();
        EXPECT_THAT(Load(), HasSubstr(message)) << body;
        EXPECT_TRUE(mLog.Contains("[XML] Error on parse file " + (mFolder / "inst_actions.xml").string() + " : " +
                                  message))
            << body;
        EXPECT_EQ(Count(), 0u);
    }

    WriteFile("inst_actions.xml", "<?xml version=\"1.0\"?><actions/>");
    EXPECT_THAT(Load(), HasSubstr("Node (rootnode) required not defined "));
    EXPECT_EQ(Count(), 0u);
}

TEST_F(ParamActionListsTest, ActionsCreatedBeforeAnErrorStayActive)
{
    WriteActions("inst_actions.xml",
                 kLink1 + "<param_linked><param name=\"A2\"/><param name=\"Nope\"/></param_linked>" + kReseter);
    EXPECT_THAT(Load(), HasSubstr("ParamInterface 4294967295 not found"));
    ASSERT_EQ(Count(), 1u);
    EXPECT_EQ(mController->GetNbListeners("A2"), 0u) << "the failed action's registrations went with it";
    mController->Change("A1", 0.6f);
    EXPECT_THAT(mController->Writes(), ElementsAre(Pair(Id("B1"), 0.6f)));
}

TEST_F(ParamActionListsTest, AnIncludeOfAFileBeingReadIsRefused)
{
    WriteActions("inst_actions.xml", kLink1 + "<xmlfile_actions filename=\"second.xml\"/>");
    WriteActions("second.xml", kReseter + "<xmlfile_actions filename=\"inst_actions.xml\"/>"
                                          "<xmlfile_actions filename=\"./second.xml\"/>");
    EXPECT_EQ(Load(), "no error");
    EXPECT_EQ(Count(), 2u);
    EXPECT_TRUE(mLog.Contains("[XML] Actions file included while it is being read: " +
                              (mFolder / "inst_actions.xml").string()));
    EXPECT_TRUE(mLog.Contains("[XML] Actions file included while it is being read: " +
                              (mFolder / "./second.xml").string()));

    // The same file twice in a row is no cycle.
    WriteActions("inst_actions.xml", "<xmlfile_actions filename=\"third.xml\"/><xmlfile_actions filename=\"third.xml\"/>");
    WriteActions("third.xml", kLink1);
    mLists->DeleteParamActions(0);
    EXPECT_EQ(Load(), "no error");
    EXPECT_EQ(Count(), 2u);
}

TEST_F(ParamActionListsTest, DeletingASlotsActionsEndsTheirRegistrations)
{
    WriteActions("inst_actions.xml", kLink1 + kReseter);
    EXPECT_EQ(Load(), "no error");
    EXPECT_EQ(mController->GetNbListeners("A1"), 1u);
    EXPECT_EQ(mController->GetNbListeners("Mode"), 1u);
    mLists->DeleteParamActions(0);
    EXPECT_EQ(Count(), 0u);
    EXPECT_EQ(mController->GetNbListeners("A1"), 0u);
    EXPECT_EQ(mController->GetNbListeners("Mode"), 0u);
}

TEST_F(ParamActionListsTest, SlotsWithoutAFileOrBeyondTheThirdGetNothing)
{
    EXPECT_EQ(Load(0), "no error");
    EXPECT_EQ(Load(1), "no error");
    EXPECT_EQ(Count(0), 0u);

    WriteActions("inst_actions.xml", kLink1);
    mLog.Clear();
    EXPECT_EQ(Load(3), "no error");
    EXPECT_TRUE(mLog.Contains("Bad slot id 3"));
    EXPECT_EQ(mController->GetNbListeners("A1"), 0u);
}
} // namespace Brevoni::WrapperLib::Testing

namespace Brevoni::WrapperLib::Testing
{
TEST_F(ParamActionListsTest, SamplesManagerElementsReachTheHandlerInFileOrderAcrossIncludes)
{
    std::vector<std::string> seen;
    mLists->SetSamplesManagerHandler(
        [&seen](const XMLNode& inElement, uint32_t inSlot, const ParamNameResolver&)
        { seen.push_back(std::to_string(inSlot) + ":" + inElement.first_attribute("id")->value()); });
    WriteActions("inst_actions.xml", kLink1 + "<samplesmanager id=\"first\"/><xmlfile_actions filename=\"b.xml\"/>" +
                                         kReseter + "<samplesmanager id=\"second\"/>");
    WriteActions("b.xml", "<param_linked><param name=\"A2\"/><param name=\"B2\"/></param_linked>");
    EXPECT_EQ(Load(), "no error");
    EXPECT_THAT(seen, ElementsAre("0:first", "0:second")) << "the owner keeps the last one it is given";

    // The included action sits between those before and after the include.
    const auto& actions = mLists->GetParamActions(0);
    ASSERT_EQ(actions.size(), 3u);
    EXPECT_NE(dynamic_cast<const ParamLinked*>(actions[0].get()), nullptr);
    EXPECT_NE(dynamic_cast<const ParamLinked*>(actions[1].get()), nullptr);
    EXPECT_NE(dynamic_cast<const ParamReseter*>(actions[2].get()), nullptr);
    mController->Change("A2", 0.4f);
    EXPECT_THAT(mController->Writes(), ElementsAre(Pair(Id("B2"), 0.4f))) << "the included file's link";
}
} // namespace Brevoni::WrapperLib::Testing
