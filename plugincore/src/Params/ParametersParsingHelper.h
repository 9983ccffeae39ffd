#pragma once

#include "Params/ItemListEntry.h"
#include "Params/ParamDescriptor.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>

namespace Brevoni::WrapperLib
{
class InstrumentParamDesc;

// Appends finished descriptors to one of an instrument's two lists while its
// description file is read, enforcing the rules the host relies on: names are unique
// over both lists, and once a VST parameter is not automatable none after it may be
// (hosts expect the automatable parameters first). Any breach throws CException and
// fails the whole load.
struct ParametersParsingHelper
{
    ParametersParsingHelper(InstrumentParamDesc& ioInstrument, bool inIsVst, bool inWithMidiCCHelpers,
                            const std::string& inMainInstanceName);
    virtual ~ParametersParsingHelper() = default;

    // Called with every parameter read from a "param" element, before it is added.
    virtual void OnParamRead(ParamDescriptor& ioDescriptor, const rapidxml::xml_node<char>* inElement);

    void AddParameter(ParamDescriptor&& inDescriptor);
    // inIsFirstMidiCCHelper: the descriptor opens the MIDI controller helper block.
    void AddParameterCopy(const ParamDescriptor& inDescriptor, bool inIsFirstMidiCCHelper);

    // Replaces each "IDX_<block>" in inText by the number that follows <block> in
    // inBlockPath, plus inOffset: "Level IDX_Osc" in block "Osc2_Env1" is "Level 2".
    static std::string ResolveBlockIndexName(const std::string& inText, const std::string& inBlockPath, int32_t inOffset);

    InstrumentParamDesc& instrument;
    std::set<std::string> names;
    // Parameters one pass over a list or block element produces (one instance for a block).
    std::map<const rapidxml::xml_node<char>*, uint64_t> countCache;
    bool isVst;
    bool withMidiCCHelpers;
    bool allAutomatableSoFar = true;
    std::string mainInstanceName;

private:
    void Append(ParamDescriptor inDescriptor, bool inIsFirstMidiCCHelper);
};
} // namespace Brevoni::WrapperLib
