#pragma once

#include "VST3/MessageAttributeList.h"

#include <pluginterfaces/base/smartpointer.h>
#include <pluginterfaces/vst/ivstmessage.h>

#include <atomic>
#include <string>

namespace Brevoni::WrapperLib
{
// A message one component builds for its peer's notify. Reference counted; deleted
// with its last reference, so a peer that keeps it a little longer stays safe.
class WrapperMessage : public Steinberg::Vst::IMessage
{
public:
    WrapperMessage();
    virtual ~WrapperMessage() = default;
    WrapperMessage(const WrapperMessage&) = delete;
    WrapperMessage& operator=(const WrapperMessage&) = delete;

    Steinberg::FIDString PLUGIN_API getMessageID() override;
    void PLUGIN_API setMessageID(Steinberg::FIDString inId) override;
    Steinberg::Vst::IAttributeList* PLUGIN_API getAttributes() override;

    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID inIid, void** outObject) override;
    Steinberg::uint32 PLUGIN_API addRef() override;
    Steinberg::uint32 PLUGIN_API release() override;

private:
    std::string mId;
    bool mHasId = false;
    Steinberg::IPtr<MessageAttributeList> mAttributes;
    std::atomic<Steinberg::uint32> mRefCount{1};
};
} // namespace Brevoni::WrapperLib
