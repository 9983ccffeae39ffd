// The module's entry points: the VST3 factory, the Linux module hooks, the two
// legacy hooks and the VST2 entry point. Only these are exported.
#include "VST3/BaseProcessor.h"
#include "controller/TrsController.h"
#include "VST3/ModuleLifetime.h"
#include "VST3/PluginClassIds.h"
#include "VST3/PluginFactory.h"
#include "EditController/Vst2Wrapper.h"
#include "PresetBrowser/playlists/PlaylistController.h"
#include "basictools/CLog.h"
#include "basictools/ProductVersion.h"

#include <cstring>
#include <mutex>

#define TARSINE_EXPORT extern "C" __attribute__((visibility("default")))

namespace
{
using namespace Steinberg;
using namespace Brevoni::WrapperLib;

constexpr const char* kVendor = "Brevoni";
constexpr const char* kUrl = "https://www.brevoni.example";
constexpr const char* kEmail = "mailto:support@brevoni.example";
constexpr const char* kClassName = "Tarsine Synth3";
constexpr const char* kSdkVersion = "VST 3.5.2";

std::mutex sFactoryMutex;
PluginFactory* sFactory = nullptr;

PClassInfo2 MakeClassInfo(const char (&inClassId)[17], const char* inCategory, int32 inFlags,
                          const char* inSubCategories)
{
    PClassInfo2 info{};
    std::memcpy(info.cid, inClassId, sizeof(TUID));
    info.cardinality = PClassInfo::kManyInstances;
    CopyField(info.category, inCategory);
    CopyField(info.name, kClassName);
    info.classFlags = static_cast<uint32>(inFlags);
    CopyField(info.subCategories, inSubCategories);
    CopyField(info.vendor, "");
    CopyField(info.version, Brevoni::ProductVersion());
    CopyField(info.sdkVersion, kSdkVersion);
    return info;
}

const PClassInfo2& ProcessorClassInfo()
{
    static const PClassInfo2 sInfo =
        MakeClassInfo(kProcessorClassIdText, kVstAudioEffectClass, Vst::kDistributable, "Instrument|Synth");
    return sInfo;
}

const PClassInfo2& ControllerClassInfo()
{
    static const PClassInfo2 sInfo = MakeClassInfo(kControllerClassIdText, kVstComponentControllerClass, 0, "");
    return sInfo;
}

PFactoryInfo MakeFactoryInfo()
{
    PFactoryInfo info{};
    CopyField(info.vendor, kVendor);
    CopyField(info.url, kUrl);
    CopyField(info.email, kEmail);
    info.flags = PFactoryInfo::kUnicode;
    return info;
}

// The factory forgets itself when the host releases its last reference, so that a
// later call builds a new one instead of handing out a deleted object.
class ModuleFactory : public PluginFactory
{
public:
    ModuleFactory() : PluginFactory(MakeFactoryInfo()) {}
    ~ModuleFactory() override
    {
        const std::lock_guard<std::mutex> lock(sFactoryMutex);
        if (sFactory == this)
            sFactory = nullptr;
    }
};
} // namespace

TARSINE_EXPORT IPluginFactory* GetPluginFactory()
{
    const std::lock_guard<std::mutex> lock(sFactoryMutex);
    if (sFactory != nullptr)
    {
        sFactory->addRef();
        return sFactory;
    }
    BaseProcessor::SetUserFolderSetUp(&Brevoni::JuceBrevoniLib::PlaylistController::InitPlaylistConfFile);
    sFactory = new ModuleFactory();
    sFactory->RegisterClass(ProcessorClassInfo(), &BaseProcessor::CreateInstance);
    sFactory->RegisterClass(ControllerClassInfo(), &Brevoni::Tarsine::TrsController::CreateInstance);
    return sFactory;
}

TARSINE_EXPORT bool ModuleEntry(void*)
{
    return true;
}

TARSINE_EXPORT bool ModuleExit()
{
    ModuleLifetime::Exit();
    return true;
}

TARSINE_EXPORT bool InitDll()
{
    return true;
}

TARSINE_EXPORT bool ExitDll()
{
    ModuleLifetime::Exit();
    return true;
}

// A host may unload the module without calling either exit hook. This runs before the
// module's static objects are destroyed, while everything the threads use still exists.
__attribute__((destructor)) static void ExitOnUnload()
{
    ModuleLifetime::Exit();
}

TARSINE_EXPORT AEffect* VSTPluginMain(Vst2HostCallback inCallback)
{
    if (inCallback == nullptr || inCallback(nullptr, kHostOpcodeVersion, 0, 0, nullptr, 0.0f) == 0)
        return nullptr;
    IPluginFactory* factory = GetPluginFactory();
    TUID processorId;
    std::memcpy(processorId, kProcessorClassIdText, sizeof(TUID));
    Vst2Wrapper* wrapper = Vst2Wrapper::Create(factory, processorId, inCallback);
    // The wrapper's components keep what they need of the factory.
    factory->release();
    return wrapper != nullptr ? wrapper->GetEffectRecord() : nullptr;
}
