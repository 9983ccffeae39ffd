// The controller's MIDI path timed per call, as a host drives it: the built
// bundle's module loaded with dlopen, its processor and controller created,
// initialised and connected, and a MIDI controller assigned to a parameter by
// the user's MIDI configuration file (where a learned assignment is kept). In
// each run the plug-in's message thread is held for 500 ms inside a call it
// makes to the host (its component handler, as a slow host would hold it), and
// meanwhile a host thread sends 10,000 values of that controller through the
// parameter the controller's IMidiMapping names for it. Printed per run: each
// call's largest, 99.9th-percentile and median time, how many calls were made
// while the message thread was held, and how many of the parameter's values a
// second host thread reading it once the calls are done saw arrive, and whether
// they rose in the order sent up to the last one. The target is 1 ms per call; of the calls
// that take it or longer, how many gave the processor up (a lock, a sleep, the
// disk) and how many were preempted tells a wait on the path from a busy machine.
//
//   controller_midi_bench [--vst3 BUNDLE] [--runs N]
//
// The plug-in's data folder is a temporary one of the program's own.
#include <pluginterfaces/base/ipluginbase.h>
#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivsteditcontroller.h>
#include <pluginterfaces/vst/ivstmessage.h>
#include <pluginterfaces/vst/ivstmidicontrollers.h>

#include <dlfcn.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace
{
namespace fs = std::filesystem;

constexpr int kValues = 10000;
constexpr auto kHold = std::chrono::milliseconds(500);
constexpr double kTargetMs = 1.0;
constexpr int16 kChannel = 0;
constexpr CtrlNumber kController = 20;
// A continuous parameter of the whole instrument: its master detune.
constexpr char16_t kTargetTitle[] = u"Detune";

using Clock = std::chrono::steady_clock;

// The host's side of the controller: it holds the plug-in's message thread in the
// first call that thread makes to it after Arm.
class HostHandler : public IComponentHandler
{
public:
    tresult PLUGIN_API beginEdit(ParamID) override { return kResultOk; }
    tresult PLUGIN_API performEdit(ParamID, ParamValue) override { return Hold(); }
    tresult PLUGIN_API endEdit(ParamID) override { return kResultOk; }
    tresult PLUGIN_API restartComponent(int32) override { return Hold(); }
    tresult PLUGIN_API queryInterface(const TUID, void** outObject) override
    {
        *outObject = nullptr;
        return kNoInterface;
    }
    uint32 PLUGIN_API addRef() override { return 1; }
    uint32 PLUGIN_API release() override { return 1; }

    void Arm() { mArmed = true; }
    bool IsHeld() const { return mHeld; }

private:
    tresult Hold()
    {
        if (mArmed.exchange(false))
        {
            mHeld = true;
            std::this_thread::sleep_for(kHold);
            mHeld = false;
        }
        return kResultOk;
    }

    std::atomic<bool> mArmed{false};
    std::atomic<bool> mHeld{false};
};

// The target's values as a host reading them all the while sees them, from now
// until the last one sent arrives (ten seconds at most): each new value once.
class ValueWatch
{
public:
    ValueWatch(IEditController& inController, ParamID inTarget, ParamValue inLast)
        : mThread([this, &inController, inTarget, inLast] {
              const Clock::time_point deadline = Clock::now() + std::chrono::seconds(10);
              while (Clock::now() < deadline)
              {
                  const ParamValue value = inController.getParamNormalized(inTarget);
                  if (mRead.empty() || mRead.back() != value)
                      mRead.push_back(value);
                  if (value == inLast)
                      return;
              }
          })
    {
    }

    // The values read, once the watch ended.
    const std::vector<ParamValue>& Join()
    {
        mThread.join();
        return mRead;
    }

private:
    std::vector<ParamValue> mRead;
    std::thread mThread;
};

struct Options
{
    std::string mBundle = TARSINE_BUNDLE_DIR;
    int mRuns = 5;
};

struct RunFigures
{
    double mLongestMs = 0.0;
    double mP999Ms = 0.0;
    double mMedianMs = 0.0;
    int mSentWhileHeld = 0;
    int mRefused = 0;
    std::size_t mReadBack = 0;
    bool mInOrder = false;
    // Calls of the target's length or more, and of those the ones in which the thread
    // gave the processor up (waited: a lock, a sleep, the disk) or had it taken away.
    int mOverTarget = 0;
    int mOverTargetWaited = 0;
    int mOverTargetPreempted = 0;
};

struct Switches
{
    long mVoluntary = 0;
    long mInvoluntary = 0;
};

Switches ThreadSwitches()
{
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return {usage.ru_nvcsw, usage.ru_nivcsw};
}

class Module
{
public:
    explicit Module(const std::string& inBundle)
    {
        const std::string path = inBundle + "/Contents/x86_64-linux/tarsine_vst3.so";
        mHandle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (mHandle == nullptr)
        {
            std::fprintf(stderr, "cannot load %s: %s\n", path.c_str(), dlerror());
            return;
        }
        if (auto entry = Symbol<bool (*)(void*)>("ModuleEntry"))
            entry(mHandle);
        if (auto factory = Symbol<IPluginFactory* (*)()>("GetPluginFactory"))
            mFactory = factory();
    }

    ~Module()
    {
        if (mFactory != nullptr)
            mFactory->release();
        if (auto exit = Symbol<bool (*)()>("ModuleExit"))
            exit();
        if (mHandle != nullptr)
            dlclose(mHandle);
    }

    Module(const Module&) = delete;
    Module& operator=(const Module&) = delete;

    IPluginFactory* GetFactory() const { return mFactory; }

private:
    template <typename Function>
    Function Symbol(const char* inName) const
    {
        return mHandle != nullptr ? reinterpret_cast<Function>(dlsym(mHandle, inName)) : nullptr;
    }

    void* mHandle = nullptr;
    IPluginFactory* mFactory = nullptr;
};

// The processor and the controller of one instance, initialised and connected.
class Instance
{
public:
    Instance(IPluginFactory& inFactory, HostHandler& ioHandler)
    {
        TUID processorId{};
        for (int32 index = 0; index < inFactory.countClasses(); ++index)
        {
            PClassInfo info{};
            if (inFactory.getClassInfo(index, &info) == kResultOk && std::strcmp(info.category, kVstAudioEffectClass) == 0)
                std::memcpy(processorId, info.cid, sizeof(TUID));
        }
        void* object = nullptr;
        if (inFactory.createInstance(processorId, IComponent::iid, &object) != kResultOk)
            return;
        mComponent = static_cast<IComponent*>(object);
        TUID controllerId{};
        object = nullptr;
        if (mComponent->initialize(nullptr) != kResultOk || mComponent->getControllerClassId(controllerId) != kResultOk ||
            inFactory.createInstance(controllerId, IEditController::iid, &object) != kResultOk)
            return;
        mController = static_cast<IEditController*>(object);
        if (mController->initialize(nullptr) != kResultOk)
            return;
        mController->queryInterface(IConnectionPoint::iid, reinterpret_cast<void**>(&mControllerPoint));
        mComponent->queryInterface(IConnectionPoint::iid, reinterpret_cast<void**>(&mComponentPoint));
        if (mControllerPoint == nullptr || mComponentPoint == nullptr)
            return;
        mComponentPoint->connect(mControllerPoint);
        mControllerPoint->connect(mComponentPoint);
        mController->setComponentHandler(&ioHandler);
        mController->queryInterface(IMidiMapping::iid, reinterpret_cast<void**>(&mMidiMapping));
    }

    ~Instance()
    {
        if (mControllerPoint != nullptr && mComponentPoint != nullptr)
        {
            mComponentPoint->disconnect(mControllerPoint);
            mControllerPoint->disconnect(mComponentPoint);
        }
        for (FUnknown* point : {static_cast<FUnknown*>(mControllerPoint), static_cast<FUnknown*>(mComponentPoint),
                                static_cast<FUnknown*>(mMidiMapping)})
            if (point != nullptr)
                point->release();
        if (mController != nullptr)
        {
            mController->setComponentHandler(nullptr);
            mController->terminate();
            mController->release();
        }
        if (mComponent != nullptr)
        {
            mComponent->terminate();
            mComponent->release();
        }
    }

    Instance(const Instance&) = delete;
    Instance& operator=(const Instance&) = delete;

    bool IsReady() const { return mMidiMapping != nullptr; }
    IEditController& GetController() const { return *mController; }
    IMidiMapping& GetMidiMapping() const { return *mMidiMapping; }

    // The id of the controller's parameter with that title; -1 when none.
    int64 FindParameter(const char16_t* inTitle) const
    {
        for (int32 index = 0; index < mController->getParameterCount(); ++index)
        {
            ParameterInfo info{};
            if (mController->getParameterInfo(index, info) == kResultOk &&
                std::u16string(reinterpret_cast<const char16_t*>(info.title)) == inTitle)
                return info.id;
        }
        return -1;
    }

private:
    IComponent* mComponent = nullptr;
    IEditController* mController = nullptr;
    IConnectionPoint* mComponentPoint = nullptr;
    IConnectionPoint* mControllerPoint = nullptr;
    IMidiMapping* mMidiMapping = nullptr;
};

// The user's MIDI configuration, current from the start: the controller on the
// channel drives the target over its whole range.
void WriteAssignment(const fs::path& inDataRoot, ParamID inTarget)
{
    const fs::path folder = inDataRoot / "Brevoni" / "tarsine_vst3" / "tmp";
    fs::create_directories(folder);
    std::ofstream(folder / "plugin.prefmidi.xml")
        << "<?xml version=\"1.0\" encoding=\"utf-8\"?><rootnode><defaultmidiconfig name=\"Bench\"/>"
           "<midiconfig name=\"Bench\"><assignment controller=\""
        << kController << "\" channel=\"" << kChannel << "\" paramid=\"" << inTarget << "\"/></midiconfig></rootnode>";
}

double Percentile(const std::vector<double>& inSorted, double inShare)
{
    const auto index = static_cast<std::size_t>(inShare * static_cast<double>(inSorted.size() - 1) + 0.5);
    return inSorted[std::min(index, inSorted.size() - 1)];
}

// One hold of the message thread with the host thread's values sent through it.
bool Run(IEditController& ioController, ParamID inHelper, ParamID inTarget, HostHandler& ioHandler,
         RunFigures& outFigures)
{
    // The target starts from 0, and what the plug-in had left to tell the host of
    // the run before is told.
    ioController.setParamNormalized(inHelper, 0.0);
    const Clock::time_point reset = Clock::now() + std::chrono::seconds(5);
    while (ioController.getParamNormalized(inTarget) != 0.0 && Clock::now() < reset)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ioHandler.Arm();
    // The plug-in calls the host back on its message thread once it has applied this.
    ioController.setParamNormalized(inHelper, 0.0);
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(5);
    while (!ioHandler.IsHeld() && Clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    if (!ioHandler.IsHeld())
    {
        std::fprintf(stderr, "the plug-in's message thread never called the host\n");
        return false;
    }
    std::vector<double> times(kValues);
    std::thread host([&] {
        for (int value = 1; value <= kValues; ++value)
        {
            const Switches before = ThreadSwitches();
            const Clock::time_point start = Clock::now();
            const tresult result = ioController.setParamNormalized(inHelper, value / static_cast<double>(kValues));
            const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            times[static_cast<std::size_t>(value - 1)] = ms;
            if (ms >= kTargetMs)
            {
                const Switches after = ThreadSwitches();
                ++outFigures.mOverTarget;
                outFigures.mOverTargetWaited += after.mVoluntary > before.mVoluntary ? 1 : 0;
                outFigures.mOverTargetPreempted += after.mInvoluntary > before.mInvoluntary ? 1 : 0;
            }
            outFigures.mRefused += result == kResultOk ? 0 : 1;
            outFigures.mSentWhileHeld += ioHandler.IsHeld() ? 1 : 0;
        }
    });
    host.join();
    // The message thread applies the values once it is free again; reading them
    // meanwhile on another core would take the host thread's processor away from it.
    ValueWatch watch(ioController, inTarget, 1.0);
    const std::vector<ParamValue>& read = watch.Join();
    outFigures.mReadBack = read.size();
    outFigures.mInOrder = !read.empty() && read.back() == 1.0 &&
                          std::adjacent_find(read.begin(), read.end(), std::greater_equal<>()) == read.end();
    std::sort(times.begin(), times.end());
    outFigures.mLongestMs = times.back();
    outFigures.mP999Ms = Percentile(times, 0.999);
    outFigures.mMedianMs = Percentile(times, 0.5);
    return true;
}

int RunAll(const Options& inOptions, const fs::path& inDataRoot)
{
    Module module(inOptions.mBundle);
    if (module.GetFactory() == nullptr)
        return 2;
    HostHandler handler;
    ParamID target = 0;
    {
        // The parameters' ids are known once a controller has read its description.
        Instance probe(*module.GetFactory(), handler);
        const int64 found = probe.IsReady() ? probe.FindParameter(kTargetTitle) : -1;
        if (found < 0)
        {
            std::fprintf(stderr, "no instance with a parameter to assign\n");
            return 2;
        }
        target = static_cast<ParamID>(found);
    }
    WriteAssignment(inDataRoot, target);
    Instance instance(*module.GetFactory(), handler);
    ParamID helper = 0;
    if (!instance.IsReady() ||
        instance.GetMidiMapping().getMidiControllerAssignment(0, kChannel, kController, helper) != kResultOk)
    {
        std::fprintf(stderr, "the controller maps no parameter to controller %d\n", kController);
        return 2;
    }

    std::printf("%d controller values per run from a host thread, the message thread held %lld ms; per call "
                "(ms): largest, 99.9th percentile, median; target %.1f ms\n",
                kValues, static_cast<long long>(kHold.count()), kTargetMs);
    std::printf("%4s %9s %9s %9s %11s %8s %9s %8s %s\n", "run", "largest", "p99.9", "median", "while held", "refused",
                "read back", "in order", "over target: waited, preempted");
    bool allGood = true;
    double worst = 0.0;
    for (int run = 1; run <= inOptions.mRuns; ++run)
    {
        RunFigures figures;
        if (!Run(instance.GetController(), helper, target, handler, figures))
            return 2;
        std::printf("%4d %9.4f %9.4f %9.4f %11d %8d %9zu %8s %d: %d, %d\n", run, figures.mLongestMs, figures.mP999Ms,
                    figures.mMedianMs, figures.mSentWhileHeld, figures.mRefused, figures.mReadBack,
                    figures.mInOrder ? "yes" : "NO", figures.mOverTarget, figures.mOverTargetWaited,
                    figures.mOverTargetPreempted);
        allGood = allGood && figures.mInOrder && figures.mRefused == 0 && figures.mSentWhileHeld > 0;
        worst = std::max(worst, figures.mLongestMs);
    }
    std::printf("largest call of all runs: %.4f ms (%s the %.1f ms target)\n", worst,
                worst < kTargetMs ? "within" : "OVER", kTargetMs);
    return allGood ? 0 : 1;
}

bool ParseOptions(int inCount, char** inArguments, Options& outOptions)
{
    for (int i = 1; i + 1 < inCount; i += 2)
    {
        const std::string key = inArguments[i];
        const std::string value = inArguments[i + 1];
        if (key == "--vst3")
            outOptions.mBundle = value;
        else if (key == "--runs")
            outOptions.mRuns = std::atoi(value.c_str());
        else
            return false;
    }
    return inCount % 2 == 1 && outOptions.mRuns > 0;
}
} // namespace

int main(int inCount, char** inArguments)
{
    Options options;
    if (!ParseOptions(inCount, inArguments, options))
    {
        std::fprintf(stderr, "usage: controller_midi_bench [--vst3 BUNDLE] [--runs N]\n");
        return 1;
    }
    const fs::path dataRoot = fs::temp_directory_path() / ("controller-midi-bench-" + std::to_string(getpid()));
    fs::create_directories(dataRoot);
    setenv("TARSINE_DATA_ROOT", dataRoot.c_str(), 1);
    const int result = RunAll(options, dataRoot);
    std::error_code error;
    fs::remove_all(dataRoot, error);
    return result;
}
