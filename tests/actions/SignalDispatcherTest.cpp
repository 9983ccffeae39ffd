// The signal dispatcher: calls received on its own slots reach the slots of panel
// components, chosen, re-indexed, gated or stripped as its kind says.
#include "ActionPanelTest.h"

#include "DeclarativeUI/signals/Slots.h"

#include <gmock/gmock.h>

#include <functional>

namespace Brevoni::WrapperLib::Testing
{
namespace
{
using JuceBrevoniLib::DeclarativeUI::Slots;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

const std::string kProbes = "<slot_probe title=\"t\" x=\"0\" y=\"0\" w=\"10\" h=\"10\"/>"
                            "<slot_probe title=\"u\" x=\"20\" y=\"0\" w=\"10\" h=\"10\"/>";

class SignalDispatcherTest : public ActionPanelTest
{
protected:
    // A dispatcher "d" over the probes t and u.
    Slots& Dispatcher(const std::string& inAttributes, const std::string& inTargets)
    {
        EXPECT_TRUE(
            Build(kProbes, "<signal_dispatcher title=\"d\" " + inAttributes + ">" + inTargets + "</signal_dispatcher>"))
            << BuildError();
        return ActionAs<Slots>("d");
    }
};

TEST_F(SignalDispatcherTest, GatesCallTheirTargetsOnlyWhenTheirOutputChanges)
{
    struct Step
    {
        const char* mSlot;
        int mValue;
        std::vector<std::string> mCalls;
    };
    const std::vector<Step> orSteps = {
        {"Or_0", 0, {"Int(0)"}}, // the output was unknown
        {"Or_1", 1, {"Int(1)"}},
        {"Or_2", 5, {}},
        {"Or_1", 0, {}}, // input 2 is still true
        {"Or_2", 0, {"Int(0)"}},
        {"OrNot_0", 0, {"Int(1)"}},
    };
    ASSERT_TRUE(BuildFixture("signal_dispatcher_gui.xml")) << BuildError();
    auto& gate = ActionAs<Slots>("d");
    for (const Step& step : orSteps)
    {
        EXPECT_TRUE(CallSlot<void(int)>(gate, step.mSlot, step.mValue)) << step.mSlot;
        EXPECT_EQ(Probe("t").Take(), step.mCalls) << step.mSlot << "(" << step.mValue << ")";
    }

    const std::vector<Step> andSteps = {
        {"And_0", 1, {"Int(0)", "Int(0)"}}, // input 1 is still 0
        {"And_1", 1, {"Int(1)", "Int(1)"}},
        {"And_1", -3, {"Int(0)", "Int(0)"}}, // negative counts as false
        {"AndNot_1", 0, {"Int(1)", "Int(1)"}},
        {"And_0", 2, {}},
    };
    Slots& both = Dispatcher("slot_transfered=\"And\" nb-generated-slots=\"2\"",
                             "<target title=\"t\" slot=\"Int\"/><target title=\"t\" slot=\"Int\"/>");
    for (const Step& step : andSteps)
    {
        EXPECT_TRUE(CallSlot<void(int)>(both, step.mSlot, step.mValue)) << step.mSlot;
        EXPECT_EQ(Probe("t").Take(), step.mCalls) << step.mSlot << "(" << step.mValue << ")";
    }
    EXPECT_FALSE(CallSlot<void(int)>(both, "And_2", 1));
}

TEST_F(SignalDispatcherTest, ReindexingPassesTheArgumentOfTheIndexAndLogsAMissingOne)
{
    Slots& reindex =
        Dispatcher("slot_transfered=\"ReindexVoid\" arguments=\"4,_,7\"", "<target title=\"t\" slot=\"Int\"/>");
    for (int index = 0; index < 4; ++index)
        CallSlot<void(int)>(reindex, "ReindexVoid", index);
    EXPECT_THAT(Probe("t").Take(), ElementsAre("Int(4)", "Int(7)"));
    EXPECT_TRUE(Logged("gui", "Index 3 out of range for SignalDispatcher d in Reindex mode."));
    EXPECT_FALSE(Logged("gui", "Index 1 out of range"));

    Slots& second =
        Dispatcher("slot_transfered=\"ReindexInt2\" arguments=\"10,20\"", "<target title=\"t\" slot=\"IntInt\"/>");
    CallSlot<void(int, int)>(second, "ReindexInt2", 5, 1);
    EXPECT_THAT(Probe("t").Take(), ElementsAre("IntInt(5,20)"));

    Slots& first =
        Dispatcher("slot_transfered=\"ReindexInt1\" arguments=\"10,20\"", "<target title=\"t\" slot=\"IntInt\"/>");
    CallSlot<void(int, int)>(first, "ReindexInt1", 1, 5);
    CallSlot<void(int, int)>(first, "ReindexInt1", -1, 5);
    EXPECT_THAT(Probe("t").Take(), ElementsAre("IntInt(20,5)"));
    EXPECT_TRUE(Logged("gui", "Index -1 out of range for SignalDispatcher d in Reindex_IdxFirst mode."));

    Slots& text =
        Dispatcher("slot_transfered=\"ReindexString\" arguments=\",3\"", "<target title=\"t\" slot=\"StringInt\"/>");
    CallSlot<void(const std::string&, int)>(text, "ReindexString", std::string("x"), 0);
    EXPECT_THAT(Probe("t").Take(), ElementsAre("StringInt(x,3)")); // a leading separator is skipped once
}

TEST_F(SignalDispatcherTest, TransfertCallsTheIndexedTargetAndPlaceholdersKeepTheIndices)
{
    Slots& transfert = Dispatcher("slot_transfered=\"TransfertIntToChildren\"",
                                  "<target title=\"t\" slot=\"Int\"/><target/><target title=\"u\" slot=\"Int\"/>");
    for (int index : {0, 1, 2, 3, -1})
        CallSlot<void(int, int)>(transfert, "TransfertIntToChildren", 10 + index, index);
    EXPECT_THAT(Probe("t").Take(), ElementsAre("Int(10)"));
    EXPECT_THAT(Probe("u").Take(), ElementsAre("Int(12)"));
    EXPECT_TRUE(Logged("gui", "The SignalDispatcher d doesnt have children index 3"));
    EXPECT_TRUE(Logged("gui", "The SignalDispatcher d doesnt have children index -1"));
}

TEST_F(SignalDispatcherTest, EveryOtherKindForwardsToItsTargetsSlot)
{
    Slots& all = Dispatcher("slot_transfered=\"SignalAllString\"",
                            "<target title=\"t\" slot=\"String\"/><target title=\"u\" slot=\"String\"/>");
    CallSlot<void(const std::string&)>(all, "SignalAllString", std::string("hi"));
    EXPECT_THAT(Probe("t").Take(), ElementsAre("String(hi)"));
    EXPECT_THAT(Probe("u").Take(), ElementsAre("String(hi)"));

    Slots& voidTransfert = Dispatcher("slot_transfered=\"TransfertVoidToChildren\"",
                                      "<target title=\"t\" slot=\"Void\"/><target title=\"u\" slot=\"Void\"/>");
    CallSlot<void(int)>(voidTransfert, "TransfertVoidToChildren", 1);
    EXPECT_THAT(Probe("t").Take(), IsEmpty());
    EXPECT_THAT(Probe("u").Take(), ElementsAre("Void()"));

    Slots& addIndex =
        Dispatcher("slot_transfered=\"Void_AddIdx\" nb-generated-slots=\"4\"", "<target title=\"t\" slot=\"Int\"/>");
    EXPECT_TRUE(CallSlot<void()>(addIndex, "Void_AddIdx_2"));
    EXPECT_FALSE(CallSlot<void()>(addIndex, "Void_AddIdx_4"));
    EXPECT_THAT(Probe("t").Take(), ElementsAre("Int(2)"));

    Slots& addDouble = Dispatcher("slot_transfered=\"Double_AddIdx\" nb-generated-slots=\"2\"",
                                  "<target title=\"t\" slot=\"DoubleInt\"/>");
    CallSlot<void(double)>(addDouble, "Double_AddIdx_1", 0.25);
    EXPECT_THAT(Probe("t").Take(), ElementsAre("DoubleInt(0.25,1)"));

    struct Case
    {
        std::string mKind;
        std::string mSlot;
        std::function<bool(Slots&)> mCall;
        std::string mExpected;
    };
    const std::vector<Case> cases = {
        {"TransfertStringToChildren", "String",
         [](Slots& ioSlots) {
             return CallSlot<void(const std::string&, int)>(ioSlots, "TransfertStringToChildren", std::string("s"), 0);
         },
         "String(s)"},
        {"SignalAllVoid", "Void", [](Slots& ioSlots) { return CallSlot<void()>(ioSlots, "SignalAllVoid"); }, "Void()"},
        {"SignalAllInt", "Int", [](Slots& ioSlots) { return CallSlot<void(int)>(ioSlots, "SignalAllInt", 9); },
         "Int(9)"},
        {"DropInt", "Void", [](Slots& ioSlots) { return CallSlot<void(int)>(ioSlots, "DropInt", 9); }, "Void()"},
        {"DropString", "Void",
         [](Slots& ioSlots) { return CallSlot<void(const std::string&)>(ioSlots, "DropString", std::string("s")); },
         "Void()"},
    };
    for (const Case& check : cases)
    {
        const std::string target = "<target title=\"t\" slot=\"" + check.mSlot + "\"/>";
        Slots& dispatcher = Dispatcher("slot_transfered=\"" + check.mKind + "\"", target);
        EXPECT_TRUE(check.mCall(dispatcher)) << check.mKind;
        EXPECT_THAT(Probe("t").Take(), ElementsAre(check.mExpected)) << check.mKind;
    }

    Slots& drop = Dispatcher("slot_transfered=\"DropStringInt\"", "<target title=\"t\" slot=\"Void\"/>");
    CallSlot<void(const std::string&, int)>(drop, "DropStringInt", std::string("x"), 3);
    EXPECT_THAT(Probe("t").Take(), ElementsAre("Void()"));
}

TEST_F(SignalDispatcherTest, AnIndexAddingDispatcherWithoutTargetIgnoresItsCalls)
{
    Slots& addIndex = Dispatcher("slot_transfered=\"String_AddIdx\" nb-generated-slots=\"2\"", "");
    EXPECT_TRUE(CallSlot<void(const std::string&)>(addIndex, "String_AddIdx_1", std::string("x")));
}

TEST_F(SignalDispatcherTest, FaultsOfTheDescriptionEndTheBuildWithTheirReason)
{
    struct Case
    {
        std::string mDispatcher;
        std::string mError;
    };
    const std::string intTarget = "<target title=\"t\" slot=\"Int\"/>";
    const std::string voidTarget = "<target title=\"t\" slot=\"Void\"/>";
    const std::vector<Case> cases = {
        {"slot_transfered=\"DropInt\">" + voidTarget + voidTarget,
         "The SignalDispatcher d must have exactly one child for slot DropInt"},
        {"slot_transfered=\"DropInt\" nb-generated-slots=\"2\">" + voidTarget,
         "SignalDispatcher d: slot DropInt doesn't use 'nb-generated-slots' attribute."},
        {"slot_transfered=\"Double_AddIdx\" nb-generated-slots=\"2\">" + intTarget + intTarget,
         "The SignalDispatcher d cannot have more than one child for slot Double_AddIdx"},
        {"slot_transfered=\"And\">" + intTarget,
         "SignalDispatcher d: slot And requires a 'nb-generated-slots' attribute"},
        {"slot_transfered=\"Or\" nb-generated-slots=\"2\">",
         "The SignalDispatcher d must have at least one child for slot Or"},
        {"slot_transfered=\"ReindexVoid\">" + intTarget,
         "SignalDispatcher d: must have an \"arguments\" attribute for slot ReindexVoid"},
        {"slot_transfered=\"SignalAllInt\" arguments=\"1\">" + intTarget,
         "SignalDispatcher d: \"arguments\" are useless for slot SignalAllInt"},
        {"slot_transfered=\"ReindexVoid\" arguments=\"1,-1\">" + intTarget,
         "SignalDispatcher d: bad argument \"-1\"  for ReindexVoid. Expected integer or \"_\"."},
        {"slot_transfered=\"Fanout\">" + intTarget, "The SignalDispatcher d cannot handle slot Fanout"},
        {"slot_transfered=\"SignalAllInt\">" + voidTarget,
         "The SignalDispatcher d should connect to a slot void(int) for component t"},
        {"slot_transfered=\"DropString\"><target title=\"t\" slot=\"Int\"/>",
         "The SignalDispatcher d should connect to a slot void() for component t"},
        {"slot_transfered=\"SignalAllInt\"><target title=\"t\" slot=\"Missing\"/>",
         "The SignalDispatcher d cannot connect to unknown slot Missing for component t"},
        {"slot_transfered=\"SignalAllInt\"><target title=\"nobody\" slot=\"Int\"/>",
         "The SignalDispatcher target component nobody has not been found."},
        {"slot_transfered=\"SignalAllInt\"><target title=\"t\"/>", "Attribute (slot) required not defined"},
        {"slot_transfered=\"SignalAllInt\"><x title=\"t\" slot=\"Int\"/>", "[SIGNAL DISPATCHER] Unknown node x"},
        {"slot_transfered=\"SignalAllInt\"><target slot=\"Int\"/>",
         "SignalDispatcher : a child with no title can't have any attributes"},
        {">" + intTarget, "Attribute (slot_transfered) required not defined"},
    };
    for (const Case& check : cases)
    {
        EXPECT_FALSE(Build(kProbes, "<signal_dispatcher title=\"d\" " + check.mDispatcher + "</signal_dispatcher>"))
            << check.mDispatcher;
        EXPECT_THAT(BuildError(), HasSubstr(check.mError)) << check.mDispatcher;
    }
}

} // namespace
} // namespace Brevoni::WrapperLib::Testing
