#pragma once

// The engine block record and its packets as the plug-in sees them. The records
// themselves are defined once, in the processor library's interface header, because
// the processor library reads them byte for byte; this header only names them in the
// plug-in's namespace and checks, on the plug-in's side of the build, the layout that
// the other library was compiled against.

#include "processor/interface/ProcessorInterface.h"

#include <cstddef>

namespace Brevoni::WrapperLib
{
using Processor::BrevoniProcessData;
using Processor::IProcessor;
using Processor::IProcessor_V2;
using Processor::IProcessor_V3;
using Processor::IProcessor_V4;
using Processor::IProcessorFactory;
using Processor::IProcessorHandler;
using Processor::MidiPacket;
using Processor::ParameterDataRecord;
using Processor::ParameterPacket;
using Processor::ProcessorInfo;
using Processor::ProcessorParamInfo;
using Processor::TransportInfo;

// Host blocks and engine blocks never exceed this many samples.
inline constexpr int kMaxBlockSamples = 4096;

static_assert(sizeof(BrevoniProcessData) == 200);
static_assert(offsetof(BrevoniProcessData, mTransport) == 0);
static_assert(offsetof(BrevoniProcessData, mTransport) + offsetof(TransportInfo, mSampleRate) == 4);
static_assert(offsetof(BrevoniProcessData, mTransport) + offsetof(TransportInfo, mTempo) == 8);
static_assert(offsetof(BrevoniProcessData, mTransport) + offsetof(TransportInfo, mPlaying) == 12);
static_assert(offsetof(BrevoniProcessData, mOutputs) == 16);
static_assert(offsetof(BrevoniProcessData, mInputs) == 24);
static_assert(offsetof(BrevoniProcessData, mInputChannelCount) == 32);
static_assert(offsetof(BrevoniProcessData, mOutputChannelCount) == 36);
static_assert(offsetof(BrevoniProcessData, mSampleCount) == 40);
static_assert(offsetof(BrevoniProcessData, mMidiCount) == 48);
static_assert(offsetof(BrevoniProcessData, mMidi) == 56);
static_assert(offsetof(BrevoniProcessData, mParameterCount) == 64);
static_assert(offsetof(BrevoniProcessData, mParameters) == 72);
static_assert(offsetof(BrevoniProcessData, mDataCount) == 80);
static_assert(offsetof(BrevoniProcessData, mData) == 88);
static_assert(offsetof(BrevoniProcessData, mOutputParameterCount) == 96);
static_assert(offsetof(BrevoniProcessData, mOutputParameters) == 104);
static_assert(offsetof(BrevoniProcessData, mOutputDataCount) == 112);
static_assert(offsetof(BrevoniProcessData, mOutputData) == 120);
static_assert(offsetof(BrevoniProcessData, mOutputMidiCount) == 128);
static_assert(offsetof(BrevoniProcessData, mOutputMidi) == 136);
static_assert(offsetof(BrevoniProcessData, mFeedback) == 144);
static_assert(offsetof(BrevoniProcessData, mFeedbackChannelCount) == 152);
static_assert(offsetof(BrevoniProcessData, mTransportV3) == 160);
static_assert(offsetof(BrevoniProcessData, mTransportV3) + offsetof(TransportInfo, mTempo) == 168);
static_assert(offsetof(BrevoniProcessData, mTransportV3) + offsetof(TransportInfo, mPlaying) == 172);
static_assert(offsetof(BrevoniProcessData, mMusicalPosition) == 176);
static_assert(offsetof(BrevoniProcessData, mAuxInputs) == 184);
static_assert(offsetof(BrevoniProcessData, mAuxChannelCount) == 192);

static_assert(sizeof(MidiPacket) == 16);
static_assert(offsetof(MidiPacket, mData1) == 1);
static_assert(offsetof(MidiPacket, mData2) == 2);
static_assert(offsetof(MidiPacket, mSampleOffset) == 4);
static_assert(offsetof(MidiPacket, mLength) == 8);

static_assert(sizeof(ParameterPacket) == 12);
static_assert(offsetof(ParameterPacket, mSampleOffset) == 4);
static_assert(offsetof(ParameterPacket, mValue) == 8);

static_assert(sizeof(ParameterDataRecord) == 24);
static_assert(offsetof(ParameterDataRecord, mSize) == 8);
static_assert(offsetof(ParameterDataRecord, mData) == 16);

static_assert(sizeof(ProcessorInfo) == 28);
static_assert(offsetof(ProcessorInfo, mFeedbackChannelCount) == 12);
static_assert(offsetof(ProcessorInfo, mBlockSize) == 16);
static_assert(offsetof(ProcessorInfo, mVersion) == 20);
static_assert(offsetof(ProcessorInfo, mAuxInputCount) == 24);

static_assert(sizeof(ProcessorParamInfo) == 288);
static_assert(offsetof(ProcessorParamInfo, mValuesNb) == 264);
static_assert(offsetof(ProcessorParamInfo, mType) == 272);
static_assert(offsetof(ProcessorParamInfo, mDataSize) == 280);

// The handler reads these members of the processor directly.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
static_assert(offsetof(IProcessor, mHandler) == 32);
static_assert(offsetof(IProcessor, mInfo) == 40);
#pragma GCC diagnostic pop
} // namespace Brevoni::WrapperLib
