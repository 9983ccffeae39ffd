// Internal parameters kept equal or mirrored, optionally behind a link switch.
#include "ParamActionTestSupport.h"
#include "ParamActions/ParamLinked.h"
#include "basictools/description/UIBuildContext.h"

#include <gmock/gmock.h>

namespace Brevoni::WrapperLib::Testing
{
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Pair;

namespace
{
class ParamLinkedTest : public ParamActionTest
{
protected:
    void SetUp() override
    {
        LoadInstrument("<param name=\"Knob\" defaultvalnorm=\"0\"/>",
                       "<param name=\"A\" defaultvalnorm=\"0\"/><param name=\"B\" defaultvalnorm=\"0\"/>"
                       "<param name=\"C\" defaultvalnorm=\"0\"/><param name=\"Link\" defaultvalnorm=\"0\"/>"
                       "<param name=\"Blob\" datasize=\"4\" transmittedtoprocessor=\"0\"/>");
    }

    std::unique_ptr<ParamLinked> Create(const std::string& inXml)
    {
        return ParamLinked::Create(Element(inXml), Resolver(), mController.get(), &mContext);
    }

    // The calls as "what id value" texts, names for ids.
    std::vector<std::string> Calls() const
    {
        std::vector<std::string> calls;
        for (const RecordedCall& call : mController->mCalls)
        {
            std::string name;
            for (const char* candidate : {"A", "B", "C", "Link"})
                name = Id(candidate) == call.mId ? candidate : name;
            std::string text = call.mWhat + " " + name;
            if (call.mWhat == "internal")
                text += " " + testing::PrintToString(call.mValue);
            calls.push_back(text + " source " + std::to_string(call.mSource));
        }
        return calls;
    }

    UIBuildContext mContext;
};
} // namespace

TEST_F(ParamLinkedTest, AReversedParameterMirrorsTheOthersInsideEditGestures)
{
    const auto linked = Create("<param_linked><param name=\"A\"/><param name=\"B\" reverse=\"1\"/></param_linked>");
    mController->Change("A", 0.2f);
    EXPECT_THAT(Calls(), ElementsAre("begin B source 2", "internal B 0.8 source 2", "end B source 2"));
    mController->mCalls.clear();
    mController->Change("B", 0.3f);
    EXPECT_THAT(Calls(), ElementsAre("begin A source 2", "internal A 0.7 source 2", "end A source 2"));
    EXPECT_FLOAT_EQ(mController->Value("A"), 0.7f);
}

TEST_F(ParamLinkedTest, TheLinkSwitchCopiesTheFirstValueWhenTurnedOnOnly)
{
    const auto linked = Create("<param_linked link=\"Link\"><param name=\"A\"/><param name=\"B\"/>"
                               "<param name=\"C\"/></param_linked>");
    mController->Change("A", 0.4f);
    EXPECT_TRUE(mController->mCalls.empty()) << "the link is off";

    mController->Change("Link", 1.0f);
    EXPECT_THAT(Calls(), ElementsAre("begin A source 2", "internal A 0.4 source 2", "end A source 2",
                                     "begin B source 2", "internal B 0.4 source 2", "end B source 2",
                                     "begin C source 2", "internal C 0.4 source 2", "end C source 2"));
    mController->mCalls.clear();
    mController->Change("C", 0.9f);
    EXPECT_THAT(mController->Writes(), ElementsAre(Pair(Id("A"), 0.9f), Pair(Id("B"), 0.9f)));

    mController->mCalls.clear();
    mController->Change("Link", 0.0f);
    mController->Change("A", 0.1f);
    EXPECT_TRUE(mController->mCalls.empty()) << "turning the link off writes nothing";
}

TEST_F(ParamLinkedTest, WhileAPresetLoadsOnlyTheSwitchIsFollowed)
{
    const auto linked = Create("<param_linked link=\"Link\"><param name=\"A\"/><param name=\"B\"/></param_linked>");
    mController->mPresetLoading = true;
    mController->Change("Link", 1.0f);
    mController->Change("A", 0.3f);
    EXPECT_TRUE(mController->mCalls.empty());

    mController->mPresetLoading = false;
    mController->Change("A", 0.6f);
    EXPECT_THAT(mController->Writes(), ElementsAre(Pair(Id("B"), 0.6f)));
}

TEST_F(ParamLinkedTest, ALinkOnlyForThePresetPlayerIsNotCreatedHere)
{
    EXPECT_EQ(Create("<param_linked patchdeck=\"1\"><bogus/></param_linked>"), nullptr);
    EXPECT_NE(Create("<param_linked patchdeck=\"0\"><param name=\"A\"/><param name=\"B\"/></param_linked>"), nullptr);
    EXPECT_THAT(ErrorOf([&] { Create("<param_linked patchdeck=\"yes\"><param name=\"A\"/></param_linked>"); }),
                HasSubstr("patchdeck"));
}

TEST_F(ParamLinkedTest, CreationErrors)
{
    const std::pair<std::string, std::string> cases[] = {
        {"<param_linked><param name=\"Knob\"/></param_linked>",
         "ParamLinked must be used with internal parameters only"},
        {"<param_linked><link/></param_linked>", "[ParamLinked] Unknown node link"},
        {"<param_linked><param/></param_linked>", "Attribute (name) required not defined"},
        {"<param_linked link=\"Link\"/>", "[ParamLinked] Found no parameters to link "},
        {"<param_linked link=\"Link\"><param name=\"A\" reverse=\"1\"/></param_linked>",
         "[ParamLinked] reverse and link_param does not work well together"},
        {"<param_linked link=\"Blob\"><param name=\"A\"/></param_linked>",
         "[ParamLinked] Link param must be a float param"},
        {"<param_linked><param name=\"A\"/><param name=\"Nope\"/></param_linked>", "ParamInterface 4294967295 not found"},
    };
    for (const auto& [xml, message] : cases)
        EXPECT_THAT(ErrorOf([&] { Create(xml); }), HasSubstr(message)) << xml;
}

TEST_F(ParamLinkedTest, ACreationThatFailsWhileRegisteringLeavesNoRegistration)
{
    EXPECT_THAT(ErrorOf([&] {
                    Create("<param_linked link=\"Link\"><param name=\"A\"/><param name=\"Nope\"/></param_linked>");
                }),
                HasSubstr("ParamInterface 4294967295 not found"));
    EXPECT_EQ(mController->GetNbListeners("Link"), 0u);
    EXPECT_EQ(mController->GetNbListeners("A"), 0u);
    // Nothing listens any more: a change is not propagated to a dead action.
    mController->Change("Link", 1.0f);
    mController->Change("A", 0.5f);
    EXPECT_TRUE(mController->mCalls.empty());
}

TEST_F(ParamLinkedTest, WithoutConstantsNamesAreTakenAsWritten)
{
    mContext.mStringConstants["X"] = "A";
    EXPECT_NE(Create("<param_linked><param name=\"X\"/><param name=\"B\"/></param_linked>"), nullptr);
    EXPECT_THAT(ErrorOf([&] {
                    ParamLinked::Create(Element("<param_linked><param name=\"X\"/></param_linked>"), Resolver(),
                                        mController.get(), nullptr);
                }),
                HasSubstr("ParamInterface 4294967295 not found"));
}
} // namespace Brevoni::WrapperLib::Testing
