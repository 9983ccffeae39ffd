// The module's VST2 entry point, driven as a VST2 host does.
#include "PluginBundle.h"
#include "VST3/IVst2Effect.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace TarsineTest
{
namespace
{
using Brevoni::WrapperLib::Vst2HostCallback;
using VstPluginMainFunction = AEffect* (*)(Vst2HostCallback);

struct Vst2Host
{
    static VstIntPtr Callback(AEffect*, int inOpcode, int, VstIntPtr, void*, float)
    {
        ++sCalls;
        return inOpcode == Brevoni::WrapperLib::kHostOpcodeVersion ? sVersion : 0;
    }
    static inline VstIntPtr sVersion = 2400;
    static inline int sCalls = 0;
};
} // namespace

TEST(Vst2EntryPoint, GivesNoEffectToAHostThatAnswersNoVersion)
{
    PluginBundle bundle(PluginBundle::Content::kProbeInstrument);
    auto entry = bundle.Symbol<VstPluginMainFunction>("VSTPluginMain");
    ASSERT_NE(entry, nullptr);
    Vst2Host::sVersion = 0;
    Vst2Host::sCalls = 0;
    EXPECT_EQ(entry(&Vst2Host::Callback), nullptr);
    EXPECT_EQ(Vst2Host::sCalls, 1) << "only the version query";
    EXPECT_EQ(entry(nullptr), nullptr);
}

TEST(Vst2EntryPoint, PlaysNotesThroughTheSameComponents)
{
    PluginBundle bundle(PluginBundle::Content::kProbeInstrument);
    auto entry = bundle.Symbol<VstPluginMainFunction>("VSTPluginMain");
    ASSERT_NE(entry, nullptr);
    Vst2Host::sVersion = 2400;
    AEffect* effect = entry(&Vst2Host::Callback);
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->magic, kEffectMagic);
    EXPECT_EQ(effect->uniqueID, CCONST('Z', 'N', 'K', '3'));
    EXPECT_EQ(effect->numInputs, 0);
    EXPECT_EQ(effect->numOutputs, 2);
    EXPECT_NE(effect->flags & effFlagsIsSynth, 0);
    EXPECT_GT(effect->numParams, 0);

    char name[64] = {};
    effect->dispatcher(effect, effGetEffectName, 0, 0, name, 0.0f);
    EXPECT_STREQ(name, "Tarsine Synth3");
    char vendor[64] = {};
    effect->dispatcher(effect, effGetVendorString, 0, 0, vendor, 0.0f);
    EXPECT_STREQ(vendor, "Brevoni");
    EXPECT_EQ(effect->dispatcher(effect, effGetPlugCategory, 0, 0, nullptr, 0.0f), kPlugCategSynth);
    EXPECT_EQ(effect->dispatcher(effect, effCanDo, 0, 0, const_cast<char*>("receiveVstMidiEvent"), 0.0f), 1);

    effect->dispatcher(effect, effSetSampleRate, 0, 0, nullptr, 48000.0f);
    effect->dispatcher(effect, effSetBlockSize, 0, 256, nullptr, 0.0f);
    effect->dispatcher(effect, effMainsChanged, 0, 1, nullptr, 0.0f);
    EXPECT_EQ(effect->initialDelay, 32);

    VstMidiEvent noteOn{};
    noteOn.type = kVstMidiType;
    noteOn.byteSize = sizeof(noteOn);
    noteOn.midiData[0] = 0x90;
    noteOn.midiData[1] = 60;
    noteOn.midiData[2] = 100;
    struct
    {
        int mNumEvents = 1;
        VstIntPtr mReserved = 0;
        VstEvent* mEvents[1];
    } events;
    events.mEvents[0] = reinterpret_cast<VstEvent*>(&noteOn);
    effect->dispatcher(effect, effProcessEvents, 0, 0, &events, 0.0f);

    std::vector<float> left(256, 7.0f), right(256, 7.0f);
    float* outputs[2] = {left.data(), right.data()};
    effect->processReplacing(effect, nullptr, outputs, 256);
    // One engine block of latency, then the probe's default level.
    EXPECT_EQ(left[0], 0.0f);
    EXPECT_EQ(left[31], 0.0f);
    EXPECT_EQ(left[32], 0.25f);
    EXPECT_EQ(right[255], 0.25f);

    effect->dispatcher(effect, effMainsChanged, 0, 0, nullptr, 0.0f);
    effect->dispatcher(effect, effClose, 0, 0, nullptr, 0.0f);
}
} // namespace TarsineTest
