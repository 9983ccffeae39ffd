#pragma once

// The engine block record and its packets as the plug-in sees them. The records
// themselves are defined once, in the processor library's interface header, because
// the processor library reads them byte for byte; that header checks their layout in
// both libraries' builds, and this one only names them in the plug-in's namespace.

#include "processor/interface/ProcessorInterface.h"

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
} // namespace Brevoni::WrapperLib
