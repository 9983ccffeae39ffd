#include "EditController/NKSHostNotifier.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace Brevoni
{
namespace
{
// A VST2 host that records the vendor-specific calls and answers the capability
// query as told.
struct FakeHost
{
    static VstIntPtr Callback(AEffect*, int inOpcode, int inIndex, VstIntPtr inValue, void* inPtr, float)
    {
        if (inOpcode == WrapperLib::kHostOpcodeCanDo)
            return std::strcmp(static_cast<const char*>(inPtr), NKSHostNotifier::kCapability) == 0 ? sCanDo : 0;
        if (inOpcode == WrapperLib::kHostOpcodeVendorSpecific)
        {
            const auto* bytes = static_cast<const uint8_t*>(inPtr);
            sCalls.push_back({inIndex, inValue, std::vector<uint8_t>(bytes, bytes + inValue)});
            return 1;
        }
        return 0;
    }

    struct Call
    {
        int mIndex;
        VstIntPtr mValue;
        std::vector<uint8_t> mData;
    };
    static inline VstIntPtr sCanDo = 0;
    static inline std::vector<Call> sCalls;
};

class FakeEffect : public WrapperLib::IVst2Effect
{
public:
    AEffect* GetEffectRecord() override { return &mEffect; }
    VstIntPtr CanHostDo(const char* inCapability) override
    {
        return FakeHost::Callback(&mEffect, WrapperLib::kHostOpcodeCanDo, 0, 0, const_cast<char*>(inCapability), 0.0f);
    }
    AEffect mEffect{};
};

TEST(NKSHostNotifier, SendsOnlyToHostsThatAnnounceTheExtension)
{
    FakeEffect effect;
    NKSHostNotifier notifier(&effect, &FakeHost::Callback);
    FakeHost::sCalls.clear();

    FakeHost::sCanDo = 0;
    EXPECT_FALSE(notifier.SetKeyColor(60, 3));
    EXPECT_TRUE(FakeHost::sCalls.empty());

    FakeHost::sCanDo = 1;
    EXPECT_TRUE(notifier.SetKeyColor(60, 3));
    ASSERT_EQ(FakeHost::sCalls.size(), 1u);
    EXPECT_EQ(FakeHost::sCalls[0].mIndex, 0x4B490000 + 20);
    EXPECT_EQ(FakeHost::sCalls[0].mValue, 2);
    EXPECT_EQ(FakeHost::sCalls[0].mData, (std::vector<uint8_t>{60, 3}));

    EXPECT_TRUE(notifier.SendNote(64, 1));
    EXPECT_TRUE(notifier.SendByte(7));
    ASSERT_EQ(FakeHost::sCalls.size(), 3u);
    EXPECT_EQ(FakeHost::sCalls[1].mIndex, 0x4B490000 + 19);
    EXPECT_EQ(FakeHost::sCalls[2].mIndex, 0x4B490000 + 22);
    EXPECT_EQ(FakeHost::sCalls[2].mData, (std::vector<uint8_t>{7}));
}

TEST(NKSHostNotifier, WithoutCallbackOrEffectSendsNothing)
{
    FakeEffect effect;
    FakeHost::sCanDo = 1;
    FakeHost::sCalls.clear();
    EXPECT_FALSE(NKSHostNotifier(&effect, nullptr).SetKeyColor(60, 3));
    EXPECT_FALSE(NKSHostNotifier(nullptr, &FakeHost::Callback).SendNote(60, 1));
    EXPECT_TRUE(FakeHost::sCalls.empty());
}
} // namespace
} // namespace Brevoni
