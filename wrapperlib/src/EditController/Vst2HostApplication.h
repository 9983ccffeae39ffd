#pragma once

#include <pluginterfaces/vst/ivsthostapplication.h>

#include <atomic>

namespace Brevoni::WrapperLib
{
// The host context the VST2 wrapper gives the VST3 components it drives: its name
// tells the processor component that a VST2 host sits behind it, and it makes the
// messages the components exchange.
class Vst2HostApplication : public Steinberg::Vst::IHostApplication
{
public:
    static constexpr const char* kName = "VST2 Wrapper";

    Vst2HostApplication() = default;
    virtual ~Vst2HostApplication() = default;

    Steinberg::tresult PLUGIN_API getName(Steinberg::Vst::String128 outName) override;
    Steinberg::tresult PLUGIN_API createInstance(Steinberg::TUID inClassId, Steinberg::TUID inInterfaceId,
                                                 void** outObject) override;

    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID inIid, void** outObject) override;
    Steinberg::uint32 PLUGIN_API addRef() override;
    Steinberg::uint32 PLUGIN_API release() override;

private:
    std::atomic<Steinberg::uint32> mRefCount{1};
};
} // namespace Brevoni::WrapperLib
