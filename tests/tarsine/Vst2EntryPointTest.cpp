// The module's VST2 entry point, driven as a VST2 host does.
#include "OutputMeasures.h"
#include "PluginBundle.h"
#include "PrivateXServer.h"
#include "common/TempFolder.h"
#include "Preset/archives/PresetArchive.h"
#include "EditController/IVst2Effect.h"
#include "EditController/Vst2NksMessages.h"

#include <pluginterfaces/base/smartpointer.h>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
// After the headers whose names its macros would change.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <initializer_list>
#include <iostream>
#include <iterator>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

namespace TarsineTest
{
namespace
{
using Brevoni::WrapperLib::Vst2HostCallback;
using Brevoni::WrapperLib::Vst2ParameterProperties;
using VstPluginMainFunction = AEffect* (*)(Vst2HostCallback);

// Hands the effect one MIDI message at the next block's start.
void SendMidi(AEffect& ioEffect, int inStatus, int inFirst, int inSecond)
{
    VstMidiEvent message{};
    message.type = kVstMidiType;
    message.byteSize = sizeof(message);
    message.midiData[0] = static_cast<char>(inStatus);
    message.midiData[1] = static_cast<char>(inFirst);
    message.midiData[2] = static_cast<char>(inSecond);
    struct
    {
        int mNumEvents = 1;
        VstIntPtr mReserved = 0;
        VstEvent* mEvents[1];
    } events;
    events.mEvents[0] = reinterpret_cast<VstEvent*>(&message);
    ioEffect.dispatcher(&ioEffect, effProcessEvents, 0, 0, &events, 0.0f);
}

// Hands the effect one note-on of velocity 100 at the next block's start.
void SendNoteOn(AEffect& ioEffect, int inPitch)
{
    SendMidi(ioEffect, 0x90, inPitch, 100);
}

struct Vst2Host
{
    static VstIntPtr Callback(AEffect*, int inOpcode, int, VstIntPtr, void* inPtr, float)
    {
        ++sCalls;
        if (inOpcode == Brevoni::WrapperLib::kHostOpcodeCanDo && inPtr != nullptr &&
            std::strcmp(static_cast<const char*>(inPtr), "NIMKPIVendorSpecificCallbacks") == 0)
            return sNKSAnswer;
        return inOpcode == Brevoni::WrapperLib::kHostOpcodeVersion ? sVersion : 0;
    }
    static inline VstIntPtr sVersion = 2400;
    static inline VstIntPtr sNKSAnswer = 0;
    static inline int sCalls = 0;
};

using Brevoni::WrapperLib::Vst2NksMessages;

// The probe instrument's effect in a host that answers the NKS capability query with
// inNKSAnswer; closed with the test.
class Vst2EffectTest : public testing::Test
{
protected:
    void Open(VstIntPtr inNKSAnswer)
    {
        auto entry = mBundle.Symbol<VstPluginMainFunction>("VSTPluginMain");
        ASSERT_NE(entry, nullptr);
        Vst2Host::sVersion = 2400;
        Vst2Host::sNKSAnswer = inNKSAnswer;
        mEffect = entry(&Vst2Host::Callback);
        ASSERT_NE(mEffect, nullptr);
    }

    ~Vst2EffectTest() override
    {
        if (mEffect != nullptr)
            Dispatch(effClose, 0, 0, nullptr);
    }

    VstIntPtr Dispatch(int inOpcode, int inIndex, VstIntPtr inValue, void* inPtr)
    {
        return mEffect->dispatcher(mEffect, inOpcode, inIndex, inValue, inPtr, 0.0f);
    }

    VstIntPtr Vendor(int32_t inFamily, int32_t inMessage, VstIntPtr inValue, void* inPtr)
    {
        return Dispatch(effVendorSpecific, static_cast<int>((inFamily << 16) | inMessage), inValue, inPtr);
    }

    // What the plug-in wrote on standard output, which its log file takes, while
    // running inCall; the log's own lines left out.
    template <typename Call>
    std::string Printed(Call&& inCall)
    {
        // What the call prints on the process's standard output, caught in a file.
        const TestSupport::ScopedTempFolder folder("tarsine-vst2-printed-");
        const std::string path = (folder.GetPath() / "stdout").string();
        std::cout.flush();
        std::fflush(stdout);
        const int saved = dup(STDOUT_FILENO);
        const int caught = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(caught, STDOUT_FILENO);
        close(caught);
        inCall();
        std::cout.flush();
        std::fflush(stdout);
        dup2(saved, STDOUT_FILENO);
        close(saved);
        std::ifstream file(path);
        std::istringstream added(std::string(std::istreambuf_iterator<char>(file), {}));
        std::string printed;
        for (std::string line; std::getline(added, line);)
        {
            if (line.rfind("[LOG]", 0) != 0 && line.rfind("##", 0) != 0)
                printed += line + "\n";
        }
        return printed;
    }

    PluginBundle mBundle{PluginBundle::Content::kProbeInstrument};
    AEffect* mEffect = nullptr;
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

    SendNoteOn(*effect, 60);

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

namespace TarsineTest
{
TEST_F(Vst2EffectTest, AnNKSHostsQuestionsAreAnsweredAtThePointer)
{
    Open(1);
    // family, message, bytes written, expected value (little-endian), answer
    const std::vector<std::tuple<int32_t, int32_t, size_t, int64_t>> gets{
        {Vst2NksMessages::kGetFamily, 12, 4, 3}, {Vst2NksMessages::kGetFamily, 13, 4, 0},
        {Vst2NksMessages::kGetFamily, 28, 1, 1}, {Vst2NksMessages::kGetFamily, 32, 8, 1}};
    for (const auto& [family, message, size, expected] : gets)
    {
        SCOPED_TRACE(message);
        std::vector<unsigned char> buffer(16, 0xAA);
        EXPECT_EQ(Vendor(family, message, 0, buffer.data()), 1);
        int64_t value = 0;
        std::memcpy(&value, buffer.data(), size);
        EXPECT_EQ(value, expected);
        EXPECT_EQ(buffer[size], 0xAA) << "nothing past the value";
        EXPECT_EQ(Vendor(family, message, 0, nullptr), 0);
    }

    const std::vector<std::tuple<int32_t, int64_t, bool>> forms{
        {12, 4, false}, {13, 4, true}, {22, 1, false}, {28, 1, false}, {32, 8, true}};
    for (const auto& [message, size, flag] : forms)
    {
        SCOPED_TRACE(message);
        Vst2NksMessages::MessageForm form{-1, !flag};
        EXPECT_EQ(Vendor(Vst2NksMessages::kDescribeFamily, message, 0, &form), 1);
        EXPECT_EQ(form.mSize, size);
        EXPECT_EQ(form.mFlag, flag);
        EXPECT_EQ(Vendor(Vst2NksMessages::kDescribeFamily, message, 0, nullptr), 1);
    }

    int32_t unknown = 7;
    for (const int32_t family : {Vst2NksMessages::kGetFamily, Vst2NksMessages::kDescribeFamily,
                                 Vst2NksMessages::kSetFamily, int32_t(0x1234)})
        EXPECT_EQ(Vendor(family, 99, 4, &unknown), 0) << family;
    EXPECT_EQ(unknown, 7);
}

TEST_F(Vst2EffectTest, AnNKSHostsSettingsArePrintedOnlyWhenTheyCanBeRead)
{
    Open(1);
    const std::vector<std::pair<int32_t, std::string>> modes{
        {2, "compact"}, {1, "big"}, {3, "not embedded"}, {0, "not embedded"}};
    for (const auto& [mode, word] : modes)
    {
        int32_t value = mode;
        VstIntPtr answer = 0;
        EXPECT_EQ(Printed([&] { answer = Vendor(Vst2NksMessages::kSetFamily, 13, 4, &value); }),
                  "Set the plugin to " + word + " view\n");
        EXPECT_EQ(answer, 1);
    }
    int64_t version = 1234567890123;
    VstIntPtr answer = 0;
    EXPECT_EQ(Printed([&] { answer = Vendor(Vst2NksMessages::kSetFamily, 32, 8, &version); }),
              "Current host version is: 1234567890123\n");
    EXPECT_EQ(answer, 1);

    // A null pointer or a size other than the value's answers 0 and prints nothing.
    const std::vector<std::tuple<int32_t, VstIntPtr, void*>> refused{
        {13, 4, nullptr}, {13, 8, &version}, {13, 2, &version}, {32, 8, nullptr}, {32, 4, &version}};
    for (const auto& [message, size, pointer] : refused)
    {
        VstIntPtr refusedAnswer = 1;
        EXPECT_EQ(Printed([&] { refusedAnswer = Vendor(Vst2NksMessages::kSetFamily, message, size, pointer); }), "")
            << message << " " << size;
        EXPECT_EQ(refusedAnswer, 0);
    }
}

TEST_F(Vst2EffectTest, ThePlugInClaimsTheNKSCallbacksInTheirExactSpelling)
{
    Open(0);
    const std::vector<std::pair<const char*, VstIntPtr>> cases{
        {"NKSCallbacks", 1}, {"nkscallbacks", 0}, {"NKSCALLBACKS", 0}, {"receiveVstMidiEvent", 1},
        {"RECEIVEVSTEVENTS", 1}, {"bypass", 0}, {"sendVstEvents", 0}, {"something", 0}};
    for (const auto& [word, answer] : cases)
        EXPECT_EQ(Dispatch(effCanDo, 0, 0, const_cast<char*>(word)), answer) << word;
    EXPECT_EQ(Dispatch(effCanDo, 0, 0, nullptr), 0);
}

// An NKS host gets an editor only when the controller makes a view, which even a
// panel that failed to build does; any other host always gets one.
TEST_F(Vst2EffectTest, BothKindsOfHostGetAnEditor)
{
    for (const VstIntPtr answer : {VstIntPtr(0), VstIntPtr(1)})
    {
        Open(answer);
        EXPECT_NE(mEffect->flags & effFlagsHasEditor, 0) << answer;
        Dispatch(effClose, 0, 0, nullptr);
        mEffect = nullptr;
    }
}

// The host's window is a plain X11 window of the test's own display connection. Like
// any host with windows of its own, the test keeps Xlib from ending the process on an
// error of a request (a window property asked for before the window manager set it).
// Answers how many checks failed.
namespace
{
int OpenAndCloseTheEditor(AEffect& ioEffect)
{
    const auto dispatch = [&](int inOpcode, void* inPtr) {
        return ioEffect.dispatcher(&ioEffect, inOpcode, 0, 0, inPtr, 0.0f);
    };
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return 1;
    int failures = 0;
    const auto check = [&](bool inHolds, const char* inWhat) {
        if (!inHolds)
        {
            std::cerr << "failed: " << inWhat << std::endl;
            ++failures;
        }
    };
    ERect* rect = nullptr;
    check(dispatch(effEditGetRect, &rect) != 0 && rect != nullptr, "the view's size");
    if (rect == nullptr)
        return failures;
    check(rect->right - rect->left > 0 && rect->bottom - rect->top > 0, "a view of some size");
    const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0,
                                              static_cast<unsigned>(rect->right), static_cast<unsigned>(rect->bottom),
                                              0, 0, 0);
    XMapWindow(display, window);
    XFlush(display);
    // The number of windows in the host's, once the plug-in's idle calls had their say.
    // A loaded machine can take seconds to map the view, hence the generous deadline.
    const auto childWindows = [&](unsigned inExpected) {
        unsigned count = 0;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        while (std::chrono::steady_clock::now() < deadline)
        {
            dispatch(effEditIdle, nullptr);
            XSync(display, 0);
            Window root = 0;
            Window parent = 0;
            Window* children = nullptr;
            if (XQueryTree(display, window, &root, &parent, &children, &count) == 0)
                return ~0u;
            if (children != nullptr)
                XFree(children);
            if (count == inExpected)
                break;
            usleep(20000);
        }
        if (count != inExpected)
            std::cerr << "the host's window holds " << count << " windows, not " << inExpected << std::endl;
        return count;
    };
    check(dispatch(effEditOpen, reinterpret_cast<void*>(window)) == 1, "the editor opens");
    check(childWindows(1) == 1u, "the view's window is a child of the host's");
    check(dispatch(effEditOpen, nullptr) == 0, "no editor without a window");
    dispatch(effEditClose, nullptr);
    check(childWindows(0) == 0u, "the view's window goes with the editor");
    XDestroyWindow(display, window);
    XCloseDisplay(display);
    return failures;
}
} // namespace

// In a process of its own, which ends without the leak check of a normal exit: JUCE's
// OpenGL view keeps Xlib's list of visuals, and the module stays loaded.
TEST_F(Vst2EffectTest, TheEditorOpensInTheHostsWindowAndIdlesOnTheHostsThread)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            Open(0);
            const int failures = mEffect != nullptr ? OpenAndCloseTheEditor(*mEffect) : 1;
            std::cerr.flush();
            mBundle.RemoveFiles();
            _exit(failures);
        },
        testing::ExitedWithCode(0), "");
}
} // namespace TarsineTest

// ---------------------------------------------------------------- the chunk a VST2 host saves

namespace TarsineTest
{
namespace
{
using Bytes = std::vector<char>;

// One effect as a VST2 host drives it: opened, activated at 48 kHz in blocks of 256,
// closed with the object.
class Vst2Instance
{
public:
    explicit Vst2Instance(const PluginBundle& inBundle)
    {
        auto entry = inBundle.Symbol<VstPluginMainFunction>("VSTPluginMain");
        Vst2Host::sVersion = 2400;
        Vst2Host::sNKSAnswer = 0;
        mEffect = entry != nullptr ? entry(&Vst2Host::Callback) : nullptr;
        if (mEffect == nullptr)
            throw std::runtime_error("no VST2 effect");
        Dispatch(effSetSampleRate, 0, 0, nullptr, 48000.0f);
        Dispatch(effSetBlockSize, 0, kBlock, nullptr);
        Dispatch(effMainsChanged, 0, 1, nullptr);
    }
    ~Vst2Instance()
    {
        Dispatch(effMainsChanged, 0, 0, nullptr);
        Dispatch(effClose, 0, 0, nullptr);
    }
    Vst2Instance(const Vst2Instance&) = delete;
    Vst2Instance& operator=(const Vst2Instance&) = delete;

    VstIntPtr Dispatch(int inOpcode, int inIndex, VstIntPtr inValue, void* inPtr, float inOption = 0.0f)
    {
        return mEffect->dispatcher(mEffect, inOpcode, inIndex, inValue, inPtr, inOption);
    }

    Bytes Chunk(int inIndex)
    {
        void* data = nullptr;
        const VstIntPtr size = Dispatch(effGetChunk, inIndex, 0, &data);
        if (size <= 0 || data == nullptr)
            return {};
        return Bytes(static_cast<const char*>(data), static_cast<const char*>(data) + size);
    }

    VstIntPtr SetChunk(const Bytes& inBytes)
    {
        return Dispatch(effSetChunk, 0, static_cast<VstIntPtr>(inBytes.size()),
                        inBytes.empty() ? nullptr : const_cast<char*>(inBytes.data()));
    }

    // The peak of one block's two channels, a note played with its first sample when
    // inPitch is given.
    float Block(int inPitch = -1)
    {
        if (inPitch >= 0)
            SendNoteOn(*mEffect, inPitch);
        std::vector<float> left(kBlock, 7.0f), right(kBlock, 7.0f);
        float* outputs[2] = {left.data(), right.data()};
        mEffect->processReplacing(mEffect, nullptr, outputs, kBlock);
        float peak = 0.0f;
        for (size_t i = 0; i < left.size(); ++i)
            peak = std::max({peak, std::fabs(left[i]), std::fabs(right[i])});
        return peak;
    }

    // A restored state plays once both components agreed on it, which the controller
    // confirms from the plug-in's own thread: blocks go on until the note sounds.
    float PeakOfANote()
    {
        float peak = Block(60);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (peak == 0.0f && std::chrono::steady_clock::now() < deadline)
        {
            usleep(5000);
            peak = Block(60);
        }
        for (int block = 0; block < 8; ++block)
            peak = std::max(peak, Block());
        return peak;
    }

    // What effGetParameterProperties wrote, the whole record zeroed first; a label of
    // "-" when it answered 0.
    Vst2ParameterProperties Properties(int inIndex)
    {
        Vst2ParameterProperties properties{};
        if (Dispatch(Brevoni::WrapperLib::kEffectOpcodeGetParameterProperties, inIndex, 0, &properties) != 1)
            std::strcpy(properties.mLabel, "-");
        return properties;
    }

    // The index whose whole name is inName, -1 when none has it.
    int IndexOf(const std::string& inName)
    {
        for (int index = 0; index < mEffect->numParams; ++index)
        {
            if (Properties(index).mLabel == inName)
                return index;
        }
        return -1;
    }

    static constexpr int kBlock = 256;
    AEffect* mEffect = nullptr;
};

// The VST3 parameters of a controller of the bundle's own, in the controller's order.
// Asked while an effect is open: the module's logger goes with its last component.
std::vector<Steinberg::Vst::ParameterInfo> ControllerParameters(const PluginBundle& inBundle)
{
    using namespace Steinberg;
    using namespace Steinberg::Vst;
    const IPtr<IPluginFactory> factory = owned(inBundle.GetFactory());
    TUID processorId;
    std::memcpy(processorId, "ivorQELAZNK3Proc", sizeof(TUID));
    void* object = nullptr;
    if (factory->createInstance(processorId, IComponent::iid, &object) != kResultOk)
        return {};
    const IPtr<IComponent> component = owned(static_cast<IComponent*>(object));
    TUID controllerId;
    component->getControllerClassId(controllerId);
    object = nullptr;
    if (factory->createInstance(controllerId, IEditController::iid, &object) != kResultOk)
        return {};
    const IPtr<IEditController> controller = owned(static_cast<IEditController*>(object));
    controller->initialize(nullptr);
    std::vector<ParameterInfo> parameters(static_cast<size_t>(controller->getParameterCount()));
    for (int32 i = 0; i < controller->getParameterCount(); ++i)
        controller->getParameterInfo(i, parameters[static_cast<size_t>(i)]);
    controller->terminate();
    return parameters;
}

// The values of one component's state a chunk holds (the processor's first, the
// controller's after it), by parameter name.
std::map<std::string, float> StateValues(const Bytes& inChunk, bool inController)
{
    uint32_t size = 0;
    if (inChunk.size() < 16)
        return {};
    std::memcpy(&size, inChunk.data() + 8, sizeof(size));
    if (inChunk.size() < 16 + size)
        return {};
    const auto begin = inChunk.begin() + 16 + (inController ? size : 0);
    const auto end = inController ? inChunk.end() : begin + size;
    Brevoni::JuceBrevoniLib::PresetData preset;
    std::istringstream archive(std::string(begin, end));
    Brevoni::JuceBrevoniLib::ReadPresetDataFromStream(preset, archive);
    return preset.mParams;
}

std::map<std::string, float> ProcessorValues(const Bytes& inChunk)
{
    return StateValues(inChunk, false);
}

std::map<std::string, float> ControllerValues(const Bytes& inChunk)
{
    return StateValues(inChunk, true);
}

Bytes Word(uint32_t inValue)
{
    return {static_cast<char>(inValue), static_cast<char>(inValue >> 8), static_cast<char>(inValue >> 16),
            static_cast<char>(inValue >> 24)};
}

Bytes Joined(std::initializer_list<Bytes> inParts)
{
    Bytes joined;
    for (const Bytes& part : inParts)
        joined.insert(joined.end(), part.begin(), part.end());
    return joined;
}

// The probe instrument, logging the state's errors too.
class Vst2Chunk : public testing::Test
{
protected:
    Vst2Chunk()
    {
        std::ofstream(mBundle.GetModuleFolder() / "resources" / "log.conf", std::ios::app) << "state error\n";
        mBundle.Load();
    }

    static int LevelIndex(Vst2Instance& inEffect)
    {
        for (int index = 0; index < inEffect.mEffect->numParams; ++index)
        {
            char name[64] = {};
            inEffect.Dispatch(effGetParamName, index, 0, name);
            if (std::string(name) == "Level")
                return index;
        }
        ADD_FAILURE() << "no Level parameter";
        return 0;
    }

    PluginBundle mBundle{PluginBundle::Content::kProbeInstrument, false};
};
} // namespace

TEST_F(Vst2Chunk, AFreshEffectGivenTheChunkHasTheSameValuesGivesTheSameChunkAndPlays)
{
    Vst2Instance saved(mBundle);
    const int level = LevelIndex(saved);
    EXPECT_NE(saved.mEffect->flags & effFlagsProgramChunks, 0) << "the host saves the chunk";
    saved.mEffect->setParameter(saved.mEffect, level, 0.75f);
    saved.Block();
    const Bytes chunk = saved.Chunk(0);
    ASSERT_GT(chunk.size(), 16u);
    EXPECT_EQ(std::string(chunk.data(), 4), "TSV2");
    EXPECT_EQ(saved.Chunk(1), chunk) << "the bank and the program are the same";
    EXPECT_FLOAT_EQ(ProcessorValues(chunk).at("Level"), 0.75f);

    Vst2Instance restored(mBundle);
    EXPECT_FLOAT_EQ(restored.mEffect->getParameter(restored.mEffect, level), 0.25f);
    EXPECT_EQ(restored.SetChunk(chunk), 1) << mBundle.ReadLog();
    EXPECT_FLOAT_EQ(restored.mEffect->getParameter(restored.mEffect, level), 0.75f);
    // The probe engine plays the level as it is.
    EXPECT_FLOAT_EQ(restored.PeakOfANote(), 0.75f);
    EXPECT_EQ(restored.Chunk(0), chunk);
}

TEST_F(Vst2Chunk, AChunkThatIsNotWholeAndOursIsRefusedAndChangesNothing)
{
    Vst2Instance effect(mBundle);
    const int level = LevelIndex(effect);
    effect.mEffect->setParameter(effect.mEffect, level, 0.6f);
    effect.Block();
    const Bytes chunk = effect.Chunk(0);
    ASSERT_GT(chunk.size(), 16u);
    uint32_t processorSize = 0;
    std::memcpy(&processorSize, chunk.data() + 8, sizeof(processorSize));
    const Bytes processorState(chunk.begin() + 16, chunk.begin() + 16 + processorSize);
    const Bytes controllerState(chunk.begin() + 16 + processorSize, chunk.end());
    const Bytes garbage{'n', 'o', ' ', 's', 't', 'a', 't', 'e', '\x01', '\xff'};
    const auto header = [](uint32_t inMagic, uint32_t inVersion, size_t inFirst, size_t inSecond) {
        return Joined({Word(inMagic), Word(inVersion), Word(static_cast<uint32_t>(inFirst)),
                       Word(static_cast<uint32_t>(inSecond))});
    };
    constexpr uint32_t kMagic = 0x32565354;

    const std::vector<std::pair<const char*, Bytes>> refused{
        {"empty", {}},
        {"garbage", garbage},
        {"shorter than its header", Bytes(chunk.begin(), chunk.begin() + 10)},
        {"cut short", Bytes(chunk.begin(), chunk.end() - 1)},
        {"with bytes past its end", Joined({chunk, garbage})},
        {"of another plug-in", Joined({header(0x12345678, 1, processorState.size(), controllerState.size()),
                                       processorState, controllerState})},
        {"of a later version", Joined({header(kMagic, 2, processorState.size(), controllerState.size()),
                                       processorState, controllerState})},
        {"without a processor state", Joined({header(kMagic, 1, 0, controllerState.size()), controllerState})},
        {"whose processor state is no preset",
         Joined({header(kMagic, 1, garbage.size(), controllerState.size()), garbage, controllerState})},
        {"whose controller state is no preset",
         Joined({header(kMagic, 1, processorState.size(), garbage.size()), processorState, garbage})},
    };
    for (const auto& [what, bytes] : refused)
    {
        SCOPED_TRACE(what);
        const size_t logStart = mBundle.ReadLog().size();
        EXPECT_EQ(effect.SetChunk(bytes), 0);
        EXPECT_NE(mBundle.ReadLog().find("VST2 chunk refused, the running state is kept", logStart), std::string::npos);
        EXPECT_FLOAT_EQ(effect.mEffect->getParameter(effect.mEffect, level), 0.6f);
        EXPECT_EQ(effect.Chunk(0), chunk);
    }
    EXPECT_EQ(effect.Dispatch(effSetChunk, 0, 100, nullptr), 0);
    EXPECT_EQ(effect.Dispatch(effGetChunk, 0, 0, nullptr), 0);
    EXPECT_FLOAT_EQ(effect.PeakOfANote(), 0.6f);
}
} // namespace TarsineTest

namespace TarsineTest
{
namespace
{
// Blocks go on until the two components' states in the effect's chunk hold the same
// values; the values they still disagree on when they never do.
testing::AssertionResult Settle(Vst2Instance& ioEffect)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    std::string disagreeing;
    while (std::chrono::steady_clock::now() < deadline)
    {
        ioEffect.Block();
        const Bytes chunk = ioEffect.Chunk(0);
        const std::map<std::string, float> controller = ControllerValues(chunk);
        disagreeing.clear();
        for (const auto& [name, value] : ProcessorValues(chunk))
        {
            const auto found = controller.find(name);
            if (found != controller.end() && found->second != value)
                disagreeing += " " + name;
        }
        if (disagreeing.empty())
            return testing::AssertionSuccess();
        usleep(5000);
    }
    return testing::AssertionFailure() << "the components disagree on" << disagreeing;
}

// Blocks at about the pace of real time.
void RunFor(Vst2Instance& ioEffect, std::chrono::milliseconds inTime)
{
    for (const auto end = std::chrono::steady_clock::now() + inTime; std::chrono::steady_clock::now() < end;)
    {
        ioEffect.Block();
        usleep(5000);
    }
}
} // namespace

// The real instrument: an effect line whose type the user changed, and then one of its
// settings, saved by a VST2 host and reopened, gives back that type, that setting and
// every other value of its state.
TEST(Vst2ChunkOfTheInstrument, AnEffectLinesTypeAndSettingsComeBack)
{
    PluginBundle bundle(PluginBundle::Content::kBuiltInstrument);
    Vst2Instance saved(bundle);
    const int type = saved.IndexOf("Upper Effect 1 Type");
    const int setting = saved.IndexOf("Upper Effect 1 Param 1");
    ASSERT_GE(type, 0);
    ASSERT_GE(setting, 0);
    AEffect& effect = *saved.mEffect;
    effect.setParameter(&effect, type, effect.getParameter(&effect, type) < 0.5f ? 0.75f : 0.25f);
    // The line takes its type's defaults in the block, the controller hears of them
    // later from the plug-in's thread: the setting is chosen once both agree.
    ASSERT_TRUE(Settle(saved));
    const float chosenType = effect.getParameter(&effect, type);
    const float chosenSetting = effect.getParameter(&effect, setting) < 0.5f ? 0.8f : 0.2f;
    effect.setParameter(&effect, setting, chosenSetting);
    ASSERT_TRUE(Settle(saved));
    const Bytes chunk = saved.Chunk(0);
    const std::map<std::string, float> values = ProcessorValues(chunk);
    EXPECT_NEAR(values.at("PROG1_Ef1Typ"), chosenType, 1e-6f);
    EXPECT_NEAR(values.at("PROG1_Ef1Pr1"), chosenSetting, 1e-6f);

    Vst2Instance restored(bundle);
    ASSERT_EQ(restored.SetChunk(chunk), 1);
    EXPECT_GT(restored.PeakOfANote(), 0.01f);
    EXPECT_FLOAT_EQ(restored.mEffect->getParameter(restored.mEffect, type), chosenType);
    // The engine keeps its values to a resolution of its own and gives them back so.
    constexpr float kEngineStep = 1e-4f;
    EXPECT_NEAR(restored.mEffect->getParameter(restored.mEffect, setting), chosenSetting, kEngineStep);
    const std::map<std::string, float> again = ProcessorValues(restored.Chunk(0));
    std::vector<std::string> changed;
    for (const auto& [name, value] : values)
    {
        const auto found = again.find(name);
        if (found == again.end() || std::fabs(found->second - value) > kEngineStep)
            changed.push_back(name);
    }
    EXPECT_EQ(changed, std::vector<std::string>{}) << "values the restored effect does not give back";
}

namespace
{
struct AutomatableParameter
{
    int mIndex;
    int32_t mSteps;
};

// The index of the VST parameter with that title: a VST2 host may see names cut to
// eight characters. -1 when none has it.
int ParameterIndex(const PluginBundle& inBundle, const std::u16string& inTitle)
{
    const std::vector<Steinberg::Vst::ParameterInfo> parameters = ControllerParameters(inBundle);
    for (size_t i = 0; i < parameters.size(); ++i)
        if (std::u16string(reinterpret_cast<const char16_t*>(parameters[i].title)) == inTitle)
            return static_cast<int>(i);
    return -1;
}

// The parameters a host may automate, in the controller's order.
std::vector<AutomatableParameter> AutomatableParameters(const PluginBundle& inBundle)
{
    const std::vector<Steinberg::Vst::ParameterInfo> parameters = ControllerParameters(inBundle);
    std::vector<AutomatableParameter> automatable;
    for (size_t i = 0; i < parameters.size(); ++i)
        if ((parameters[i].flags & Steinberg::Vst::ParameterInfo::kCanAutomate) != 0)
            automatable.push_back({static_cast<int>(i), parameters[i].stepCount});
    return automatable;
}
} // namespace

// Every automatable value set at random by a VST2 host, the effect settled: a fresh
// effect given its chunk shows every value the first one shows and gives the same
// chunk back.
TEST(Vst2ChunkOfTheInstrument, ARandomisedSessionComesBackWithEveryValueAndTheSameChunk)
{
    PluginBundle bundle(PluginBundle::Content::kBuiltInstrument);
    Vst2Instance saved(bundle);
    const std::vector<AutomatableParameter> automatable = AutomatableParameters(bundle);
    ASSERT_FALSE(automatable.empty());
    std::mt19937 random(7);
    AEffect& effect = *saved.mEffect;
    for (const AutomatableParameter& parameter : automatable)
    {
        float value = std::uniform_real_distribution<float>(0.0f, 1.0f)(random);
        if (parameter.mSteps > 0)
            value = static_cast<float>(std::uniform_int_distribution<int32_t>(0, parameter.mSteps)(random)) /
                    static_cast<float>(parameter.mSteps);
        effect.setParameter(&effect, parameter.mIndex, value);
    }
    // Some of the values choose presets, which this host hears of only from the
    // controller: the components need not agree, the session must come back whole.
    RunFor(saved, std::chrono::seconds(1));
    const Bytes chunk = saved.Chunk(0);

    Vst2Instance restored(bundle);
    ASSERT_EQ(restored.SetChunk(chunk), 1);
    RunFor(restored, std::chrono::seconds(1));
    std::vector<int> different;
    for (const AutomatableParameter& parameter : automatable)
    {
        const float expected = effect.getParameter(&effect, parameter.mIndex);
        const float actual = restored.mEffect->getParameter(restored.mEffect, parameter.mIndex);
        if (!(std::fabs(expected - actual) <= 0.01f))
            different.push_back(parameter.mIndex);
    }
    EXPECT_EQ(different, std::vector<int>{}) << "values the restored effect does not show";
    EXPECT_TRUE(restored.Chunk(0) == chunk) << "the restored effect's chunk differs";
}

// An effect line's settings set before its type, as a VST2 host restoring its values
// in index order does: the line takes its type's settings, the host reads them, and a
// fresh effect given the chunk shows and plays the same.
TEST(Vst2ChunkOfTheInstrument, AnEffectLinesSettingsSetBeforeItsTypeComeBackAsTheHostReadsThem)
{
    PluginBundle bundle(PluginBundle::Content::kBuiltInstrument);
    Vst2Instance saved(bundle);
    const std::vector<std::pair<std::u16string, float>> sets{{u"Upper Effect 1 Dry/Wet", 0.82f},
                                                             {u"Upper Effect 1 Param 1", 1.0f},
                                                             {u"Upper Effect 1 Param 1 Mod", 0.76f},
                                                             {u"Upper Effect 1 Type", 0.4f}};
    std::vector<int> indices;
    AEffect& effect = *saved.mEffect;
    for (const auto& [title, value] : sets)
    {
        indices.push_back(ParameterIndex(bundle, title));
        ASSERT_GE(indices.back(), 0);
        effect.setParameter(&effect, indices.back(), value);
    }
    ASSERT_TRUE(Settle(saved));
    EXPECT_GT(std::fabs(effect.getParameter(&effect, indices[0]) - 0.82f), 0.05f) << "the type's own dry/wet";
    const Bytes chunk = saved.Chunk(0);
    // The loudest of a second of the held note, whatever phase its oscillators start at.
    const auto loudest = [](Vst2Instance& ioEffect) {
        float peak = ioEffect.PeakOfANote();
        for (int block = 0; block < 200; ++block)
            peak = std::max(peak, ioEffect.Block());
        return peak;
    };
    const float level = loudest(saved);

    Vst2Instance restored(bundle);
    ASSERT_EQ(restored.SetChunk(chunk), 1);
    ASSERT_TRUE(Settle(restored));
    for (size_t i = 0; i < indices.size(); ++i)
        EXPECT_NEAR(restored.mEffect->getParameter(restored.mEffect, indices[i]), effect.getParameter(&effect, indices[i]),
                    0.01f)
            << "setting " << i;
    EXPECT_TRUE(restored.Chunk(0) == chunk) << "the restored effect's chunk differs";
    EXPECT_NEAR(loudest(restored), level, level * 0.1f);
}
} // namespace TarsineTest

// ---------------------------------------------------------------- the parameters a VST2 host lists

namespace TarsineTest
{
namespace
{
constexpr size_t kNbMidiCCHelpers = 16 * 130;

std::string Utf8(const Steinberg::Vst::String128 inText)
{
    std::string text;
    for (size_t i = 0; inText[i] != 0; ++i)
    {
        const auto unit = static_cast<uint32_t>(inText[i]);
        if (unit < 0x80)
            text += static_cast<char>(unit);
        else if (unit < 0x800)
            text += {static_cast<char>(0xC0 | (unit >> 6)), static_cast<char>(0x80 | (unit & 0x3F))};
        else
            text += {static_cast<char>(0xE0 | (unit >> 12)), static_cast<char>(0x80 | ((unit >> 6) & 0x3F)),
                     static_cast<char>(0x80 | (unit & 0x3F))};
    }
    return text;
}

bool IsMidiCCHelper(const std::string& inName)
{
    return inName.rfind("MIDI CC helper ", 0) == 0;
}

// "Tiefe ö", 54 letters, then an "ö" whose first byte would be the 63rd of the label.
const std::string kLongName = "Tiefe \xC3\xB6" + std::string(54, 'x') + "\xC3\xB6nde";

// The probe engine's "Level" and parameters of the plug-in alone, whose stored names
// differ from the names shown.
std::string DescribedParameters()
{
    const std::string own = " processor_paramname=\"DONT_TRANSMIT_TO_ENGINE\"";
    return "<vst><param name=\"Level\" defaultvalnorm=\"0.25\"/>"
           "<param name=\"PROG1_LpfCut\" display_name=\"Upper LPF Cutoff\" unit=\"Hz\" defaultvalnorm=\"1\"" +
           own +
           "/>"
           "<param name=\"PROG1_LpfRes\" display_name=\"Upper LPF Resonance\" defaultvalnorm=\"0\"" +
           own +
           "/>"
           "<param name=\"PROG1_Env1Att\" display_name=\"Upper Env 1 Attack\" defaultvalnorm=\"0\"" +
           own +
           "/>"
           "<param name=\"PROG1_Osc1Rng\" display_name=\"Upper Osc 1 Range\" default_item=\"1\"" +
           own +
           "><item text=\"16'\"/><item text=\"8'\"/><item text=\"4'\"/></param>"
           "<param name=\"PROG1_OscSyn\" display_name=\"Upper Osc Sync\" default_item=\"0\"" +
           own +
           "><item text=\"Off\"/><item text=\"On\"/></param>"
           "<param name=\"Depth\" display_name=\"" +
           kLongName + "\" defaultvalnorm=\"0.5\"" + own + "/></vst>";
}

const std::map<std::string, std::string> kStoredNames{{"Upper LPF Cutoff", "PROG1_LpfCut"},
                                                      {"Upper LPF Resonance", "PROG1_LpfRes"},
                                                      {"Upper Env 1 Attack", "PROG1_Env1Att"},
                                                      {"Upper Osc 1 Range", "PROG1_Osc1Rng"},
                                                      {"Upper Osc Sync", "PROG1_OscSyn"},
                                                      {kLongName.substr(0, 62), "Depth"},
                                                      {"Level", "Level"}};

class Vst2Parameters : public testing::Test
{
protected:
    Vst2Parameters()
    {
        std::string description = ProbeDescription();
        const std::string level = "<vst><param name=\"Level\" defaultvalnorm=\"0.25\"/></vst>";
        description.replace(description.find(level), level.size(), DescribedParameters());
        std::ofstream(mBundle.GetModuleFolder() / "resources" / "tarsine_vst3.xml") << description;
        mBundle.Load();
    }

    PluginBundle mBundle{PluginBundle::Content::kNoDescription, false};
};

std::string Text(Vst2Instance& inEffect, int inOpcode, int inIndex)
{
    char text[16];
    std::memset(text, 0x55, sizeof(text));
    if (inEffect.Dispatch(inOpcode, inIndex, 0, text) != 1)
        return "-";
    if (std::any_of(text + 8, text + sizeof(text), [](char inByte) { return inByte != 0x55; }))
        return "written past 8 bytes";
    return text;
}
} // namespace

TEST_F(Vst2Parameters, AHostLearnsTheWholeNameShortLabelAndStepsOfEachParameter)
{
    Vst2Instance effect(mBundle);
    const std::vector<Steinberg::Vst::ParameterInfo> vst3 = ControllerParameters(mBundle);
    ASSERT_EQ(static_cast<size_t>(effect.mEffect->numParams), vst3.size() - kNbMidiCCHelpers);
    for (int index = 0; index < effect.mEffect->numParams; ++index)
    {
        const std::string title = Utf8(vst3[static_cast<size_t>(index)].title);
        EXPECT_FALSE(IsMidiCCHelper(title)) << index;
        if (title.size() < Vst2ParameterProperties::kLabelSize)
            EXPECT_EQ(effect.Properties(index).mLabel, title) << index;
    }

    using Props = Vst2ParameterProperties;
    constexpr int kList = Props::kUsesFloatStep | Props::kUsesIntegerMinMax | Props::kUsesIntStep;
    // whole name, short label, name, unit, flags, largest integer, float step
    const std::vector<std::tuple<std::string, std::string, std::string, std::string, int, int, float>> cases{
        {"Level", "Level", "Level", "", 0, 0, 0.0f},
        {"Upper LPF Cutoff", "Upper L", "Upper L", "Hz", 0, 0, 0.0f},
        {"Upper Env 1 Attack", "Upper E", "Upper E", "", 0, 0, 0.0f},
        {"Upper Osc 1 Range", "Upper O", "Upper O", "", kList, 2, 0.5f},
        {"Upper Osc Sync", "Upper O", "Upper O", "", kList | Props::kIsSwitch, 1, 1.0f},
        // Cut where a character begins.
        {kLongName.substr(0, 62), "Tiefe ", "Tiefe ", "", 0, 0, 0.0f},
    };
    for (const auto& [name, shortLabel, shortName, unit, flags, largest, step] : cases)
    {
        SCOPED_TRACE(name);
        const int index = effect.IndexOf(name);
        ASSERT_GE(index, 0);
        const Props properties = effect.Properties(index);
        EXPECT_STREQ(properties.mShortLabel, shortLabel.c_str());
        EXPECT_EQ(Text(effect, effGetParamName, index), shortName);
        EXPECT_EQ(Text(effect, effGetParamLabel, index), unit);
        EXPECT_EQ(properties.mFlags, flags);
        EXPECT_EQ(properties.mMinInteger, 0);
        EXPECT_EQ(properties.mMaxInteger, largest);
        EXPECT_EQ(properties.mStepInteger, flags != 0 ? 1 : 0);
        EXPECT_FLOAT_EQ(properties.mStepFloat, step);
        EXPECT_EQ(effect.Dispatch(effCanBeAutomated, index, 0, nullptr), 1);
    }
    EXPECT_EQ(Text(effect, effGetParamDisplay, effect.IndexOf("Upper Osc 1 Range")), "8'");
    // The hardware controller's browsing buttons are listed, but read only.
    EXPECT_EQ(effect.Dispatch(effCanBeAutomated, effect.IndexOf("Browse Preset"), 0, nullptr), 0);

    for (const int outside : {-1, effect.mEffect->numParams})
    {
        EXPECT_STREQ(effect.Properties(outside).mLabel, "-") << outside;
        EXPECT_EQ(Text(effect, effGetParamName, outside), "-") << outside;
        EXPECT_EQ(effect.Dispatch(effCanBeAutomated, outside, 0, nullptr), 0) << outside;
    }
    EXPECT_EQ(effect.Dispatch(Brevoni::WrapperLib::kEffectOpcodeGetParameterProperties, 0, 0, nullptr), 0);
}

TEST_F(Vst2Parameters, AutomationOfAnIndexReachesTheParameterItNamesAndTheChunkKeepsEveryValue)
{
    Vst2Instance saved(mBundle);
    AEffect& effect = *saved.mEffect;
    std::map<std::string, float> sent;
    for (int index = 0; index < effect.numParams; ++index)
    {
        if (saved.Dispatch(effCanBeAutomated, index, 0, nullptr) != 1)
            continue;
        const Vst2ParameterProperties properties = saved.Properties(index);
        // A step of a discrete parameter, any value of a continuous one.
        const float value = properties.mMaxInteger > 0 ? 1.0f / static_cast<float>(properties.mMaxInteger)
                                                       : 0.1f + 0.1f * static_cast<float>(sent.size());
        effect.setParameter(&effect, index, value);
        sent[properties.mLabel] = value;
    }
    EXPECT_EQ(sent.size(), kStoredNames.size());
    saved.Block();
    const Bytes chunk = saved.Chunk(0);
    const std::map<std::string, float> stored = ProcessorValues(chunk);
    for (const auto& [name, value] : sent)
    {
        ASSERT_EQ(kStoredNames.count(name), 1u) << name;
        ASSERT_EQ(stored.count(kStoredNames.at(name)), 1u) << name;
        EXPECT_FLOAT_EQ(stored.at(kStoredNames.at(name)), value) << name;
    }

    Vst2Instance restored(mBundle);
    ASSERT_EQ(restored.SetChunk(chunk), 1);
    for (int index = 0; index < effect.numParams; ++index)
        EXPECT_FLOAT_EQ(restored.mEffect->getParameter(restored.mEffect, index), effect.getParameter(&effect, index))
            << saved.Properties(index).mLabel;
    EXPECT_EQ(restored.Chunk(0), chunk);
}

// The built instrument as a VST2 host lists it.
TEST(Vst2ParametersOfTheInstrument, HaveWholeDistinctNamesAndAutomationReachesThemAndComesBack)
{
    PluginBundle bundle(PluginBundle::Content::kBuiltInstrument);
    Vst2Instance saved(bundle);
    AEffect& effect = *saved.mEffect;
    const std::vector<Steinberg::Vst::ParameterInfo> vst3 = ControllerParameters(bundle);
    ASSERT_EQ(static_cast<size_t>(effect.numParams), vst3.size() - kNbMidiCCHelpers);
    std::set<std::string> titles;
    for (const Steinberg::Vst::ParameterInfo& info : vst3)
    {
        if (!IsMidiCCHelper(Utf8(info.title)))
            titles.insert(Utf8(info.title));
    }
    std::set<std::string> labels;
    for (int index = 0; index < effect.numParams; ++index)
        labels.insert(saved.Properties(index).mLabel);
    EXPECT_EQ(labels, titles);

    const std::vector<std::tuple<std::string, std::string, float>> automated{
        {"Upper LPF Cutoff", "PROG1_LpfCut", 0.3f},
        {"Upper LPF Resonance", "PROG1_LpfRes", 0.6f},
        {"Upper Env 1 Attack", "PROG1_Env1Att", 0.45f}};
    for (const auto& [name, storedName, value] : automated)
    {
        const int index = saved.IndexOf(name);
        ASSERT_GE(index, 0) << name;
        effect.setParameter(&effect, index, value);
    }
    ASSERT_TRUE(Settle(saved));
    const Bytes chunk = saved.Chunk(0);
    const std::map<std::string, float> stored = ProcessorValues(chunk);
    // The engine keeps its values to a resolution of its own and gives them back so.
    constexpr float kEngineStep = 1e-4f;
    for (const auto& [name, storedName, value] : automated)
        EXPECT_NEAR(stored.at(storedName), value, kEngineStep) << name;

    Vst2Instance restored(bundle);
    ASSERT_EQ(restored.SetChunk(chunk), 1);
    // The performance controllers are where the player holds them: no state keeps them.
    const std::set<std::string> performance{"Pitch Wheel", "Sustain Pedal", "Aftertouch", "All Notes Off"};
    std::vector<std::string> changed;
    for (int index = 0; index < effect.numParams; ++index)
    {
        const std::string label = saved.Properties(index).mLabel;
        if (performance.count(label) == 0 &&
            std::fabs(restored.mEffect->getParameter(restored.mEffect, index) - effect.getParameter(&effect, index)) >
                kEngineStep)
            changed.push_back(label);
    }
    EXPECT_EQ(changed, std::vector<std::string>{}) << "values the restored effect does not give back";
}
} // namespace TarsineTest

namespace TarsineTest
{
namespace
{
// What a VST2 host plays on the real instrument, and how it must sound.
struct PerformanceCase
{
    const char* mName;
    // The messages after the key's note-on, in the same block.
    std::vector<std::array<int, 3>> mWithTheKey;
    // How far from its own pitch the key is heard, in octaves: the default patch's
    // wheel bends by two each way.
    int mOctaves;
    // The key heard a second after its release, and silent a second after the pedal.
    bool mSustained;
};

constexpr int kPerformedKey = 67;
constexpr double kPerformanceRate = 48000.0;

// The instance's left channel over inSeconds, appended.
void Render(Vst2Instance& ioEffect, double inSeconds, std::vector<float>& ioLeft)
{
    std::vector<float> left(Vst2Instance::kBlock), right(Vst2Instance::kBlock);
    float* outputs[2] = {left.data(), right.data()};
    for (double done = 0.0; done < inSeconds; done += Vst2Instance::kBlock / kPerformanceRate)
    {
        ioEffect.mEffect->processReplacing(ioEffect.mEffect, nullptr, outputs, Vst2Instance::kBlock);
        ioLeft.insert(ioLeft.end(), left.begin(), left.end());
    }
}

void SendAll(Vst2Instance& ioEffect, const std::vector<std::array<int, 3>>& inMessages)
{
    for (const auto& [status, first, second] : inMessages)
        SendMidi(*ioEffect.mEffect, status, first, second);
}

size_t At(double inSeconds)
{
    return static_cast<size_t>(inSeconds * kPerformanceRate);
}

// The largest magnitude within 2 % of inFrequency, where a detuned pair of oscillators puts it.
double MagnitudeNear(const std::vector<float>& inLeft, double inFrequency)
{
    double largest = 0.0;
    for (double frequency = std::floor(inFrequency * 0.98); frequency <= inFrequency * 1.02; frequency += 1.0)
        largest = std::max(largest, Magnitude(inLeft, At(0.1), At(0.6), frequency, kPerformanceRate));
    return largest;
}

// How many octaves from its own pitch the performed key is heard, whole octaves from -3
// to 3: the lowest whose fundamental and third harmonic carry a fifth of the strongest
// frequency's magnitude. The patch's two detuned oscillators can cancel each other's
// fundamental for a while, leaving the octave above it the strongest; its third harmonic
// beats three times as fast and never cancels over the same stretch.
int HeardOctaves(const std::vector<float>& inLeft)
{
    const double strongest =
        MagnitudeNear(inLeft, StrongestFrequency(inLeft, At(0.1), At(0.6), kPerformanceRate, 40.0, 2000.0));
    for (int octaves = -3; octaves <= 3; ++octaves)
    {
        const double fundamental = PitchOf(kPerformedKey) * std::pow(2.0, octaves);
        if (MagnitudeNear(inLeft, fundamental) + MagnitudeNear(inLeft, 3.0 * fundamental) > 0.2 * strongest)
            return octaves;
    }
    return 4;
}

// The key played on inChannel (1 to 16) with the case's messages: heard as far from its
// pitch as the case says, and held after its release only when the case says so, until
// the pedal on that channel is up.
void ExpectPlayedAsTheCaseSays(Vst2Instance& ioEffect, const PerformanceCase& inCase, int inChannel)
{
    const int channelBits = inChannel - 1;
    std::vector<float> left;
    SendMidi(*ioEffect.mEffect, 0x90 | channelBits, kPerformedKey, 100);
    SendAll(ioEffect, inCase.mWithTheKey);
    Render(ioEffect, 0.7, left);
    EXPECT_EQ(HeardOctaves(left), inCase.mOctaves);

    SendMidi(*ioEffect.mEffect, 0x80 | channelBits, kPerformedKey, 0);
    const size_t released = left.size();
    Render(ioEffect, 1.5, left);
    const double afterRelease = Peak(left, released + At(1.2), left.size());
    if (!inCase.mSustained)
    {
        EXPECT_LT(afterRelease, 1e-3) << "the released key hangs";
        return;
    }
    EXPECT_GT(afterRelease, 1e-3) << "the pedal holds no key";
    SendMidi(*ioEffect.mEffect, 0xB0 | channelBits, 64, 0);
    const size_t pedalUp = left.size();
    Render(ioEffect, 1.5, left);
    EXPECT_LT(Peak(left, pedalUp + At(1.2), left.size()), 1e-3) << "the key hangs once the pedal is up";
}
} // namespace

// Pitch bend and the sustain pedal from a VST2 host reach the instrument as they do
// from a VST3 host: the key is heard bent, and held by the pedal after it is released.
TEST(Vst2EntryPointOfTheInstrument, PitchBendAndTheSustainPedalAreHeard)
{
    const std::vector<PerformanceCase> cases{
        {"the wheel at rest", {{0xE0, 0x00, 0x40}}, 0, false},
        {"the wheel up", {{0xE0, 0x7F, 0x7F}}, 2, false},
        {"the wheel down", {{0xE0, 0x00, 0x00}}, -2, false},
        {"the pedal down", {{0xB0, 64, 127}}, 0, true},
        {"the pedal down and the wheel up", {{0xB0, 64, 127}, {0xE0, 0x7F, 0x7F}}, 2, true},
    };
    PluginBundle bundle(PluginBundle::Content::kBuiltInstrument);
    for (const PerformanceCase& row : cases)
    {
        SCOPED_TRACE(row.mName);
        Vst2Instance effect(bundle);
        ASSERT_GT(effect.PeakOfANote(), 0.0f) << "the instrument never plays";
        SendMidi(*effect.mEffect, 0x80, 60, 0);
        std::vector<float> left;
        Render(effect, 1.5, left);
        ASSERT_LT(Peak(left, left.size() - At(0.2), left.size()), 1e-3) << "the first key hangs";
        ExpectPlayedAsTheCaseSays(effect, row, 1);
    }
}
} // namespace TarsineTest

namespace TarsineTest
{
// What the wheel and the pedal move reaches the controller too, as from a VST3 host:
// the host reads back the value the player set, not the one before.
TEST(Vst2EntryPointOfTheInstrument, TheHostReadsBackWhatTheWheelAndThePedalSet)
{
    struct ReadBack
    {
        const char* mParameter;
        std::array<int, 3> mMessage;
        float mValue;
    };
    const ReadBack cases[] = {
        {"Pitch Wheel", {0xE0, 0x7F, 0x7F}, 1.0f},
        {"Pitch Wheel", {0xE0, 0x00, 0x00}, 0.0f},
        {"Sustain Pedal", {0xB0, 64, 127}, 1.0f},
        {"Sustain Pedal", {0xB0, 64, 0}, 0.0f},
    };
    PluginBundle bundle(PluginBundle::Content::kBuiltInstrument);
    Vst2Instance effect(bundle);
    ASSERT_GT(effect.PeakOfANote(), 0.0f) << "the instrument never plays";
    for (const ReadBack& row : cases)
    {
        SCOPED_TRACE(std::string(row.mParameter) + " to " + std::to_string(row.mValue));
        const int index = effect.IndexOf(row.mParameter);
        ASSERT_GE(index, 0);
        SendAll(effect, {row.mMessage});
        effect.Block();
        // The controller takes the value on a thread of its own, at once.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (effect.mEffect->getParameter(effect.mEffect, index) != row.mValue &&
               std::chrono::steady_clock::now() < deadline)
            usleep(2000);
        EXPECT_EQ(effect.mEffect->getParameter(effect.mEffect, index), row.mValue);
    }
}
} // namespace TarsineTest

namespace TarsineTest
{
namespace
{
// The instrument's channel once the session is restored, and the controller learnt on it.
constexpr int kSessionChannel = 2;
constexpr int kLearntController = 20;

// inChunk with the instrument's MIDI channel set to inChannel (1 to 16) in both
// components' states, as a session saved with that channel holds it.
Bytes WithMidiChannel(const Bytes& inChunk, int inChannel)
{
    uint32_t processorSize = 0;
    std::memcpy(&processorSize, inChunk.data() + 8, sizeof(processorSize));
    const auto rewritten = [inChannel](Bytes::const_iterator inBegin, Bytes::const_iterator inEnd) {
        Brevoni::JuceBrevoniLib::PresetData state;
        std::istringstream in(std::string(inBegin, inEnd));
        Brevoni::JuceBrevoniLib::ReadPresetDataFromStream(state, in);
        // Seventeen items: "All", then the channels.
        if (state.mParams.count("MIDI Channel") != 0)
            state.mParams["MIDI Channel"] = static_cast<float>(inChannel) / 16.0f;
        std::ostringstream out;
        Brevoni::JuceBrevoniLib::WritePresetDataToStream(out, state);
        const std::string text = out.str();
        return Bytes(text.begin(), text.end());
    };
    const auto processorEnd = inChunk.begin() + 16 + processorSize;
    const Bytes processor = rewritten(inChunk.begin() + 16, processorEnd);
    const Bytes controller = rewritten(processorEnd, inChunk.end());
    Bytes header(inChunk.begin(), inChunk.begin() + 8);
    return Joined({header, Word(static_cast<uint32_t>(processor.size())), Word(static_cast<uint32_t>(controller.size())),
                   processor, controller});
}

// The editor in a window of the test's own, clicked as a user clicks it: the host's idle
// calls run the panel meanwhile.
class ClickedEditor
{
public:
    explicit ClickedEditor(Vst2Instance& ioEffect) : mEffect(ioEffect)
    {
        XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
        mDisplay = XOpenDisplay(nullptr);
        ERect* rect = nullptr;
        if (mDisplay == nullptr || mEffect.Dispatch(effEditGetRect, 0, 0, &rect) == 0 || rect == nullptr)
            return;
        // The panel picks its size for the screen; its points are given at 100 %.
        mScale = static_cast<double>(rect->right - rect->left) / kPanelWidth;
        mWindow = XCreateSimpleWindow(mDisplay, DefaultRootWindow(mDisplay), 0, 0, static_cast<unsigned>(rect->right),
                                      static_cast<unsigned>(rect->bottom), 0, 0, 0);
        XMapWindow(mDisplay, mWindow);
        XSync(mDisplay, False);
        mOpen = mEffect.Dispatch(effEditOpen, 0, 0, reinterpret_cast<void*>(mWindow)) == 1;
        // A panel built under the sanitizers takes a few seconds to show.
        Idle(4.0);
    }
    ~ClickedEditor()
    {
        if (mOpen)
            mEffect.Dispatch(effEditClose, 0, 0, nullptr);
        if (mWindow != 0)
            XDestroyWindow(mDisplay, mWindow);
        if (mDisplay != nullptr)
            XCloseDisplay(mDisplay);
    }
    ClickedEditor(const ClickedEditor&) = delete;
    ClickedEditor& operator=(const ClickedEditor&) = delete;

    bool IsOpen() const { return mOpen; }

    // Clicks at the panel's point inX, inY until the panel's point inProbeX, inProbeY
    // shows inColour (0xRRGGBB), at most five times: a loaded machine has been seen to
    // lose a click on a panel that had just shown, and a user then clicks again.
    bool ClickUntil(int inX, int inY, int inProbeX, int inProbeY, unsigned long inColour)
    {
        for (int attempt = 0; attempt < 5; ++attempt)
        {
            Click(inX, inY);
            if (Shows(inProbeX, inProbeY, inColour))
                return true;
        }
        return false;
    }

    // At the panel's point inX, inY at 100 % (the window sits at the screen's corner),
    // then the pointer moves off so that no hover stays on the control.
    void Click(int inX, int inY)
    {
        XTestFakeMotionEvent(mDisplay, -1, Scaled(inX), Scaled(inY), CurrentTime);
        XTestFakeButtonEvent(mDisplay, 1, True, CurrentTime);
        XTestFakeButtonEvent(mDisplay, 1, False, CurrentTime);
        XTestFakeMotionEvent(mDisplay, -1, 5, 700, CurrentTime);
        XFlush(mDisplay);
        Idle(0.8);
    }

    void Idle(double inSeconds)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(inSeconds);
        while (std::chrono::steady_clock::now() < end)
        {
            mEffect.Dispatch(effEditIdle, 0, 0, nullptr);
            usleep(10000);
        }
    }

private:
    static constexpr double kPanelWidth = 1200.0;

    int Scaled(int inCoordinate) const { return static_cast<int>(std::lround(inCoordinate * mScale)); }

    // Within a few steps of each primary, for the panel's smoothing of its colours.
    bool Shows(int inX, int inY, unsigned long inColour) const
    {
        XImage* image = XGetImage(mDisplay, mWindow, Scaled(inX), Scaled(inY), 1, 1, AllPlanes, ZPixmap);
        if (image == nullptr)
            return false;
        const unsigned long pixel = XGetPixel(image, 0, 0);
        XDestroyImage(image);
        for (const int shift : {0, 8, 16})
        {
            const long difference = static_cast<long>((pixel >> shift) & 0xFF) - static_cast<long>((inColour >> shift) & 0xFF);
            if (std::labs(difference) > 8)
                return false;
        }
        return true;
    }

    Vst2Instance& mEffect;
    double mScale = 1.0;
    Display* mDisplay = nullptr;
    Window mWindow = 0;
    bool mOpen = false;
};

// MIDI LEARN on, the upper LPF cutoff chosen, the controller moved on the session's
// channel, MIDI LEARN off; false when the panel never showed one of these.
bool LearnTheCutoff(Vst2Instance& ioEffect)
{
    ClickedEditor editor(ioEffect);
    if (!editor.IsOpen())
        return false;
    // The button's colours while learning and not; the chosen knob's black outline.
    constexpr unsigned long kLearning = 0x8A2BE2;
    constexpr unsigned long kNotLearning = 0x2C3C50;
    if (!editor.ClickUntil(950, 48, 900, 48, kLearning) || !editor.ClickUntil(101, 300, 79, 300, 0x000000))
        return false;
    SendMidi(*ioEffect.mEffect, 0xB0 | (kSessionChannel - 1), kLearntController, 127);
    ioEffect.Block();
    editor.Idle(1.0);
    return editor.ClickUntil(950, 48, 900, 48, kNotLearning);
}

// The effect's value of inIndex once the controller took inValue, or the last one seen
// after 5 s: the controller takes MIDI's values on a thread of its own.
float ReadBack(Vst2Instance& ioEffect, int inIndex, float inValue)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (ioEffect.mEffect->getParameter(ioEffect.mEffect, inIndex) != inValue &&
           std::chrono::steady_clock::now() < deadline)
        usleep(2000);
    return ioEffect.mEffect->getParameter(ioEffect.mEffect, inIndex);
}

// The strongest of the fourth to eighth harmonics of the performed key played on the
// session's channel: what the low-pass filter's cutoff lets through.
double BrightnessOfTheKey(Vst2Instance& ioEffect)
{
    std::vector<float> left;
    SendMidi(*ioEffect.mEffect, 0x90 | (kSessionChannel - 1), kPerformedKey, 100);
    Render(ioEffect, 0.7, left);
    SendMidi(*ioEffect.mEffect, 0x80 | (kSessionChannel - 1), kPerformedKey, 0);
    std::vector<float> tail;
    Render(ioEffect, 1.5, tail);
    double upper = 0.0;
    for (int harmonic = 4; harmonic <= 8; ++harmonic)
        upper = std::max(upper, MagnitudeNear(left, harmonic * PitchOf(kPerformedKey)));
    return upper;
}

void PlayOnTheNewMap()
{
    // The learn is written to the user's data folder: this process's own.
    const TestSupport::ScopedDataRoot dataRoot;
    PluginBundle bundle(PluginBundle::Content::kBuiltInstrument);
    Vst2Instance effect(bundle);
    ASSERT_GT(effect.PeakOfANote(), 0.0f) << "the instrument never plays";
    SendMidi(*effect.mEffect, 0x80, 60, 0);
    std::vector<float> left;
    Render(effect, 1.5, left);

    // The session's channel arrives after the effect was switched on.
    ASSERT_EQ(effect.SetChunk(WithMidiChannel(effect.Chunk(0), kSessionChannel)), 1);
    ASSERT_TRUE(LearnTheCutoff(effect)) << "no editor, or it never took the clicks";

    const int onTheChannel = 0xB0 | (kSessionChannel - 1);
    const std::vector<PerformanceCase> cases{
        {"the wheel up on the session's channel", {{0xE0 | (kSessionChannel - 1), 0x7F, 0x7F}}, 2, false},
        {"the wheel up on another channel", {{0xE0, 0x7F, 0x7F}}, 0, false},
        {"the pedal down on the session's channel", {{onTheChannel, 64, 127}}, 0, true},
        {"the pedal down on another channel", {{0xB0, 64, 127}}, 0, false},
    };
    for (const PerformanceCase& row : cases)
    {
        SCOPED_TRACE(row.mName);
        ExpectPlayedAsTheCaseSays(effect, row, kSessionChannel);
        // The wheel back at rest on every channel for the next row.
        SendAll(effect, {{0xE0, 0x00, 0x40}, {0xE0 | (kSessionChannel - 1), 0x00, 0x40}});
        effect.Block();
    }

    const int cutoff = effect.IndexOf("Upper LPF Cutoff");
    ASSERT_GE(cutoff, 0);
    struct Move
    {
        const char* mName;
        int mStatus;
        int mValue;
        float mHeard;
    };
    const Move moves[] = {
        {"the controller at its top", onTheChannel, 127, 1.0f},
        {"the controller at its middle", onTheChannel, 64, 64.0f / 127.0f},
        {"the controller at its bottom", onTheChannel, 0, 0.0f},
        {"the controller on another channel", 0xB0, 127, 0.0f},
    };
    double open = 0.0;
    for (const Move& move : moves)
    {
        SCOPED_TRACE(move.mName);
        SendMidi(*effect.mEffect, move.mStatus, kLearntController, move.mValue);
        effect.Block();
        EXPECT_FLOAT_EQ(ReadBack(effect, cutoff, move.mHeard), move.mHeard);
        if (move.mHeard == 1.0f)
            open = BrightnessOfTheKey(effect);
        else if (move.mHeard == 0.0f)
            EXPECT_LT(BrightnessOfTheKey(effect), 0.1 * open) << "the closed filter still lets the harmonics through";
    }
}
} // namespace

// A VST2 host's session brings another MIDI channel after the effect was switched on,
// and a controller is learnt on the panel: the wheel, the pedal and the controller are
// heard on that channel and on no other at once, and the host reads back what the
// controller set. In a process of its own, for the editor (see the editor's test), and
// on an X server of its own.
TEST(Vst2EntryPointOfTheInstrument, AChannelAndAControllerSetAfterSwitchOnAreHeardOnTheNewMap)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            // The process's failures, told on the standard error its parent shows.
            testing::TestPartResultArray failures;
            {
                // The clicks go to a display no other test's windows share.
                const PrivateXServer server;
                setenv("DISPLAY", server.GetName().c_str(), 1);
                const testing::ScopedFakeTestPartResultReporter caught(
                    testing::ScopedFakeTestPartResultReporter::INTERCEPT_ALL_THREADS, &failures);
                PlayOnTheNewMap();
            }
            for (int index = 0; index < failures.size(); ++index)
                std::cerr << failures.GetTestPartResult(index) << std::endl;
            _exit(failures.size() == 0 ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}
} // namespace TarsineTest
