#include "EditController/Vst2HostApplication.h"

#include "VST3/MessageAttributeList.h"
#include "VST3/WrapperMessage.h"

namespace Brevoni::WrapperLib
{
using namespace Steinberg;

tresult PLUGIN_API Vst2HostApplication::getName(Vst::String128 outName)
{
    size_t i = 0;
    for (; kName[i] != 0; ++i)
        outName[i] = static_cast<Vst::TChar>(kName[i]);
    outName[i] = 0;
    return kResultOk;
}

tresult PLUGIN_API Vst2HostApplication::createInstance(TUID inClassId, TUID inInterfaceId, void** outObject)
{
    *outObject = nullptr;
    if (FUnknownPrivate::iidEqual(inClassId, Vst::IMessage::iid) &&
        FUnknownPrivate::iidEqual(inInterfaceId, Vst::IMessage::iid))
    {
        *outObject = static_cast<Vst::IMessage*>(new WrapperMessage());
        return kResultOk;
    }
    if (FUnknownPrivate::iidEqual(inClassId, Vst::IAttributeList::iid) &&
        FUnknownPrivate::iidEqual(inInterfaceId, Vst::IAttributeList::iid))
    {
        *outObject = static_cast<Vst::IAttributeList*>(new MessageAttributeList());
        return kResultOk;
    }
    return kResultFalse;
}

tresult PLUGIN_API Vst2HostApplication::queryInterface(const TUID inIid, void** outObject)
{
    if (FUnknownPrivate::iidEqual(inIid, Vst::IHostApplication::iid) || FUnknownPrivate::iidEqual(inIid, FUnknown::iid))
    {
        addRef();
        *outObject = static_cast<Vst::IHostApplication*>(this);
        return kResultOk;
    }
    *outObject = nullptr;
    return kNoInterface;
}

uint32 PLUGIN_API Vst2HostApplication::addRef()
{
    return ++mRefCount;
}

uint32 PLUGIN_API Vst2HostApplication::release()
{
    const uint32 count = --mRefCount;
    if (count == 0)
        delete this;
    return count;
}
} // namespace Brevoni::WrapperLib
