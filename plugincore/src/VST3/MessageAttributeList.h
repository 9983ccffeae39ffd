#pragma once

#include <pluginterfaces/vst/ivstattributes.h>

#include <atomic>
#include <cstdint>
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace Brevoni::WrapperLib
{
// The attribute list of the messages both components build themselves: the two
// components talk to each other directly, so their messages never need the host's
// message factory. Reference counted; deleted with its last reference.
class MessageAttributeList : public Steinberg::Vst::IAttributeList
{
public:
    MessageAttributeList() = default;
    virtual ~MessageAttributeList() = default;
    MessageAttributeList(const MessageAttributeList&) = delete;
    MessageAttributeList& operator=(const MessageAttributeList&) = delete;

    Steinberg::tresult PLUGIN_API setInt(AttrID inId, Steinberg::int64 inValue) override;
    Steinberg::tresult PLUGIN_API getInt(AttrID inId, Steinberg::int64& outValue) override;
    Steinberg::tresult PLUGIN_API setFloat(AttrID inId, double inValue) override;
    Steinberg::tresult PLUGIN_API getFloat(AttrID inId, double& outValue) override;
    Steinberg::tresult PLUGIN_API setString(AttrID inId, const Steinberg::Vst::TChar* inString) override;
    Steinberg::tresult PLUGIN_API getString(AttrID inId, Steinberg::Vst::TChar* outString,
                                            Steinberg::uint32 inSizeInBytes) override;
    Steinberg::tresult PLUGIN_API setBinary(AttrID inId, const void* inData, Steinberg::uint32 inSizeInBytes) override;
    Steinberg::tresult PLUGIN_API getBinary(AttrID inId, const void*& outData, Steinberg::uint32& outSizeInBytes) override;

    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID inIid, void** outObject) override;
    Steinberg::uint32 PLUGIN_API addRef() override;
    Steinberg::uint32 PLUGIN_API release() override;

private:
    using Bytes = std::vector<std::uint8_t>;
    using Value = std::variant<Steinberg::int64, double, std::u16string, Bytes>;

    std::map<std::string, Value> mValues;
    std::atomic<Steinberg::uint32> mRefCount{1};
};
} // namespace Brevoni::WrapperLib
