#include "VST3/PluginFactory.h"

#include "basictools/CLog.h"

#include <cstring>

namespace Brevoni::WrapperLib
{
using namespace Steinberg;

namespace
{
// The wide fields of the unicode record: the text widened character by character,
// truncated and zero-filled like the narrow ones.
template <size_t Size>
void WidenField(char16 (&outField)[Size], const char* inText)
{
    size_t i = 0;
    for (; inText[i] != 0 && i < Size - 1; ++i)
        outField[i] = static_cast<char16>(static_cast<unsigned char>(inText[i]));
    for (; i < Size; ++i)
        outField[i] = 0;
}
} // namespace

PluginFactory::PluginFactory(const PFactoryInfo& inInfo) : mInfo(inInfo)
{
}

void PluginFactory::RegisterClass(const PClassInfo2& inInfo, CreateFunction inCreate)
{
    mClasses.push_back({inInfo, inCreate});
}

const PluginFactory::Entry* PluginFactory::Find(int32 inIndex) const
{
    if (inIndex < 0 || inIndex >= static_cast<int32>(mClasses.size()))
        return nullptr;
    return &mClasses[static_cast<size_t>(inIndex)];
}

tresult PLUGIN_API PluginFactory::getFactoryInfo(PFactoryInfo* outInfo)
{
    if (outInfo == nullptr)
        return kInvalidArgument;
    *outInfo = mInfo;
    return kResultOk;
}

int32 PLUGIN_API PluginFactory::countClasses()
{
    return static_cast<int32>(mClasses.size());
}

tresult PLUGIN_API PluginFactory::getClassInfo(int32 inIndex, PClassInfo* outInfo)
{
    const Entry* entry = Find(inIndex);
    if (entry == nullptr || outInfo == nullptr)
        return kInvalidArgument;
    std::memcpy(outInfo->cid, entry->mInfo.cid, sizeof(TUID));
    outInfo->cardinality = entry->mInfo.cardinality;
    CopyField(outInfo->category, entry->mInfo.category);
    CopyField(outInfo->name, entry->mInfo.name);
    return kResultOk;
}

tresult PLUGIN_API PluginFactory::getClassInfo2(int32 inIndex, PClassInfo2* outInfo)
{
    const Entry* entry = Find(inIndex);
    if (entry == nullptr || outInfo == nullptr)
        return kInvalidArgument;
    *outInfo = entry->mInfo;
    return kResultOk;
}

tresult PLUGIN_API PluginFactory::getClassInfoUnicode(int32 inIndex, PClassInfoW* outInfo)
{
    const Entry* entry = Find(inIndex);
    if (entry == nullptr || outInfo == nullptr)
        return kInvalidArgument;
    const PClassInfo2& info = entry->mInfo;
    std::memcpy(outInfo->cid, info.cid, sizeof(TUID));
    outInfo->cardinality = info.cardinality;
    CopyField(outInfo->category, info.category);
    WidenField(outInfo->name, info.name);
    outInfo->classFlags = info.classFlags;
    CopyField(outInfo->subCategories, info.subCategories);
    WidenField(outInfo->vendor, info.vendor);
    WidenField(outInfo->version, info.version);
    WidenField(outInfo->sdkVersion, info.sdkVersion);
    return kResultOk;
}

tresult PLUGIN_API PluginFactory::createInstance(FIDString inClassId, FIDString inInterfaceId, void** outObject)
{
    if (outObject == nullptr)
        return kInvalidArgument;
    *outObject = nullptr;
    if (inClassId == nullptr || inInterfaceId == nullptr)
        return kInvalidArgument;
    for (const Entry& entry : mClasses)
    {
        if (std::memcmp(entry.mInfo.cid, inClassId, sizeof(TUID)) != 0)
            continue;
        FUnknown* instance = entry.mCreate(nullptr);
        if (instance == nullptr)
            return kResultFalse;
        // The creation function's reference is handed over to the caller's interface.
        const tresult result = instance->queryInterface(inInterfaceId, outObject);
        instance->release();
        return result == kResultOk ? kResultOk : kNoInterface;
    }
    return kNoInterface;
}

tresult PLUGIN_API PluginFactory::setHostContext(FUnknown*)
{
    return kResultOk;
}

tresult PLUGIN_API PluginFactory::queryInterface(const TUID inIid, void** outObject)
{
    if (FUnknownPrivate::iidEqual(inIid, IPluginFactory::iid) || FUnknownPrivate::iidEqual(inIid, IPluginFactory2::iid) ||
        FUnknownPrivate::iidEqual(inIid, IPluginFactory3::iid) || FUnknownPrivate::iidEqual(inIid, FUnknown::iid))
    {
        addRef();
        *outObject = static_cast<IPluginFactory3*>(this);
        return kResultOk;
    }
    *outObject = nullptr;
    return kNoInterface;
}

uint32 PLUGIN_API PluginFactory::addRef()
{
    return ++mRefCount;
}

uint32 PLUGIN_API PluginFactory::release()
{
    const uint32 count = --mRefCount;
    if (count == 0)
        delete this;
    return count;
}
} // namespace Brevoni::WrapperLib
