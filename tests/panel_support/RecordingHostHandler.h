#pragma once

#include <pluginterfaces/vst/ivsteditcontroller.h>

#include <string>
#include <vector>

namespace Brevoni::WrapperLib::Testing
{
// The host's component handler as a list of what it was told, in order: "begin id",
// "perform id value", "end id".
class RecordingHostHandler : public Steinberg::Vst::IComponentHandler
{
public:
    Steinberg::tresult PLUGIN_API beginEdit(Steinberg::Vst::ParamID inId) override
    {
        mCalls.push_back("begin " + std::to_string(inId));
        return Steinberg::kResultOk;
    }
    Steinberg::tresult PLUGIN_API performEdit(Steinberg::Vst::ParamID inId, Steinberg::Vst::ParamValue inValue) override
    {
        mCalls.push_back("perform " + std::to_string(inId) + " " + std::to_string(inValue));
        return Steinberg::kResultOk;
    }
    Steinberg::tresult PLUGIN_API endEdit(Steinberg::Vst::ParamID inId) override
    {
        mCalls.push_back("end " + std::to_string(inId));
        return Steinberg::kResultOk;
    }
    Steinberg::tresult PLUGIN_API restartComponent(Steinberg::int32) override { return Steinberg::kResultOk; }
    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID, void** outObject) override
    {
        *outObject = nullptr;
        return Steinberg::kNoInterface;
    }
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }

    std::vector<std::string> mCalls;
};
} // namespace Brevoni::WrapperLib::Testing
