#include "LogCapture.h"
#include "ParamTestDescriptors.h"
#include "Params/IParamListener.h"
#include "Params/InternalParam.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace Brevoni::WrapperLib
{
namespace
{
// Records every notification into a shared journal and may act on it.
class RecordingListener : public IParamListener
{
public:
    RecordingListener(std::string inName, std::vector<std::string>& ioJournal) : mName(std::move(inName)), mJournal(ioJournal)
    {
    }

    void ParamChangedNotification(uint32_t inParamId, const ParamValue* inValue, int32_t inChangeSource) override
    {
        mJournal.push_back(mName + ":" + std::to_string(inParamId) + ":" + std::to_string(inValue->GetFloat()) + ":" +
                           std::to_string(inChangeSource));
        // A copy, since the hook may replace itself.
        if (const auto hook = mOnNotification)
            hook();
    }

    std::function<void()> mOnNotification;

private:
    std::string mName;
    std::vector<std::string>& mJournal;
};
} // namespace

class ParamListenerTest : public testing::Test
{
protected:
    ParamDescriptor MakeGain()
    {
        ParamDescriptor descriptor = Testing::MakeDescriptor("Gain");
        descriptor.mDisplayName = "Gain Level";
        descriptor.mUnit = "dB";
        descriptor.mDefaultValue.SetFloat(0.25f);
        return descriptor;
    }

    std::vector<std::string> mJournal;
    InternalParam mParam{0x80000007u, MakeGain()};
    RecordingListener mA{"A", mJournal};
    RecordingListener mB{"B", mJournal};
    RecordingListener mC{"C", mJournal};
};

TEST_F(ParamListenerTest, InternalParameterStartsFromItsDescriptor)
{
    EXPECT_EQ(mParam.GetId(), 0x80000007u);
    EXPECT_EQ(mParam.GetName(), "Gain Level");
    EXPECT_EQ(mParam.GetUnit(), "dB");
    EXPECT_TRUE(mParam.GetValue()->IsFloatEqual(0.25f));
    EXPECT_EQ(mParam.GetNormalizedValue(), 0.25f);
    EXPECT_EQ(mParam.GetType(), 0);

    ParamDescriptor table = MakeGain();
    table.mDefaultValue.SetData(nullptr, 12);
    const InternalParam tableParam(0x80000008u, table);
    EXPECT_EQ(tableParam.GetNormalizedValue(), 0.0f);
}

TEST_F(ParamListenerTest, ListenersHearEveryChangeWithItsSourceInRegistrationOrder)
{
    mParam.AddListener(&mA);
    mParam.AddListener(&mB);
    mParam.AddListener(&mA);
    mParam.SetValue(ParamValue(0.5f), 9);
    EXPECT_EQ(mJournal, (std::vector<std::string>{"A:2147483655:0.500000:9", "B:2147483655:0.500000:9",
                                                  "A:2147483655:0.500000:9"}));

    mJournal.clear();
    EXPECT_TRUE(mParam.RemoveListener(&mA));
    mParam.NotifyListeners(kSourceBulk);
    EXPECT_EQ(mJournal, (std::vector<std::string>{"B:2147483655:0.500000:4", "A:2147483655:0.500000:4"}));
}

TEST_F(ParamListenerTest, RemovingAnUnknownListenerIsLogged)
{
    Testing::LogCapture log;
    EXPECT_FALSE(mParam.RemoveListener(&mA));
    EXPECT_TRUE(log.Contains("could not find listener to remove "));
    EXPECT_TRUE(log.Contains("[ Brevoni::WrapperLib::BaseParameter::RemoveListener ] "));
}

TEST_F(ParamListenerTest, NotifyWithValuePassesTheGivenValueAndKeepsTheCurrentOne)
{
    mParam.AddListener(&mA);
    mParam.NotifyListenersWithValue(ParamValue(0.9f), 2);
    EXPECT_EQ(mJournal, std::vector<std::string>{"A:2147483655:0.900000:2"});
    EXPECT_TRUE(mParam.GetValue()->IsFloatEqual(0.25f));
}

TEST_F(ParamListenerTest, SetNormalizedValueTellsNobody)
{
    mParam.AddListener(&mA);
    mParam.SetNormalizedValue(0.8f);
    EXPECT_EQ(mParam.GetNormalizedValue(), 0.8f);
    EXPECT_TRUE(mParam.GetValue()->IsFloatEqual(0.25f));
    EXPECT_TRUE(mJournal.empty());
}

// What listeners may do to the list while a round is running.
struct RoundCase
{
    const char* mName;
    std::function<void(InternalParam&, RecordingListener&, RecordingListener&, RecordingListener&)> mArrange;
    std::vector<std::string> mFirstRound;
    std::vector<std::string> mSecondRound;
};

void PrintTo(const RoundCase& inCase, std::ostream* outStream)
{
    *outStream << inCase.mName;
}

class ParamListenerRoundTest : public ParamListenerTest, public testing::WithParamInterface<RoundCase>
{
};

TEST_P(ParamListenerRoundTest, ListChangesDuringARoundAreSafe)
{
    mParam.AddListener(&mA);
    mParam.AddListener(&mB);
    mParam.AddListener(&mC);
    GetParam().mArrange(mParam, mA, mB, mC);

    mParam.SetValue(ParamValue(1.0f), 9);
    std::vector<std::string> names;
    for (const auto& entry : mJournal)
        names.push_back(entry.substr(0, entry.find(':')) + entry.substr(entry.rfind(':')));
    EXPECT_EQ(names, GetParam().mFirstRound);

    mJournal.clear();
    mA.mOnNotification = nullptr;
    mB.mOnNotification = nullptr;
    mC.mOnNotification = nullptr;
    mParam.NotifyListeners(kSourceBulk);
    names.clear();
    for (const auto& entry : mJournal)
        names.push_back(entry.substr(0, entry.find(':')));
    EXPECT_EQ(names, GetParam().mSecondRound);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ParamListenerRoundTest,
    testing::Values(
        RoundCase{"RemovesItself",
                  [](InternalParam& p, auto& a, auto&, auto&) {
                      a.mOnNotification = [&p, &a] { p.RemoveListener(&a); };
                  },
                  {"A:9", "B:9", "C:9"},
                  {"B", "C"}},
        RoundCase{"RemovesALaterOne",
                  [](InternalParam& p, auto& a, auto&, auto& c) {
                      a.mOnNotification = [&p, &c] { p.RemoveListener(&c); };
                  },
                  {"A:9", "B:9"},
                  {"A", "B"}},
        RoundCase{"RemovesAnEarlierOne",
                  [](InternalParam& p, auto& a, auto&, auto& c) {
                      c.mOnNotification = [&p, &a] { p.RemoveListener(&a); };
                  },
                  {"A:9", "B:9", "C:9"},
                  {"B", "C"}},
        RoundCase{"AddsAListener",
                  [](InternalParam& p, auto& a, auto&, auto&) {
                      a.mOnNotification = [&p, &a] {
                          p.AddListener(&a);
                          a.mOnNotification = nullptr;
                      };
                  },
                  {"A:9", "B:9", "C:9"},
                  {"A", "B", "C", "A"}},
        RoundCase{"ChangesTheValueAgain",
                  [](InternalParam& p, auto& a, auto& b, auto&) {
                      b.mOnNotification = [&p, &a, &b] {
                          b.mOnNotification = nullptr;
                          p.RemoveListener(&a);
                          p.SetValue(ParamValue(0.5f), 2);
                      };
                  },
                  {"A:9", "B:9", "B:2", "C:2", "C:9"},
                  {"B", "C"}}),
    [](const testing::TestParamInfo<RoundCase>& inInfo) { return inInfo.param.mName; });
} // namespace Brevoni::WrapperLib
