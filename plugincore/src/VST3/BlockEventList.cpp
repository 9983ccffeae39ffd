#include "VST3/BlockEventList.h"

namespace Brevoni::WrapperLib
{
using namespace Steinberg;

BlockEventList::BlockEventList(size_t inCapacity)
{
    mEvents.reserve(inCapacity);
}

int32 PLUGIN_API BlockEventList::getEventCount()
{
    return static_cast<int32>(mEvents.size());
}

tresult PLUGIN_API BlockEventList::getEvent(int32 inIndex, Vst::Event& outEvent)
{
    if (inIndex < 0 || inIndex >= static_cast<int32>(mEvents.size()))
        return kInvalidArgument;
    outEvent = mEvents[static_cast<size_t>(inIndex)];
    return kResultOk;
}

tresult PLUGIN_API BlockEventList::addEvent(Vst::Event& inEvent)
{
    if (mEvents.size() == mEvents.capacity())
        return kOutOfMemory;
    mEvents.push_back(inEvent);
    return kResultOk;
}

tresult PLUGIN_API BlockEventList::queryInterface(const TUID inIid, void** outObject)
{
    if (FUnknownPrivate::iidEqual(inIid, Vst::IEventList::iid) || FUnknownPrivate::iidEqual(inIid, FUnknown::iid))
    {
        *outObject = static_cast<Vst::IEventList*>(this);
        return kResultOk;
    }
    *outObject = nullptr;
    return kNoInterface;
}
} // namespace Brevoni::WrapperLib
