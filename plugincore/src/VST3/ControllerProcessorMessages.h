#pragma once

#include <pluginterfaces/vst/ivstattributes.h>
#include <pluginterfaces/vst/ivstmessage.h>

#include <cstdint>

// The codec of the messages the processor component and the edit controller send
// each other through their connection points. A value travels as the binary
// "setInternalParam": int32 parameter id, uint32 byte count n, then n bytes. The
// controller's "ContToProc" carries the in-process address of its mapping manager in
// exactly 8 bytes; its "restoredState" the archive of a restored state's values, for a
// processor that could not read its own half of that state. Both components live in one process, so integers and addresses
// travel in the machine's own byte order. Stateless; every failure is logged.
namespace Brevoni::WrapperLib::ControllerProcessorMessages
{
inline constexpr const char* kMessageId = "brevoniwrapperlibmsg";
inline constexpr const char* kInternalParamAttribute = "setInternalParam";
inline constexpr const char* kControllerLinkAttribute = "ContToProc";
inline constexpr const char* kHostValueAttribute = "hostValue";
inline constexpr const char* kRestoredStateAttribute = "restoredState";
inline constexpr std::uint32_t kHeaderSize = 8;
inline constexpr std::uint32_t kControllerLinkSize = 8;

// The message's attribute list when it carries our identifier; otherwise null.
Steinberg::Vst::IAttributeList* CheckWrapperMessage(Steinberg::Vst::IMessage* inMessage);

// outData points into the message's own storage, valid while the message lives.
bool ReadInternalParamMessage(Steinberg::Vst::IMessage* inMessage, std::int32_t* outId, const void** outData,
                              std::uint64_t* outSize);
// inScratch is the sender's own attribute list, used to stage the binary.
bool SendInternalParamMessage(std::int32_t inId, const void* inData, std::uint64_t inSize,
                              Steinberg::Vst::IMessage* ioMessage, Steinberg::Vst::IAttributeList* inScratch);

// A value the host holds and hands the processor in its blocks, sent by the controller
// too for a processor whose host runs none: the value message carries this mark.
bool MarkHostValue(Steinberg::Vst::IMessage* ioMessage);
bool IsHostValue(Steinberg::Vst::IMessage* inMessage);

bool ReadControllerLink(Steinberg::Vst::IMessage* inMessage, std::uint64_t* outAddress);
bool WriteControllerLink(std::uint64_t inAddress, Steinberg::Vst::IMessage* ioMessage);

// outData points into the message's own storage, valid while the message lives.
bool ReadRestoredState(Steinberg::Vst::IMessage* inMessage, const void** outData, std::uint32_t* outSize);
bool WriteRestoredState(const void* inData, std::uint32_t inSize, Steinberg::Vst::IMessage* ioMessage);
} // namespace Brevoni::WrapperLib::ControllerProcessorMessages
