#pragma once

#include "Params/MappingDest.h"
#include "Params/ParamMappingInstrumentData.h"
#include "basictools/XMLTools.h"

#include <array>
#include <cstddef>
#include <vector>

// Readers of the entries of "mapping.pref.xml": the destinations of a family's page,
// the links, names, displays and bipolar parameters of an instrument or slot, and
// conditions. Numbers are read strictly and their errors, like missing required
// attributes, end the read with an exception.
namespace Brevoni::WrapperLib::MappingDataReader
{
inline constexpr size_t kNbMappingIndexes = 45;
using InstrumentDataArray = std::array<ParamMappingInstrumentData, kNbMappingIndexes>;

// Every "instrument" child of a family's "param" element, each into the page of its
// instrument index. False, after a log line, on an unknown instrument or one without
// destinations; the instruments after it are not read.
bool ReadInstrumentsMappingData(const XMLNode* inParam, std::vector<MappingPage>& ioPages,
                                InstrumentDataArray& ioInstrumentData);
// Replaces page inIndex and the lists of instrument record inIndex; true when the page
// holds a destination afterwards.
bool ReadInstrumentMappingData(const XMLNode* inElement, std::vector<MappingPage>& ioPages,
                               InstrumentDataArray& ioInstrumentData, size_t inIndex);
// False when the element is no condition. inLoopIndex (-1: none) replaces "IDX".
bool ReadMappingCondition(const XMLNode* inElement, MappingCondition& outCondition, int inLoopIndex);
} // namespace Brevoni::WrapperLib::MappingDataReader
