// A host's whole life with the plug-in module, in a process of its own: load the
// module, take its factory, (create instances or not), call ModuleExit, unload. Run
// by the tests under the sanitizers with leak checking; it exits 0 and prints
// "unloaded" only when every step went through.
//
//   module_lifetime_probe MODULE never|released|alive|leaked
//
// never: no instance is created. released: a processor and a controller are created,
// initialised, terminated and released before ModuleExit. alive: a processor is
// created and initialised, and the host calls ModuleExit while it still holds it; it
// releases it afterwards, before unloading. leaked: the host never releases the
// processor and unloads the module without calling ModuleExit.
#include <pluginterfaces/base/ipluginbase.h>
#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivsteditcontroller.h>

#include <dlfcn.h>

#include <cstdio>
#include <cstring>
#include <string>

using namespace Steinberg;

namespace
{
using GetFactoryFunction = IPluginFactory* (*)();
using EntryFunction = bool (*)(void*);
using ExitFunction = bool (*)();

template <typename Function>
Function Symbol(void* inHandle, const char* inName)
{
    return reinterpret_cast<Function>(dlsym(inHandle, inName));
}

// Index of the first class of that category; -1 when the factory lists none.
int32 FindClass(IPluginFactory& inFactory, const char* inCategory, PClassInfo& outInfo)
{
    for (int32 index = 0; index < inFactory.countClasses(); ++index)
    {
        if (inFactory.getClassInfo(index, &outInfo) == kResultOk && std::strcmp(outInfo.category, inCategory) == 0)
            return index;
    }
    return -1;
}

template <typename Interface>
Interface* Create(IPluginFactory& inFactory, const char* inCategory)
{
    PClassInfo info{};
    if (FindClass(inFactory, inCategory, info) < 0)
        return nullptr;
    void* object = nullptr;
    if (inFactory.createInstance(info.cid, Interface::iid, &object) != kResultOk)
        return nullptr;
    return static_cast<Interface*>(object);
}

// Prints what initialize answered: the tests tell a refused one from an accepted one.
template <typename Interface>
void Initialize(Interface& ioComponent, const char* inName)
{
    const tresult result = ioComponent.initialize(nullptr);
    std::printf("%s initialize: %s\n", inName, result == kResultOk ? "ok" : "refused");
}

int Fail(const char* inWhat)
{
    std::printf("failed: %s\n", inWhat);
    return 1;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
        return Fail("usage: module_lifetime_probe MODULE never|released|alive");
    const std::string mode = argv[2];
    // A host process uses the sound system's library itself and keeps it loaded; the
    // library keeps its configuration for the life of the process. Here the module
    // would be its only user and unload it, and the leak checker would count that
    // process-long cache as the module's leak.
    void* soundSystem = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
    void* handle = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr)
        return Fail(dlerror());
    auto entry = Symbol<EntryFunction>(handle, "ModuleEntry");
    auto getFactory = Symbol<GetFactoryFunction>(handle, "GetPluginFactory");
    auto exit = Symbol<ExitFunction>(handle, "ModuleExit");
    if (entry == nullptr || getFactory == nullptr || exit == nullptr || !entry(handle))
        return Fail("entry points");
    IPluginFactory* factory = getFactory();
    if (factory == nullptr)
        return Fail("no factory");
    std::printf("classes: %d\n", factory->countClasses());

    Vst::IComponent* processor = nullptr;
    if (mode != "never")
    {
        processor = Create<Vst::IComponent>(*factory, kVstAudioEffectClass);
        if (processor == nullptr)
            return Fail("no processor");
        Initialize(*processor, "processor");
    }
    if (mode == "released")
    {
        auto* controller = Create<Vst::IEditController>(*factory, kVstComponentControllerClass);
        if (controller == nullptr)
            return Fail("no controller");
        Initialize(*controller, "controller");
        controller->terminate();
        controller->release();
        processor->terminate();
        processor->release();
        processor = nullptr;
    }
    factory->release();
    if (mode != "leaked" && !exit())
        return Fail("ModuleExit");
    if (processor != nullptr && mode != "leaked")
    {
        processor->terminate();
        processor->release();
    }
    if (dlclose(handle) != 0)
        return Fail(dlerror());
    std::printf("unloaded\n");
    static_cast<void>(soundSystem);
    return 0;
}
