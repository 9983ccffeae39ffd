#pragma once

// A plug-in bundle of its own for each test: the built module linked into a temporary
// bundle folder, with or without a description, beside a probe engine whose output
// shows what reached it. The module is loaded with dlopen and driven through its raw
// VST3 interfaces, as a host does.

#include <dlfcn.h>
#include <unistd.h>

#include <pluginterfaces/base/ipluginbase.h>
#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivsteditcontroller.h>
#include <pluginterfaces/vst/ivstmessage.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

namespace TarsineTest
{
namespace fs = std::filesystem;

// The probe instrument: one VST parameter "Level" bound to the probe engine, the
// parameter through which the components agree on a restored state, and the two that
// announce preset and engine loads (internal parameters 7 and 8). Its load meter
// ("CPU") is kept out of the state, as the instrument's is. Further processors
// come first in the list, further internal parameters after these.
inline std::string ProbeDescription(const std::string& inMoreProcessors = {}, const std::string& inMoreInternal = {})
{
    std::string channels;
    for (int item = 0; item < 17; ++item)
        channels += "<item text=\"" + (item == 0 ? std::string("All") : std::to_string(item)) + "\"/>";
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?><rootnode version=\"1.0.0\">" +
           inMoreProcessors +
           "<processor instance=\"main\" libname=\"probeengine\" libpath=\".\" libpath64=\".\" is_main=\"1\"/>"
           "<vst><param name=\"Level\" defaultvalnorm=\"0.25\"/></vst><internal>"
           "<param name=\"PluginEnabled\" processor_paramname=\"DONT_TRANSMIT_TO_ENGINE\"/>"
           "<param name=\"MIDI Assign\" processor_paramname=\"DONT_TRANSMIT_TO_ENGINE\"/>"
           "<param name=\"CurrentParamIdSelectedForMidiCCAssignment\" transmittedtoprocessor=\"0\" datasize=\"4\"/>"
           "<param name=\"MIDI Channel\" processor_paramname=\"DONT_TRANSMIT_TO_ENGINE\">" +
           channels +
           "</param>"
           "<param name=\"ParamIdMidiAssignmentChanged\" transmittedtoprocessor=\"0\" datasize=\"24\"/>"
           "<param name=\"CPU\" processor_paramname=\"DONT_TRANSMIT_TO_ENGINE\" notsetmodified=\"1\"/>"
           "<param name=\"StateSynchronisation\" processor_paramname=\"DONT_TRANSMIT_TO_ENGINE\" "
           "notsetmodified=\"1\"/>"
           "<param name=\"PresetLoading\" processor_paramname=\"DONT_TRANSMIT_TO_ENGINE\" notsetmodified=\"1\"/>"
           "<param name=\"EngineLoading\" processor_paramname=\"DONT_TRANSMIT_TO_ENGINE\" notsetmodified=\"1\"/>" +
           inMoreInternal + "</internal></rootnode>";
}

class PluginBundle
{
public:
    enum class Content
    {
        kProbeInstrument,
        kNoDescription,
        // The built bundle itself, with the real instrument and its resources.
        kBuiltInstrument,
        // A copy of the real instrument whose resources are the built ones, but for a
        // log configuration of its own: what it logs can be read.
        kLoggedInstrument,
    };

    explicit PluginBundle(Content inContent, bool inLoad = true)
    {
        if (inContent == Content::kBuiltInstrument)
        {
            mHandle = dlopen(TARSINE_BUNDLE_MODULE, RTLD_NOW | RTLD_LOCAL);
            if (mHandle == nullptr)
                throw std::runtime_error(std::string("dlopen failed: ") + dlerror());
            return;
        }
        static std::atomic<int> sCounter{0};
        mRoot = fs::temp_directory_path() /
                ("tarsine-bundle-" + std::to_string(getpid()) + "-" + std::to_string(sCounter++));
        const fs::path moduleFolder = mRoot / "tarsine_vst3.vst3" / "Contents" / "x86_64-linux";
        fs::create_directories(moduleFolder / "resources");
        // Copies, not links: the loader takes a file it already loaded for the same
        // module, whatever its path, and each bundle must find its own resources.
        fs::copy_file(TARSINE_BUNDLE_MODULE, moduleFolder / "tarsine_vst3.so");
        // The plug-in logs only inside the log folder of its data folder: a name of its
        // own there, so that bundles side by side never share a file.
        const char* dataRoot = std::getenv("TARSINE_DATA_ROOT");
        const std::string logName = mRoot.filename().string() + ".log";
        mLogPath = fs::path(dataRoot != nullptr ? dataRoot : "") / "Brevoni" / "tarsine_vst3" / "log" / logName;
        if (inContent == Content::kLoggedInstrument)
        {
            fs::copy_file(TARSINE_PROCESSOR_LIBRARY, moduleFolder / "libtarsineProcessor.so");
            for (const auto& entry : fs::directory_iterator(fs::path(TARSINE_BUNDLE_DIR) / "Contents" / "Resources"))
                fs::create_symlink(entry.path(), moduleFolder / "resources" / entry.path().filename());
            std::ofstream(moduleFolder / "resources" / "log.conf")
                << "OutputFile " << logName << "\nExtendedFilename 0\n";
            if (inLoad)
                Load();
            return;
        }
        fs::copy_file(TARSINE_PROBE_ENGINE, moduleFolder / "libprobeengine.so");
        std::ofstream(moduleFolder / "resources" / "log.conf")
            << "OutputFile " << logName << "\nExtendedFilename 0\nmessage debug\nparameters debug\n"
            << "internal debug\ninit debug\ndescription debug\n";
        if (inContent == Content::kProbeInstrument)
            std::ofstream(moduleFolder / "resources" / "tarsine_vst3.xml") << ProbeDescription();

        if (inLoad)
            Load();
    }

    // For a bundle made without loading, once its content is complete.
    void Load()
    {
        mHandle = dlopen((GetModuleFolder() / "tarsine_vst3.so").c_str(), RTLD_NOW | RTLD_LOCAL);
        if (mHandle == nullptr)
            throw std::runtime_error(std::string("dlopen failed: ") + dlerror());
    }

    // The module keeps threads and JUCE singletons for the process: it is left
    // loaded, and the test process ends soon after.
    ~PluginBundle() { RemoveFiles(); }

    // For a process that ends with _exit, which runs no destructor.
    void RemoveFiles()
    {
        std::error_code error;
        if (!mRoot.empty())
            fs::remove_all(mRoot, error);
        fs::remove(mLogPath, error);
    }

    PluginBundle(const PluginBundle&) = delete;
    PluginBundle& operator=(const PluginBundle&) = delete;

    fs::path GetBundlePath() const { return mRoot / "tarsine_vst3.vst3"; }
    fs::path GetModuleFolder() const { return GetBundlePath() / "Contents" / "x86_64-linux"; }

    template <typename Function>
    Function Symbol(const char* inName) const
    {
        return reinterpret_cast<Function>(dlsym(mHandle, inName));
    }

    Steinberg::IPluginFactory* GetFactory() const
    {
        using GetFactoryFunction = Steinberg::IPluginFactory* (*)();
        auto function = Symbol<GetFactoryFunction>("GetPluginFactory");
        return function != nullptr ? function() : nullptr;
    }

    std::string ReadLog() const
    {
        std::ifstream file(mLogPath);
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }

private:
    fs::path mRoot;
    fs::path mLogPath;
    void* mHandle = nullptr;
};
} // namespace TarsineTest
