// A selector that writes a set of values for each of its items.
#include "ParamActionTestSupport.h"
#include "ParamActions/ParamReseter.h"
#include "basictools/description/UIBuildContext.h"

#include <gmock/gmock.h>

namespace Brevoni::WrapperLib::Testing
{
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Pair;

namespace
{
constexpr int32_t kActionSource = 2;

class ParamReseterTest : public ParamActionTest
{
protected:
    void SetUp() override
    {
        LoadInstrument("<param name=\"Mode\" default_item=\"0\"><item text=\"Low\"/><item text=\"Mid\"/>"
                       "<item text=\"High\"/></param>"
                       "<param name=\"Four\" default_item=\"0\"><item text=\"A\"/><item text=\"B\"/>"
                       "<item text=\"C\"/><item text=\"D\"/></param>"
                       "<param name=\"Osc1 Level\" defaultvalnorm=\"0.5\" resetvalnorm=\"0.1\"/>"
                       "<param name=\"Osc2 Level\" defaultvalnorm=\"0.5\" resetvalnorm=\"0.2\"/>"
                       "<param name=\"Osc3 Level\" defaultvalnorm=\"0.5\" resetvalnorm=\"0.3\"/>"
                       "<param name=\"Cutoff\" mapping=\"linear\" mapping-min=\"0\" mapping-max=\"200\" "
                       "defaultvalnorm=\"0.5\"/>"
                       "<param name=\"Single\" default_item=\"0\"><item text=\"Only\"/></param>",
                       "<param name=\"Shape\" default_item=\"0\"><item text=\"S0\"/><item text=\"S1\"/>"
                       "<item text=\"S2\"/></param>"
                       "<param name=\"Level\" defaultvalnorm=\"0\"/>");
    }

    std::unique_ptr<ParamReseter> Create(const std::string& inXml)
    {
        return ParamReseter::Create(Element(inXml), Resolver(), mController.get(), mContext);
    }

    std::string CreationError(const std::string& inXml)
    {
        return ErrorOf([&] { Create(inXml); });
    }

    // A group per item of "Four", each writing its position / 10 to Osc1 Level.
    static std::string FourGroups()
    {
        std::string groups;
        const char* items[] = {"A", "B", "C", "D"};
        for (int item = 0; item < 4; ++item)
            groups += std::string("<child name=\"") + items[item] + "\"><param name=\"Osc1 Level\" defaultvalnorm=\"" +
                      std::to_string(item) + "/10\"/></child>";
        return "<param_reseter src=\"Four\">" + groups + "</param_reseter>";
    }

    UIBuildContext mContext;
};

const std::string kModeReseter = "<param_reseter src=\"Mode\">"
                                 "<child name=\"Low\"><param name=\"Osc1 Level\" defaultvalnorm=\"0.1\"/></child>"
                                 "<child name=\"Mid\"><param name=\"Osc2 Level\" defaultvalnorm=\"0.6\"/>"
                                 "<comment/><param name=\"Shape\" default_item=\"2\"/></child>"
                                 "<child name=\"High\"><param name=\"Osc3 Level\"/></child>"
                                 "<all><param name=\"Cutoff\" defaultvalmapped=\"50\"/></all>"
                                 "<all><param name=\"Level\" defaultvalnorm=\"1-0.25\"/></all>"
                                 "</param_reseter>";
} // namespace

TEST_F(ParamReseterTest, AMoveWritesTheItemsValuesThenTheValuesOfEveryItemInFileOrder)
{
    const auto reseter = Create(kModeReseter);
    mController->Change("Mode", 0.5f);

    EXPECT_THAT(mController->Writes(), ElementsAre(Pair(Id("Osc2 Level"), 0.6f), Pair(Id("Shape"), 1.0f),
                                                   Pair(Id("Cutoff"), 0.25f), Pair(Id("Level"), 0.75f)));
    for (const RecordedCall& call : mController->mCalls)
        EXPECT_EQ(call.mSource, kActionSource);
    // Internal parameters get their float as 4 bytes, VST ones as a value.
    EXPECT_EQ(mController->mCalls[1].mWhat, "internal");
    EXPECT_EQ(mController->mCalls[1].mBytes.size(), 4u);
    EXPECT_EQ(mController->mCalls[0].mWhat, "vst");
}

TEST_F(ParamReseterTest, WithoutAValueAParameterGetsItsResetValue)
{
    const auto reseter = Create(kModeReseter);
    mController->Change("Mode", 1.0f);
    EXPECT_THAT(mController->Writes(), ElementsAre(Pair(Id("Osc3 Level"), 0.3f), Pair(Id("Cutoff"), 0.25f),
                                                   Pair(Id("Level"), 0.75f)));
}

TEST_F(ParamReseterTest, ThePositionIsTruncatedNotRounded)
{
    const auto reseter = Create(FourGroups());
    mController->Change("Four", 1.0f / 3.0f);
    mController->Change("Four", 0.99f);
    EXPECT_THAT(mController->Writes(), ElementsAre(Pair(Id("Osc1 Level"), 0.1f), Pair(Id("Osc1 Level"), 0.2f)));
}

TEST_F(ParamReseterTest, NothingIsWrittenWhileAPresetLoadsNorReplayedAfterwards)
{
    const auto reseter = Create(kModeReseter);
    for (const char* loading : {"PresetLoading", "VST_PresetLoading"})
    {
        mController->mCalls.clear();
        mController->Change(loading, 1.0f);
        mController->Change("Mode", loading[0] == 'P' ? 1.0f : 0.0f);
        mController->Change(loading, 0.0f);
        EXPECT_TRUE(mController->Writes().empty()) << loading;

        mController->Change("Mode", loading[0] == 'P' ? 1.0f : 0.0f);
        EXPECT_TRUE(mController->Writes().empty()) << loading << ": the same value again";

        mController->Change("Mode", 0.5f);
        EXPECT_EQ(mController->Writes().size(), 4u) << loading << ": another value";
    }
}

TEST_F(ParamReseterTest, ARunWritesConsecutiveParametersEachWithItsOwnValue)
{
    const auto reseter = Create("<param_reseter src=\"Single\"><child name=\"Only\">"
                                "<param first=\"Osc1 Level\" nb=\" +3 levels\"/><param first=\"Cutoff\" nb=\"0\"/>"
                                "</child></param_reseter>");
    mController->Change("Single", 1.0f);
    EXPECT_THAT(mController->Writes(), ElementsAre(Pair(Id("Osc1 Level"), 0.1f), Pair(Id("Osc1 Level") + 1, 0.2f),
                                                   Pair(Id("Osc1 Level") + 2, 0.3f)));
    EXPECT_EQ(Id("Osc1 Level") + 2, Id("Osc3 Level"));
}

TEST_F(ParamReseterTest, ARunThatStartsNowhereOrLeavesItsListIsRefused)
{
    // Unresolved, the first identifier is all ones and the run would wrap onto the
    // first VST parameters of slot 0.
    EXPECT_THAT(CreationError("<param_reseter src=\"Single\"><child name=\"Only\"><param first=\"Nope\" nb=\"2\"/>"
                              "</child></param_reseter>"),
                HasSubstr("[ParamReseter] Unknown first param of a run: Nope"));
    EXPECT_THAT(CreationError("<param_reseter src=\"Single\"><child name=\"Only\">"
                              "<param first=\"Level\" nb=\"100000\"/></child></param_reseter>"),
                HasSubstr("[ParamReseter] The run of 100000 params from Level goes past the params of its slot."));
    EXPECT_EQ(mController->GetNbListeners("Single"), 0u);
}

TEST_F(ParamReseterTest, ItemValues)
{
    const auto reseter = Create("<param_reseter src=\"Mode\"><child name=\"Low\"/><child name=\"Mid\"/>"
                                "<child name=\"High\"/><all><param name=\"Single\" default_item=\"0\"/>"
                                "<param name=\"Shape\" default_item=\"1.9\"/></all></param_reseter>");
    mController->Change("Mode", 1.0f);
    EXPECT_THAT(mController->Writes(), ElementsAre(Pair(Id("Single"), 0.0f), Pair(Id("Shape"), 0.5f)));
}

TEST_F(ParamReseterTest, CreationErrors)
{
    const std::string nameOrRun =
        "[ParamReseter] param must either have a \"name\" attribute, or have the \"first\" and \"nb\" attributes.";
    const std::pair<std::string, std::string> cases[] = {
        {"<param_reseter/>", "Attribute (src) required not defined"},
        {"<param_reseter src=\"Osc1 Level\"/>", "[ParamReseter] SrcParam must be discrete: Osc1 Level"},
        {"<param_reseter src=\"Mode\"><other/></param_reseter>", "[ParamReseter] Unknown node other"},
        {"<param_reseter src=\"Mode\"><child/></param_reseter>", "Attribute (name) required not defined"},
        {"<param_reseter src=\"Mode\"><child name=\"Nope\"/></param_reseter>",
         "[ParamReseter] Child name:  Nope not in params names."},
        {"<param_reseter src=\"Mode\"><child name=\"Low\"/><child name=\"Mid\"/></param_reseter>",
         "[ParamReseter] Number of child:  2 != Numbers of param values: 3"},
        {"<param_reseter src=\"Mode\"><all><param name=\"Level\" nb=\"2\"/></all></param_reseter>", nameOrRun},
        {"<param_reseter src=\"Mode\"><all><param first=\"Level\"/></all></param_reseter>", nameOrRun},
        {"<param_reseter src=\"Mode\"><all><param/></all></param_reseter>", nameOrRun},
        {"<param_reseter src=\"Mode\"><all><param name=\"Mode\" default_item=\"3\"/></all></param_reseter>",
         "[ParamReseter] Mode: default_item 3 invalid. Parameter has 3 discrete values."},
        {"<param_reseter src=\"Mode\"><all><param name=\"Mode\" default_item=\"-1\"/></all></param_reseter>",
         "[ParamReseter] Mode: default_item -1 invalid. Parameter has 3 discrete values."},
        {"<param_reseter src=\"Mode\"><all><param name=\"Level\" defaultvalnorm=\"1\" defaultvalmapped=\"2\"/>"
         "</all></param_reseter>",
         "[ParamReseter] param Level: \"defaultvalnorm\", \"defaultvalmapped\", and \"default_item\" are exclusive."},
        {"<param_reseter src=\"Mode\"><all><param name=\"Level\" defaultvalmapped=\"1\" default_item=\"0\"/>"
         "</all></param_reseter>",
         "[ParamReseter] param Level: \"defaultvalnorm\", \"defaultvalmapped\", and \"default_item\" are exclusive."},
    };
    for (const auto& [xml, message] : cases)
        EXPECT_THAT(CreationError(xml), HasSubstr(message)) << xml;
    EXPECT_THAT(CreationError("<param_reseter src=\"Osc1 Level\"/>"),
                HasSubstr("(Brevoni::WrapperLib::ParamReseter::Create::Line "));
    EXPECT_THAT(CreationError("<param_reseter/>"), HasSubstr("(plugincore/src/ParamActions/ParamReseter::Line "));
}

TEST_F(ParamReseterTest, ASelectorValueBeyondItsItemsWritesNothing)
{
    const auto reseter = Create(kModeReseter);
    mLog.Clear();
    mController->Change("Mode", 1.5f);
    mController->Change("Mode", -0.5f);
    EXPECT_TRUE(mController->Writes().empty());
    EXPECT_TRUE(mLog.Contains("selects no item"));
}

TEST_F(ParamReseterTest, RegistrationsEndWithTheAction)
{
    auto reseter = Create(kModeReseter);
    EXPECT_EQ(mController->GetNbListeners("Mode"), 1u);
    EXPECT_EQ(mController->GetNbListeners("PresetLoading"), 1u);
    EXPECT_EQ(mController->GetNbListeners("VST_PresetLoading"), 1u);
    reseter.reset();
    EXPECT_EQ(mController->GetNbListeners("Mode"), 0u);
    EXPECT_EQ(mController->GetNbListeners("PresetLoading"), 0u);
    EXPECT_EQ(mController->GetNbListeners("VST_PresetLoading"), 0u);

    // Without a controller nothing is registered and nothing is written.
    const auto detached = ParamReseter::Create(Element(kModeReseter), Resolver(), nullptr, mContext);
    mController->Change("Mode", 0.5f);
    EXPECT_TRUE(mController->Writes().empty());
}
} // namespace Brevoni::WrapperLib::Testing
