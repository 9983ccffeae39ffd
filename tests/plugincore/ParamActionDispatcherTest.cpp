// A switch that routes front parameters to one of two storages, and a selector that
// retitles another parameter.
#include "ParamActionTestSupport.h"
#include "ParamActions/ParamDispatcher.h"
#include "ParamActions/ParamInfoModifier.h"
#include "basictools/description/UIBuildContext.h"

#include <gmock/gmock.h>

namespace Brevoni::WrapperLib::Testing
{
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Pair;

namespace
{
class ParamDispatcherTest : public ParamActionTest
{
protected:
    void SetUp() override
    {
        LoadInstrument("<param name=\"Switch\" default_item=\"0\"><item text=\"Preset\"/><item text=\"Pref\"/></param>"
                       "<param name=\"Three\" default_item=\"0\"><item text=\"1\"/><item text=\"2\"/>"
                       "<item text=\"3\"/></param>"
                       "<param name=\"Level\" defaultvalnorm=\"0\"/>"
                       "<param name=\"Target\" defaultvalnorm=\"0\"/>",
                       "<param name=\"Front1\" defaultvalnorm=\"0.5\" notsetmodified=\"1\"/>"
                       "<param name=\"Store1_0\" defaultvalnorm=\"0.1\"/>"
                       "<param name=\"Store1_1\" defaultvalnorm=\"0.9\" savedinpreffile=\"1\"/>"
                       "<param name=\"Front2\" defaultvalnorm=\"0.5\" notsetmodified=\"1\"/>"
                       "<param name=\"Store2_0\" defaultvalnorm=\"0.2\"/>"
                       "<param name=\"Store2_1\" defaultvalnorm=\"0.8\" savedinpreffile=\"1\"/>");
    }

    std::unique_ptr<ParamDispatcher> CreateDispatcher(const std::string& inXml)
    {
        return ParamDispatcher::Create(Element(inXml), Resolver(), mController.get(), mContext);
    }
    std::unique_ptr<ParamInfoModifier> CreateModifier(const std::string& inXml)
    {
        return ParamInfoModifier::Create(Element(inXml), Resolver(), mController.get(), mContext);
    }

    UIBuildContext mContext;
};

const std::string kDispatcher = "<param_dispatcher param=\"Switch\">"
                                "<for src=\"N\" from=\"1\" to=\"2\"><child name=\"FrontN\">"
                                "<param name=\"StoreN_0\"/><param name=\"StoreN_1\"/></child></for>"
                                "</param_dispatcher>";

const std::string kModifier = "<param_info_modifier src=\"Three\" dest=\"Target\">"
                              "<child name=\"Cutoff\" defaultvalmapped=\"440\" unit=\"Hz\"/>"
                              "<child name=\"Resonance\" reset_on_change=\"0\"/>"
                              "<child name=\"Drive\" defaultvalmapped=\" -3e-1dB\" unit=\"dB\"/>"
                              "</param_info_modifier>";
} // namespace

TEST_F(ParamDispatcherTest, TheSwitchChoosesTheStorageAFrontShowsAndEdits)
{
    const auto dispatcher = CreateDispatcher(kDispatcher);
    mController->Change("Front1", 0.7f);
    mController->Change("Switch", 1.0f);
    EXPECT_TRUE(mController->Writes().empty()) << "nothing before the first preset load ends";

    mController->Change("PresetLoading", 1.0f);
    mController->Change("Switch", 1.0f);
    EXPECT_TRUE(mController->Writes().empty()) << "nothing while a preset loads";
    mController->Change("PresetLoading", 0.0f);
    EXPECT_THAT(mController->Writes(), ElementsAre(Pair(Id("Front1"), 0.9f), Pair(Id("Front2"), 0.8f)));

    mController->mCalls.clear();
    mController->Change("Front1", 0.7f);
    mController->Change("Switch", 0.0f);
    mController->Change("Front1", 0.4f);
    EXPECT_THAT(mController->Writes(), ElementsAre(Pair(Id("Store1_1"), 0.7f), Pair(Id("Front1"), 0.1f),
                                                   Pair(Id("Front2"), 0.2f), Pair(Id("Store1_0"), 0.4f)));
    for (const RecordedCall& call : mController->mCalls)
        EXPECT_EQ(call.mSource, 2);

    mController->mCalls.clear();
    mController->Change("Switch", 1.0f);
    EXPECT_THAT(mController->Writes(), ElementsAre(Pair(Id("Front1"), 0.7f), Pair(Id("Front2"), 0.8f)));
}

TEST_F(ParamDispatcherTest, DispatcherCreationErrors)
{
    const std::pair<std::string, std::string> cases[] = {
        {"<param_dispatcher/>", "Attribute (param) required not defined"},
        {"<param_dispatcher param=\"Three\"/>", "[ParamDispatcher] SrcParam must be discrete with 2 values: Three"},
        {"<param_dispatcher param=\"Level\"/>", "[ParamDispatcher] SrcParam must be discrete with 2 values: Level"},
        {"<param_dispatcher param=\"Switch\"><front/></param_dispatcher>", "[ParamDispatcher] Unknown node front"},
        {"<param_dispatcher param=\"Switch\"><child/></param_dispatcher>", "Attribute (name) required not defined"},
        {"<param_dispatcher param=\"Switch\"><child name=\"Front1\"><param/></child></param_dispatcher>",
         "Attribute (name) required not defined"},
        {"<param_dispatcher param=\"Switch\"><child name=\"Store1_0\"/></param_dispatcher>",
         "[ParamDispatcher] The dispatcher param Store1_0 cannot be saved in state / preset / pref."},
        {"<param_dispatcher param=\"Switch\"><child name=\"Store1_1\"/></param_dispatcher>",
         "[ParamDispatcher] The dispatcher param Store1_1 cannot be saved in state / preset / pref."},
        {"<param_dispatcher param=\"Switch\"><child name=\"Front1\"><param name=\"Store1_0\"/>"
         "<param name=\"Store1_1\"/><param name=\"Store2_1\"/></child></param_dispatcher>",
         "[ParamDispatcher] Each child should have 2 child parameter defined : 2"},
        {"<param_dispatcher param=\"Switch\"><child name=\"Front1\"><param name=\"Store1_1\"/>"
         "<param name=\"Store1_0\"/></child></param_dispatcher>",
         "[ParamDispatcher] The dispatcher param Store1_1 MUST be saved in state and preset and NOT in pref."},
        {"<param_dispatcher param=\"Switch\"><child name=\"Front1\"><param name=\"Store1_0\"/>"
         "<param name=\"Store2_0\"/></child></param_dispatcher>",
         "[ParamDispatcher] The dispatcher param Store2_0 MUST be saved in PREF and NOT in state and preset."},
    };
    for (const auto& [xml, message] : cases)
        EXPECT_THAT(ErrorOf([&] { CreateDispatcher(xml); }), HasSubstr(message)) << xml;
}

TEST_F(ParamDispatcherTest, RegistrationsEndWithTheDispatcher)
{
    {
        const auto dispatcher = CreateDispatcher(kDispatcher);
        for (const char* name : {"Switch", "PresetLoading", "Front1", "Store1_0", "Store1_1", "Front2"})
            EXPECT_EQ(mController->GetNbListeners(name), 1u) << name;
    }
    for (const char* name : {"Switch", "PresetLoading", "Front1", "Store1_0", "Store1_1", "Front2"})
        EXPECT_EQ(mController->GetNbListeners(name), 0u) << name;
}

TEST_F(ParamDispatcherTest, TheSelectorRetitlesItsDestination)
{
    const auto modifier = CreateModifier(kModifier);
    mController->Change("Three", 0.5f);
    ASSERT_EQ(mController->mCalls.size(), 4u);
    EXPECT_EQ(mController->mCalls[0].mWhat, "title");
    EXPECT_EQ(mController->mCalls[0].mText, "Resonance");
    EXPECT_EQ(mController->mCalls[1].mWhat, "normalized");
    EXPECT_EQ(mController->mCalls[1].mValue, 0.5f);
    EXPECT_EQ(mController->mCalls[2].mWhat, "unit");
    EXPECT_EQ(mController->mCalls[2].mText, "");
    // "reset_on_change" resets whatever its text.
    EXPECT_THAT(mController->Writes(), ElementsAre(Pair(Id("Target"), 0.5f)));
    for (const RecordedCall& call : mController->mCalls)
        EXPECT_EQ(call.mId, Id("Target"));
    EXPECT_EQ(mController->GetParamInterface(Id("Target")).GetName(), "Resonance");

    mController->mCalls.clear();
    mController->Change("Three", 0.0f);
    mController->Change("Three", 0.0f);
    ASSERT_EQ(mController->mCalls.size(), 6u) << "every notification applies its record again";
    EXPECT_EQ(mController->mCalls[1].mValue, 440.0f) << "the value is stored as written";
    EXPECT_EQ(mController->mCalls[2].mText, "Hz");
    EXPECT_TRUE(mController->Writes().empty());

    mController->mCalls.clear();
    mController->Change("Three", 1.0f);
    ASSERT_EQ(mController->mCalls.size(), 3u);
    EXPECT_FLOAT_EQ(mController->mCalls[1].mValue, -0.3f);
}

TEST_F(ParamDispatcherTest, ASelectorPositionWithoutARecordChangesNothing)
{
    const auto modifier = CreateModifier("<param_info_modifier src=\"Three\" dest=\"Target\">"
                                         "<child name=\"Cutoff\"/><child name=\"Resonance\"/></param_info_modifier>");
    mLog.Clear();
    mController->Change("Three", 1.0f);
    mController->Change("Three", 1.5f);
    mController->Change("Three", -1.0f);
    EXPECT_TRUE(mController->mCalls.empty());
    EXPECT_TRUE(mLog.Contains("[ParamInfoModifier] selector value 1 selects none of the 2 records"));
}

TEST_F(ParamDispatcherTest, InfoModifierCreationErrors)
{
    const std::pair<std::string, std::string> cases[] = {
        {"<param_info_modifier dest=\"Target\"/>", "Attribute (src) required not defined"},
        {"<param_info_modifier src=\"Three\"/>", "Attribute (dest) required not defined"},
        {"<param_info_modifier src=\"Three\" dest=\"Target\"><item/></param_info_modifier>",
         "[DISCRETE PARAM CONVERTER] Unknown node item(Brevoni::WrapperLib::ParamInfoModifier::Create::Line "},
        {"<param_info_modifier src=\"Three\" dest=\"Target\"><child/></param_info_modifier>",
         "Attribute (name) required not defined(plugincore/src/ParamActions/ParamInfoModifier::Line "},
        {"<param_info_modifier src=\"Nope\" dest=\"Target\"/>", "ParamInterface 4294967295 not found"},
    };
    for (const auto& [xml, message] : cases)
        EXPECT_THAT(ErrorOf([&] { CreateModifier(xml); }), HasSubstr(message)) << xml;
}
} // namespace Brevoni::WrapperLib::Testing
