#pragma once

#include "MidiAssignmentConfig.h"

#include "basictools/XMLTools.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Brevoni::WrapperLib
{
// A parameter name to its identifier, -1 for a name it does not know. Only the owner's
// load of the controller set supplies one: shipped controller tables name parameters,
// user files carry identifiers.
using MidiNameResolver = std::function<int32_t(const std::string&)>;

// Appends a "midiconfig" element with one "assignment" per cell that binds a parameter,
// channel by channel. Takeover modes and parameter names are not written.
void MidiAssignmentConfigToXml(XMLDocument& ioDocument, XMLNode* ioParent, const MidiAssignmentConfig& inConfig);

// Appends one table per named "midiconfig" child of inElement, in file order. An
// assignment that cannot be read is logged and skipped; the rest of the file is read.
void GetMidiConfigsFromXmlDocument(std::vector<MidiAssignmentConfig>& outConfigs, const XMLNode* inElement,
                                   const MidiNameResolver& inResolver);
} // namespace Brevoni::WrapperLib
