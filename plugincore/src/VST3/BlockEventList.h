#pragma once

#include <pluginterfaces/vst/ivstevents.h>

#include <atomic>
#include <vector>

namespace Brevoni::WrapperLib
{
// The events of one block that a host of our own (the VST2 wrapper, tests) hands to a
// VST3 processor. Capacity is reserved once; adding beyond it drops the event, so
// filling it on the audio thread never allocates. Lives as long as its owner: the
// reference count is kept for the interface only.
class BlockEventList : public Steinberg::Vst::IEventList
{
public:
    explicit BlockEventList(size_t inCapacity = 1024);
    virtual ~BlockEventList() = default;

    Steinberg::int32 PLUGIN_API getEventCount() override;
    Steinberg::tresult PLUGIN_API getEvent(Steinberg::int32 inIndex, Steinberg::Vst::Event& outEvent) override;
    Steinberg::tresult PLUGIN_API addEvent(Steinberg::Vst::Event& inEvent) override;

    void Clear() { mEvents.clear(); }

    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID inIid, void** outObject) override;
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }

private:
    std::vector<Steinberg::Vst::Event> mEvents;
};
} // namespace Brevoni::WrapperLib
