#pragma once

#include <pluginterfaces/vst/ivstparameterchanges.h>

#include <utility>
#include <vector>

namespace Brevoni::WrapperLib
{
// One block's parameter changes that a host of our own hands to a VST3 processor: a
// queue per parameter, each with its points. Capacities are reserved once; a change
// beyond them is dropped, so filling it on the audio thread never allocates. The
// reference count is kept for the interface only: the owner holds it.
class BlockParameterChanges : public Steinberg::Vst::IParameterChanges
{
public:
    BlockParameterChanges(size_t inMaxParameters = 256, size_t inMaxPointsPerParameter = 64);
    virtual ~BlockParameterChanges() = default;

    Steinberg::int32 PLUGIN_API getParameterCount() override;
    Steinberg::Vst::IParamValueQueue* PLUGIN_API getParameterData(Steinberg::int32 inIndex) override;
    Steinberg::Vst::IParamValueQueue* PLUGIN_API addParameterData(const Steinberg::Vst::ParamID& inId,
                                                                 Steinberg::int32& outIndex) override;

    // A point for the parameter at the block's sample offset; false when full.
    bool Add(Steinberg::Vst::ParamID inId, Steinberg::int32 inSampleOffset, double inValue);
    // The parameter's only point, replacing any it had; false when full.
    bool Set(Steinberg::Vst::ParamID inId, Steinberg::int32 inSampleOffset, double inValue);
    void Clear();
    bool IsEmpty() const { return mUsed == 0; }

    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID inIid, void** outObject) override;
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }

private:
    class Queue : public Steinberg::Vst::IParamValueQueue
    {
    public:
        explicit Queue(size_t inCapacity);
        virtual ~Queue() = default;

        Steinberg::Vst::ParamID PLUGIN_API getParameterId() override { return mId; }
        Steinberg::int32 PLUGIN_API getPointCount() override;
        Steinberg::tresult PLUGIN_API getPoint(Steinberg::int32 inIndex, Steinberg::int32& outSampleOffset,
                                               Steinberg::Vst::ParamValue& outValue) override;
        Steinberg::tresult PLUGIN_API addPoint(Steinberg::int32 inSampleOffset, Steinberg::Vst::ParamValue inValue,
                                               Steinberg::int32& outIndex) override;

        Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID inIid, void** outObject) override;
        Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
        Steinberg::uint32 PLUGIN_API release() override { return 1; }

        Steinberg::Vst::ParamID mId = 0;
        std::vector<std::pair<Steinberg::int32, Steinberg::Vst::ParamValue>> mPoints;
    };

    std::vector<Queue> mQueues;
    size_t mUsed = 0;
};
} // namespace Brevoni::WrapperLib
