#include "BrevoniProcessor/BlockParameterChanges.h"

namespace Brevoni::WrapperLib
{
using namespace Steinberg;

BlockParameterChanges::BlockParameterChanges(size_t inMaxParameters, size_t inMaxPointsPerParameter)
{
    mQueues.reserve(inMaxParameters);
    for (size_t i = 0; i < inMaxParameters; ++i)
        mQueues.emplace_back(inMaxPointsPerParameter);
}

int32 PLUGIN_API BlockParameterChanges::getParameterCount()
{
    return static_cast<int32>(mUsed);
}

Vst::IParamValueQueue* PLUGIN_API BlockParameterChanges::getParameterData(int32 inIndex)
{
    if (inIndex < 0 || static_cast<size_t>(inIndex) >= mUsed)
        return nullptr;
    return &mQueues[static_cast<size_t>(inIndex)];
}

Vst::IParamValueQueue* PLUGIN_API BlockParameterChanges::addParameterData(const Vst::ParamID& inId, int32& outIndex)
{
    for (size_t i = 0; i < mUsed; ++i)
    {
        if (mQueues[i].mId == inId)
        {
            outIndex = static_cast<int32>(i);
            return &mQueues[i];
        }
    }
    if (mUsed == mQueues.size())
        return nullptr;
    Queue& queue = mQueues[mUsed];
    queue.mId = inId;
    queue.mPoints.clear();
    outIndex = static_cast<int32>(mUsed++);
    return &queue;
}

bool BlockParameterChanges::Add(Vst::ParamID inId, int32 inSampleOffset, double inValue)
{
    int32 index = 0;
    Vst::IParamValueQueue* queue = addParameterData(inId, index);
    int32 pointIndex = 0;
    return queue != nullptr && queue->addPoint(inSampleOffset, inValue, pointIndex) == kResultOk;
}

bool BlockParameterChanges::Set(Vst::ParamID inId, int32 inSampleOffset, double inValue)
{
    int32 index = 0;
    if (addParameterData(inId, index) == nullptr)
        return false;
    Queue& queue = mQueues[static_cast<size_t>(index)];
    queue.mPoints.clear();
    int32 pointIndex = 0;
    return queue.addPoint(inSampleOffset, inValue, pointIndex) == kResultOk;
}

void BlockParameterChanges::Clear()
{
    mUsed = 0;
}

tresult PLUGIN_API BlockParameterChanges::queryInterface(const TUID inIid, void** outObject)
{
    if (FUnknownPrivate::iidEqual(inIid, Vst::IParameterChanges::iid) || FUnknownPrivate::iidEqual(inIid, FUnknown::iid))
    {
        *outObject = static_cast<Vst::IParameterChanges*>(this);
        return kResultOk;
    }
    *outObject = nullptr;
    return kNoInterface;
}

BlockParameterChanges::Queue::Queue(size_t inCapacity)
{
    mPoints.reserve(inCapacity);
}

int32 PLUGIN_API BlockParameterChanges::Queue::getPointCount()
{
    return static_cast<int32>(mPoints.size());
}

tresult PLUGIN_API BlockParameterChanges::Queue::getPoint(int32 inIndex, int32& outSampleOffset,
                                                         Vst::ParamValue& outValue)
{
    if (inIndex < 0 || static_cast<size_t>(inIndex) >= mPoints.size())
        return kInvalidArgument;
    outSampleOffset = mPoints[static_cast<size_t>(inIndex)].first;
    outValue = mPoints[static_cast<size_t>(inIndex)].second;
    return kResultOk;
}

tresult PLUGIN_API BlockParameterChanges::Queue::addPoint(int32 inSampleOffset, Vst::ParamValue inValue,
                                                         int32& outIndex)
{
    if (mPoints.size() == mPoints.capacity())
        return kOutOfMemory;
    outIndex = static_cast<int32>(mPoints.size());
    mPoints.emplace_back(inSampleOffset, inValue);
    return kResultOk;
}

tresult PLUGIN_API BlockParameterChanges::Queue::queryInterface(const TUID inIid, void** outObject)
{
    if (FUnknownPrivate::iidEqual(inIid, Vst::IParamValueQueue::iid) || FUnknownPrivate::iidEqual(inIid, FUnknown::iid))
    {
        *outObject = static_cast<Vst::IParamValueQueue*>(this);
        return kResultOk;
    }
    *outObject = nullptr;
    return kNoInterface;
}
} // namespace Brevoni::WrapperLib
