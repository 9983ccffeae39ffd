#include "DeclarativeUI/builder/ElementNameHash.h"
#include "DeclarativeUI/signals/SignalConnector.h"
#include "DeclarativeUI/signals/Signals.h"
#include "DeclarativeUI/signals/Slots.h"
#include "common/DescriptionTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace Brevoni::JuceBrevoniLib::DeclarativeUI;
using TestSupport::LogCapture;

namespace
{
const std::string kCheckConnection = "Brevoni::JuceBrevoniLib::DeclarativeUI::SignalConnector::CheckConnection";

// An emitter with a few signals of its own and one built-in signal made on demand.
struct Emitter : Signals
{
    boost::signals2::signal<void()> mClicked;
    boost::signals2::signal<void(int)> mIndexChanged;
    boost::signals2::signal<void(double)> mValueChanged;
    boost::signals2::signal<void(const std::string&, int, int)> mTextPlaced;
    std::unique_ptr<boost::signals2::signal<void(int)>> mMouseDown;
    int mCreations = 0;

    Emitter()
    {
        RegisterSignal("Clicked", &mClicked);
        RegisterSignal("IndexChanged", &mIndexChanged);
        RegisterSignal("ValueChanged", &mValueChanged);
        RegisterSignal("TextPlaced", &mTextPlaced);
    }

    bool RegisterSignalByName(const std::string& inName) override
    {
        if (inName != "MouseDown")
            return false;
        ++mCreations;
        mMouseDown = std::make_unique<boost::signals2::signal<void(int)>>();
        return RegisterSignal("MouseDown", mMouseDown.get());
    }
};

// A receiver that records its calls and makes the slot "SetValue" on demand.
struct Receiver : Slots
{
    std::vector<std::string>* mCalls;
    std::string mTag;
    int mCreations = 0;
    int mLookups = 0;

    Receiver(std::vector<std::string>* inCalls, std::string inTag)
        : mCalls(inCalls)
        , mTag(std::move(inTag))
    {
        RegisterSlot<void()>("Show", [this] { mCalls->push_back(mTag + ".Show"); });
        RegisterSlot<void(int)>("SetIndex", [this](int inIndex)
                                { mCalls->push_back(mTag + ".SetIndex " + std::to_string(inIndex)); });
        RegisterSlot<void(const std::string&, int, int)>("PlaceText", [](const std::string&, int, int) {});
    }

    bool RegisterSlotByName(const std::string& inName) override
    {
        ++mLookups;
        if (inName != "SetValue")
            return false;
        ++mCreations;
        return RegisterSlot<void(double)>("SetValue", [this](double inValue)
                                          { mCalls->push_back(mTag + ".SetValue " + std::to_string(inValue)); });
    }
};

// An owner that claims to create every name but registers nothing.
struct Liar : Slots
{
    bool RegisterSlotByName(const std::string&) override { return true; }
};
} // namespace

TEST(ElementNameHash, MatchesTheFactoriesTables)
{
    static_assert(HashElementName("led") == 0x000000000b888bbaULL);
    static_assert(HashElementName("knob") == 0x000000017c999eafULL);
    EXPECT_EQ(HashElementName("button"), 0x00000652f4ff5d81ULL);
    EXPECT_EQ(HashElementName(""), 5381u);
    // Bytes above 0x7F count as negative, as in the tables' origin: "é" is C3 A9.
    EXPECT_EQ(HashElementName("\xC3\xA9"), (5381ULL * 33 - 61) * 33 - 87);
    EXPECT_NE(HashElementName("Knob"), HashElementName("knob"));
}

TEST(SignalType, NamesUsedInMessages)
{
    EXPECT_STREQ(GetSignalTypeName(SignalType::VoidVoid), "e_void_void");
    EXPECT_STREQ(GetSignalTypeName(SignalType::VoidStringInt), "e_void_string_int");
    EXPECT_STREQ(GetSignalTypeName(SignalType::VoidStringIntInt), "e_void_string_int_int");
    EXPECT_STREQ(GetSignalTypeName(SignalType::VoidDoubleInt), "e_void_double_int");
    EXPECT_STREQ(GetSignalTypeName(static_cast<SignalType>(11)), "e_unknown");
}

TEST(Signals, SecondRegistrationKeepsTheFirst)
{
    LogCapture log;
    Emitter emitter;
    boost::signals2::signal<void(double)> other;
    EXPECT_FALSE(emitter.RegisterSignal("Clicked", &other));

    SignalSlotEntry entry;
    ASSERT_TRUE(emitter.GetSignal("Clicked", entry));
    EXPECT_EQ(entry.mType, SignalType::VoidVoid);
    EXPECT_EQ(boost::any_cast<boost::signals2::signal<void()>*>(entry.mValue), &emitter.mClicked);
    EXPECT_TRUE(log.Has("internal", "warning", "[RegisterSignal] signal is registered for the second time : Clicked"));

    std::vector<std::string> calls;
    Receiver receiver(&calls, "r");
    EXPECT_FALSE(receiver.RegisterSlot<void(int)>("Show", [](int) {}));
    ASSERT_TRUE(receiver.GetSlot("Show", entry));
    EXPECT_EQ(entry.mType, SignalType::VoidVoid);
    EXPECT_TRUE(log.Has("internal", "warning", "[RegisterSlot] slot is registered for the second time : Show"));
}

TEST(SignalConnector, RefusesDifferentSignatures)
{
    LogCapture log;
    Emitter emitter;
    std::vector<std::string> calls;
    Receiver receiver(&calls, "r");

    EXPECT_FALSE(SignalConnector(&emitter, &receiver).Connect("ValueChanged", "SetIndex"));
    EXPECT_TRUE(log.Has("description", "error",
                        "The signal type e_void_double is not compatible with the slot type e_void_int",
                        kCheckConnection));
    emitter.mValueChanged(1.0);
    EXPECT_TRUE(calls.empty());
}

TEST(SignalConnector, ConnectsAPairOnceUntilDisconnected)
{
    LogCapture log;
    Emitter emitter;
    std::vector<std::string> calls;
    Receiver receiver(&calls, "r");

    EXPECT_TRUE(SignalConnector(&emitter, &receiver).Connect("IndexChanged", "SetIndex"));
    EXPECT_FALSE(SignalConnector(&emitter, &receiver).Connect("IndexChanged", "SetIndex"));
    EXPECT_TRUE(log.Has("internal", "error", "[SignalConnector::Connect] connection already exists IndexChanged"));
    emitter.mIndexChanged(4);
    EXPECT_EQ(calls, std::vector<std::string>{"r.SetIndex 4"});

    EXPECT_TRUE(SignalConnector(&emitter, &receiver).Disconnect("IndexChanged", "SetIndex"));
    emitter.mIndexChanged(5);
    EXPECT_EQ(calls.size(), 1u);
    EXPECT_TRUE(SignalConnector(&emitter, &receiver).Connect("IndexChanged", "SetIndex"));
    emitter.mIndexChanged(6);
    EXPECT_EQ(calls.back(), "r.SetIndex 6");
}

TEST(SignalConnector, SlotsRunInConnectionOrderAndDisconnectSparesTheOthers)
{
    LogCapture log;
    Emitter emitter;
    std::vector<std::string> calls;
    Receiver first(&calls, "a");
    Receiver second(&calls, "b");
    Receiver third(&calls, "c");
    for (Receiver* receiver : {&second, &first, &third})
        ASSERT_TRUE(SignalConnector(&emitter, receiver).Connect("Clicked", "Show"));

    emitter.mClicked();
    EXPECT_EQ(calls, (std::vector<std::string>{"b.Show", "a.Show", "c.Show"}));

    calls.clear();
    ASSERT_TRUE(SignalConnector(&emitter, &first).Disconnect("Clicked", "Show"));
    emitter.mClicked();
    EXPECT_EQ(calls, (std::vector<std::string>{"b.Show", "c.Show"}));
}

TEST(SignalConnector, UnknownSignalIsReportedAndTheSlotNotLookedUp)
{
    LogCapture log;
    Emitter emitter;
    std::vector<std::string> calls;
    Receiver receiver(&calls, "r");

    EXPECT_FALSE(SignalConnector(&emitter, &receiver).Connect("Dragged", "SetValue"));
    EXPECT_TRUE(log.Has("internal", "warning", "this signal has not been created: Dragged",
                        "Brevoni::JuceBrevoniLib::DeclarativeUI::Signals::GetSignal"));
    EXPECT_TRUE(
        log.Has("description", "error", "The signal Dragged does not exist in this component", kCheckConnection));
    EXPECT_EQ(receiver.mLookups, 0);

    EXPECT_FALSE(SignalConnector(&emitter, &receiver).Connect("Clicked", "Hide"));
    EXPECT_TRUE(log.Has("internal", "warning", "this slot has not been created: Hide",
                        "Brevoni::JuceBrevoniLib::DeclarativeUI::Slots::GetSlot"));
    EXPECT_TRUE(log.Has("description", "error", "The slot Hide does not exist in this component", kCheckConnection));
}

TEST(SignalConnector, BuiltInSignalsAndSlotsAreCreatedOnFirstDemandOnly)
{
    LogCapture log;
    Emitter emitter;
    std::vector<std::string> calls;
    Receiver receiver(&calls, "r");

    ASSERT_TRUE(SignalConnector(&emitter, &receiver).Connect("ValueChanged", "SetValue"));
    ASSERT_TRUE(SignalConnector(&emitter, &receiver).Connect("MouseDown", "SetIndex"));
    EXPECT_FALSE(SignalConnector(&emitter, &receiver).Connect("MouseDown", "Show"));
    EXPECT_EQ(receiver.mCreations, 1);
    EXPECT_EQ(emitter.mCreations, 1);

    Emitter secondEmitter;
    ASSERT_TRUE(SignalConnector(&secondEmitter, &receiver).Connect("ValueChanged", "SetValue"));
    EXPECT_EQ(receiver.mCreations, 1);

    emitter.mValueChanged(0.5);
    secondEmitter.mValueChanged(0.25);
    (*emitter.mMouseDown)(3);
    EXPECT_EQ(calls, (std::vector<std::string>{"r.SetValue 0.500000", "r.SetValue 0.250000", "r.SetIndex 3"}));
}

TEST(SignalConnector, OwnerClaimingACreationItDidNotMakeIsReported)
{
    LogCapture log;
    Emitter emitter;
    Liar liar;
    EXPECT_FALSE(SignalConnector(&emitter, &liar).Connect("Clicked", "Anything"));
    EXPECT_TRUE(log.Has("internal", "error", "SHOULD NEVER HAPPENED - this slot is not registered: Anything",
                        "Brevoni::JuceBrevoniLib::DeclarativeUI::Slots::GetSlot"));
}

TEST(SignalConnector, DisconnectingAPairNeverConnectedFails)
{
    LogCapture log;
    Emitter emitter;
    std::vector<std::string> calls;
    Receiver receiver(&calls, "r");

    EXPECT_FALSE(SignalConnector(&emitter, &receiver).Disconnect("TextPlaced", "PlaceText"));
    EXPECT_TRUE(log.Has("internal", "error", "[SignalConnector::Disconnect] connection does not exist TextPlaced"));
    EXPECT_FALSE(SignalConnector(&emitter, &receiver).Disconnect("Clicked", "SetIndex"));
    EXPECT_TRUE(log.Has("description", "error",
                        "The signal type e_void_void is not compatible with the slot type e_void_int",
                        kCheckConnection));
}

TEST(SignalConnector, RefusesEmptySignalsAndSlots)
{
    LogCapture log;
    Signals signals;
    Slots slots;
    signals.RegisterSignal<void(int)>("Null", nullptr);
    slots.RegisterSlot<void(int)>("Empty", std::function<void(int)>());
    boost::signals2::signal<void(int)> real;
    signals.RegisterSignal("Real", &real);

    EXPECT_FALSE(SignalConnector(&signals, &slots).Connect("Null", "Empty"));
    EXPECT_TRUE(
        log.Has("internal", "error", "[SignalConnector::Connect] any_cast<boost::signals2::signal<??? *> failed "));
    EXPECT_FALSE(SignalConnector(&signals, &slots).Connect("Real", "Empty"));
    EXPECT_TRUE(
        log.Has("internal", "error", "[SignalConnector::Connect] any_cast<boost::signals2::slot<??? *> failed "));
}

// Slots hold plain pointers to their owner: an emission after the owner's end must not
// reach it (the sanitizer build would report the use of freed memory).
TEST(SignalConnector, DestroyedReceiverIsNoLongerCalled)
{
    LogCapture log;
    Emitter emitter;
    std::vector<std::string> calls;
    Receiver survivor(&calls, "s");
    auto doomed = std::make_unique<Receiver>(&calls, "d");
    ASSERT_TRUE(SignalConnector(&emitter, doomed.get()).Connect("IndexChanged", "SetIndex"));
    ASSERT_TRUE(SignalConnector(&emitter, &survivor).Connect("IndexChanged", "SetIndex"));

    Slots* formerAddress = doomed.get();
    doomed.reset();
    emitter.mIndexChanged(7);
    EXPECT_EQ(calls, std::vector<std::string>{"s.SetIndex 7"});

    // A new receiver may even take the old one's address: it connects afresh.
    auto successor = std::make_unique<Receiver>(&calls, "n");
    const bool sameAddress = successor.get() == formerAddress;
    EXPECT_TRUE(SignalConnector(&emitter, successor.get()).Connect("IndexChanged", "SetIndex")) << sameAddress;
    calls.clear();
    emitter.mIndexChanged(8);
    EXPECT_EQ(calls, (std::vector<std::string>{"s.SetIndex 8", "n.SetIndex 8"}));
}

namespace
{
template <typename Signature, typename... Arguments>
void ExpectConnectsAndDelivers(Arguments... inArguments)
{
    Signals signals;
    Slots slots;
    boost::signals2::signal<Signature> signal;
    int calls = 0;
    signals.RegisterSignal("Out", &signal);
    slots.RegisterSlot<Signature>("In",
                                  [&calls, inArguments...](auto... inReceived)
                                  {
                                      EXPECT_EQ(std::make_tuple(inReceived...), std::make_tuple(inArguments...));
                                      ++calls;
                                  });
    ASSERT_TRUE(SignalConnector(&signals, &slots).Connect("Out", "In"));
    signal(inArguments...);
    EXPECT_EQ(calls, 1);
    ASSERT_TRUE(SignalConnector(&signals, &slots).Disconnect("Out", "In"));
}
} // namespace

TEST(SignalConnector, EverySignatureConnectsAndDelivers)
{
    ExpectConnectsAndDelivers<void()>();
    ExpectConnectsAndDelivers<void(int)>(1);
    ExpectConnectsAndDelivers<void(int, int)>(1, -2);
    ExpectConnectsAndDelivers<void(int, float)>(3, 0.5f);
    ExpectConnectsAndDelivers<void(const std::string&)>(std::string("a"));
    ExpectConnectsAndDelivers<void(const std::string&, const std::string&)>(std::string("a"), std::string("b"));
    ExpectConnectsAndDelivers<void(const std::string&, int)>(std::string("a"), 4);
    ExpectConnectsAndDelivers<void(const std::string&, int, int)>(std::string("a"), 5, 6);
    ExpectConnectsAndDelivers<void(double)>(0.25);
    ExpectConnectsAndDelivers<void(double, double)>(0.25, 0.75);
    ExpectConnectsAndDelivers<void(double, int)>(0.25, 7);
}
