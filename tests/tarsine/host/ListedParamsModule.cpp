// A VST3 module that stands between the test host and the plug-in's own module, so
// that the host treats parameters as a host does that lists only those it can
// automate or show: every parameter that is neither automatable nor read-only is left
// out of the edit controller's parameter list, and the controller's gestures and
// edits of such a parameter are dropped without error, never reaching the processor
// (unless the controller implements IEditControllerHostEditing: then every parameter
// is listed). Everything else passes through unchanged.
//
// The test host loads it from a bundle of its own (--listed-params automatable) and
// names the plug-in's module in TARSINE_LISTED_PARAMS_TARGET; its ModuleEntry opens
// that module, and its factory hands out the module's objects, the edit controller
// wrapped.
//
// With TARSINE_LISTED_PARAMS_RESEND=1 it also keeps a host's own copy of the listed
// values, as a host does that drives the processor from that copy: the copy follows
// the controller's edits and the host's own settings; after a state is restored into
// the controller, and whenever the controller says its values changed, the values
// are read from the controller and each one that differs from the copy is sent to the
// processor (through the host's edit path, which JUCE's host forwards to it).

#include <pluginterfaces/base/ipluginbase.h>
#include <pluginterfaces/vst/ivsteditcontroller.h>

#include <dlfcn.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <set>
#include <vector>

#define LISTED_PARAMS_EXPORT extern "C" __attribute__((visibility("default")))

namespace
{
using namespace Steinberg;
using namespace Steinberg::Vst;

void* sTarget = nullptr;

template <typename T> T* TargetFunction(const char* inName)
{
    return sTarget != nullptr ? reinterpret_cast<T*>(dlsym(sTarget, inName)) : nullptr;
}

// Reference counting shared by the wrappers.
class Counted
{
protected:
    uint32 AddRef() { return ++mCount; }
    template <typename T> uint32 Release(T* inSelf)
    {
        const uint32 count = --mCount;
        if (count == 0)
            delete inSelf;
        return count;
    }

private:
    std::atomic<uint32> mCount{1};
};

// Which ids the host lists; the controller's edits of others are dropped.
class ListedIds
{
public:
    void Set(std::set<ParamID> inIds)
    {
        const std::lock_guard<std::mutex> lock(mMutex);
        mIds = std::move(inIds);
        mAll = false;
    }
    void ListAll()
    {
        const std::lock_guard<std::mutex> lock(mMutex);
        mAll = true;
    }
    bool Holds(ParamID inId) const
    {
        const std::lock_guard<std::mutex> lock(mMutex);
        return mAll || mIds.count(inId) != 0;
    }

private:
    mutable std::mutex mMutex;
    std::set<ParamID> mIds;
    bool mAll = false;
};

// The host's own copy of the listed values (TARSINE_LISTED_PARAMS_RESEND=1); message
// thread only.
class HostCopy
{
public:
    HostCopy() : mOn(std::getenv("TARSINE_LISTED_PARAMS_RESEND") != nullptr &&
                     std::strcmp(std::getenv("TARSINE_LISTED_PARAMS_RESEND"), "1") == 0)
    {
    }
    bool IsOn() const { return mOn; }
    void Keep(ParamID inId, ParamValue inValue)
    {
        if (mOn)
            mValues[inId] = inValue;
    }
    void KeepIfNew(ParamID inId, ParamValue inValue)
    {
        if (mOn)
            mValues.emplace(inId, inValue);
    }
    // The controller's values that the copy does not hold yet, kept, in turn.
    template <typename Read, typename Send> void Resend(Read inRead, Send inSend)
    {
        if (!mOn)
            return;
        for (auto& [id, kept] : mValues)
        {
            const ParamValue value = inRead(id);
            if (value == kept)
                continue;
            kept = value;
            inSend(id, value);
        }
    }

private:
    const bool mOn;
    std::map<ParamID, ParamValue> mValues;
};

class FilteringHandler : public IComponentHandler, private Counted
{
public:
    FilteringHandler(IComponentHandler* inHost, const ListedIds& inListed, HostCopy& ioCopy, IEditController* inReal)
        : mHost(inHost), mListed(inListed), mCopy(ioCopy), mReal(inReal)
    {
        mHost->addRef();
    }
    virtual ~FilteringHandler() { mHost->release(); }

    tresult PLUGIN_API beginEdit(ParamID inId) override { return mListed.Holds(inId) ? mHost->beginEdit(inId) : kResultOk; }
    tresult PLUGIN_API performEdit(ParamID inId, ParamValue inValue) override
    {
        if (!mListed.Holds(inId))
            return kResultOk;
        mCopy.Keep(inId, inValue);
        return mHost->performEdit(inId, inValue);
    }
    tresult PLUGIN_API endEdit(ParamID inId) override { return mListed.Holds(inId) ? mHost->endEdit(inId) : kResultOk; }
    tresult PLUGIN_API restartComponent(int32 inFlags) override
    {
        const tresult result = mHost->restartComponent(inFlags);
        if ((inFlags & kParamValuesChanged) != 0)
            Resend();
        return result;
    }

    // The host sends what changed behind its back to the processor.
    void Resend()
    {
        mCopy.Resend([this](ParamID inId) { return mReal->getParamNormalized(inId); },
                     [this](ParamID inId, ParamValue inValue) { mHost->performEdit(inId, inValue); });
    }

    tresult PLUGIN_API queryInterface(const TUID inIid, void** outObject) override
    {
        if (FUnknownPrivate::iidEqual(inIid, FUnknown::iid) || FUnknownPrivate::iidEqual(inIid, IComponentHandler::iid))
        {
            addRef();
            *outObject = static_cast<IComponentHandler*>(this);
            return kResultOk;
        }
        return mHost->queryInterface(inIid, outObject);
    }
    uint32 PLUGIN_API addRef() override { return AddRef(); }
    uint32 PLUGIN_API release() override { return Release(this); }

private:
    IComponentHandler* mHost;
    const ListedIds& mListed;
    HostCopy& mCopy;
    IEditController* mReal;
};

class FilteringController : public IEditController, private Counted
{
public:
    explicit FilteringController(IEditController* inReal) : mReal(inReal) {}
    virtual ~FilteringController()
    {
        if (mHandler != nullptr)
            mHandler->release();
        mReal->release();
    }

    tresult PLUGIN_API initialize(FUnknown* inContext) override { return mReal->initialize(inContext); }
    tresult PLUGIN_API terminate() override { return mReal->terminate(); }
    tresult PLUGIN_API setComponentState(IBStream* inState) override
    {
        const tresult result = mReal->setComponentState(inState);
        ResendAfterState();
        return result;
    }
    tresult PLUGIN_API setState(IBStream* inState) override
    {
        const tresult result = mReal->setState(inState);
        ResendAfterState();
        return result;
    }
    tresult PLUGIN_API getState(IBStream* outState) override { return mReal->getState(outState); }

    int32 PLUGIN_API getParameterCount() override
    {
        Refresh();
        return static_cast<int32>(mIndexes.size());
    }
    tresult PLUGIN_API getParameterInfo(int32 inIndex, ParameterInfo& outInfo) override
    {
        if (inIndex < 0 || static_cast<size_t>(inIndex) >= mIndexes.size())
            return kInvalidArgument;
        return mReal->getParameterInfo(mIndexes[static_cast<size_t>(inIndex)], outInfo);
    }
    tresult PLUGIN_API getParamStringByValue(ParamID inId, ParamValue inValue, String128 outText) override
    {
        return mReal->getParamStringByValue(inId, inValue, outText);
    }
    tresult PLUGIN_API getParamValueByString(ParamID inId, TChar* inText, ParamValue& outValue) override
    {
        return mReal->getParamValueByString(inId, inText, outValue);
    }
    ParamValue PLUGIN_API normalizedParamToPlain(ParamID inId, ParamValue inValue) override
    {
        return mReal->normalizedParamToPlain(inId, inValue);
    }
    ParamValue PLUGIN_API plainParamToNormalized(ParamID inId, ParamValue inValue) override
    {
        return mReal->plainParamToNormalized(inId, inValue);
    }
    ParamValue PLUGIN_API getParamNormalized(ParamID inId) override { return mReal->getParamNormalized(inId); }
    tresult PLUGIN_API setParamNormalized(ParamID inId, ParamValue inValue) override
    {
        if (mListed.Holds(inId))
            mCopy.Keep(inId, inValue);
        return mReal->setParamNormalized(inId, inValue);
    }
    tresult PLUGIN_API setComponentHandler(IComponentHandler* inHandler) override
    {
        if (mHandler != nullptr)
            mHandler->release();
        mHandler = inHandler != nullptr ? new FilteringHandler(inHandler, mListed, mCopy, mReal) : nullptr;
        return mReal->setComponentHandler(mHandler);
    }
    IPlugView* PLUGIN_API createView(FIDString inName) override { return mReal->createView(inName); }

    // The controller's other interfaces are its own: the host reaches them directly.
    tresult PLUGIN_API queryInterface(const TUID inIid, void** outObject) override
    {
        if (FUnknownPrivate::iidEqual(inIid, FUnknown::iid) || FUnknownPrivate::iidEqual(inIid, IPluginBase::iid) ||
            FUnknownPrivate::iidEqual(inIid, IEditController::iid))
        {
            addRef();
            *outObject = static_cast<IEditController*>(this);
            return kResultOk;
        }
        return mReal->queryInterface(inIid, outObject);
    }
    uint32 PLUGIN_API addRef() override { return AddRef(); }
    uint32 PLUGIN_API release() override { return Release(this); }

private:
    // As such a host reads the values once a state is in.
    void ResendAfterState()
    {
        if (mHandler != nullptr)
            mHandler->Resend();
    }

    // The list as the host reads it: on every count, after a restart too.
    void Refresh()
    {
        mIndexes.clear();
        std::set<ParamID> ids;
        for (int32 index = 0; index < mReal->getParameterCount(); ++index)
        {
            ParameterInfo info{};
            if (mReal->getParameterInfo(index, info) != kResultOk)
                continue;
            if (HostEdits() || (info.flags & (ParameterInfo::kCanAutomate | ParameterInfo::kIsReadOnly)) != 0)
            {
                mIndexes.push_back(index);
                ids.insert(info.id);
                mCopy.KeepIfNew(info.id, mReal->getParamNormalized(info.id));
            }
        }
        if (HostEdits())
            mListed.ListAll();
        else
            mListed.Set(std::move(ids));
    }

    bool HostEdits()
    {
        IEditControllerHostEditing* editing = nullptr;
        if (mReal->queryInterface(IEditControllerHostEditing::iid, reinterpret_cast<void**>(&editing)) != kResultOk ||
            editing == nullptr)
            return false;
        editing->release();
        return true;
    }

    IEditController* mReal;
    FilteringHandler* mHandler = nullptr;
    ListedIds mListed;
    HostCopy mCopy;
    std::vector<int32> mIndexes;
};

class FilteringFactory : public IPluginFactory3, private Counted
{
public:
    explicit FilteringFactory(IPluginFactory* inReal) : mReal(inReal) {}
    virtual ~FilteringFactory() { mReal->release(); }

    tresult PLUGIN_API getFactoryInfo(PFactoryInfo* outInfo) override { return mReal->getFactoryInfo(outInfo); }
    int32 PLUGIN_API countClasses() override { return mReal->countClasses(); }
    tresult PLUGIN_API getClassInfo(int32 inIndex, PClassInfo* outInfo) override
    {
        return mReal->getClassInfo(inIndex, outInfo);
    }
    tresult PLUGIN_API createInstance(FIDString inCid, FIDString inIid, void** outObject) override
    {
        const tresult result = mReal->createInstance(inCid, inIid, outObject);
        if (result == kResultOk && *outObject != nullptr && FUnknownPrivate::iidEqual(inIid, IEditController::iid))
            *outObject = static_cast<IEditController*>(new FilteringController(static_cast<IEditController*>(*outObject)));
        return result;
    }
    tresult PLUGIN_API getClassInfo2(int32 inIndex, PClassInfo2* outInfo) override
    {
        auto* factory = Query<IPluginFactory2>();
        const tresult result = factory != nullptr ? factory->getClassInfo2(inIndex, outInfo) : kNotImplemented;
        if (factory != nullptr)
            factory->release();
        return result;
    }
    tresult PLUGIN_API getClassInfoUnicode(int32 inIndex, PClassInfoW* outInfo) override
    {
        auto* factory = Query<IPluginFactory3>();
        const tresult result = factory != nullptr ? factory->getClassInfoUnicode(inIndex, outInfo) : kNotImplemented;
        if (factory != nullptr)
            factory->release();
        return result;
    }
    tresult PLUGIN_API setHostContext(FUnknown* inContext) override
    {
        auto* factory = Query<IPluginFactory3>();
        const tresult result = factory != nullptr ? factory->setHostContext(inContext) : kNotImplemented;
        if (factory != nullptr)
            factory->release();
        return result;
    }

    tresult PLUGIN_API queryInterface(const TUID inIid, void** outObject) override
    {
        if (FUnknownPrivate::iidEqual(inIid, FUnknown::iid) || FUnknownPrivate::iidEqual(inIid, IPluginFactory::iid) ||
            FUnknownPrivate::iidEqual(inIid, IPluginFactory2::iid) || FUnknownPrivate::iidEqual(inIid, IPluginFactory3::iid))
        {
            addRef();
            *outObject = static_cast<IPluginFactory3*>(this);
            return kResultOk;
        }
        *outObject = nullptr;
        return kNoInterface;
    }
    uint32 PLUGIN_API addRef() override { return AddRef(); }
    uint32 PLUGIN_API release() override { return Release(this); }

private:
    template <typename T> T* Query()
    {
        T* factory = nullptr;
        if (mReal->queryInterface(T::iid, reinterpret_cast<void**>(&factory)) != kResultOk)
            return nullptr;
        return factory;
    }

    IPluginFactory* mReal;
};
} // namespace

LISTED_PARAMS_EXPORT bool ModuleEntry(void*)
{
    const char* path = std::getenv("TARSINE_LISTED_PARAMS_TARGET");
    if (path == nullptr || sTarget != nullptr)
        return sTarget != nullptr;
    sTarget = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    if (sTarget == nullptr)
    {
        std::fprintf(stderr, "listed params: cannot open %s: %s\n", path, dlerror());
        return false;
    }
    auto* entry = TargetFunction<bool(void*)>("ModuleEntry");
    return entry == nullptr || entry(sTarget);
}

LISTED_PARAMS_EXPORT bool ModuleExit()
{
    auto* exit = TargetFunction<bool()>("ModuleExit");
    const bool done = exit == nullptr || exit();
    if (sTarget != nullptr)
        dlclose(sTarget);
    sTarget = nullptr;
    return done;
}

LISTED_PARAMS_EXPORT IPluginFactory* PLUGIN_API GetPluginFactory()
{
    auto* factory = TargetFunction<IPluginFactory*()>("GetPluginFactory");
    IPluginFactory* real = factory != nullptr ? factory() : nullptr;
    return real != nullptr ? new FilteringFactory(real) : nullptr;
}
