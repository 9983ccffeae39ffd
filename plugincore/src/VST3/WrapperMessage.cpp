#include "VST3/WrapperMessage.h"

namespace Brevoni::WrapperLib
{
using namespace Steinberg;

WrapperMessage::WrapperMessage() : mAttributes(owned(new MessageAttributeList()))
{
}

FIDString PLUGIN_API WrapperMessage::getMessageID()
{
    return mHasId ? mId.c_str() : nullptr;
}

void PLUGIN_API WrapperMessage::setMessageID(FIDString inId)
{
    mHasId = inId != nullptr;
    mId = mHasId ? inId : "";
}

Vst::IAttributeList* PLUGIN_API WrapperMessage::getAttributes()
{
    return mAttributes;
}

tresult PLUGIN_API WrapperMessage::queryInterface(const TUID inIid, void** outObject)
{
    if (FUnknownPrivate::iidEqual(inIid, Vst::IMessage::iid) || FUnknownPrivate::iidEqual(inIid, FUnknown::iid))
    {
        addRef();
        *outObject = static_cast<Vst::IMessage*>(this);
        return kResultOk;
    }
    *outObject = nullptr;
    return kNoInterface;
}

uint32 PLUGIN_API WrapperMessage::addRef()
{
    return ++mRefCount;
}

uint32 PLUGIN_API WrapperMessage::release()
{
    const uint32 count = --mRefCount;
    if (count == 0)
        delete this;
    return count;
}
} // namespace Brevoni::WrapperLib
