#pragma once

#include "basictools/description/AliasedNode.h"
#include "basictools/description/DescriptionConstants.h"

#include "basictools/XMLTools.h"

#include <functional>
#include <string>
#include <vector>

// Array constructs of a description: an "array" element, or any element with
// "replace" or "group" children, duplicates child elements once per value of one
// or more aliases. An alias must be declared as a string constant beforehand; each
// duplicate writes it, and it keeps the last duplicate's value afterwards.
namespace Brevoni
{
using ElementVisitor = std::function<void(XMLNode*)>;

// The duplicates of the construct, in reading order: the element itself and then
// each "group" child are targets; each "replace" child of a target yields one
// duplicate per value of its range (or per "item" and value).
std::vector<AliasedNode> ReplaceNodeGetListOfAliasMap(XMLNode& inElement, const DescriptionConstants& inContext);

// Writes one duplicate's aliases into the string constants, each expanded with the
// constants as they stand.
void ApplyAliasConstants(const ConstantMap& inAliases, ConstantMap& ioStringConstants);

// Visits the children of every duplicate (all but "replace", or only those named
// inFilter) with its aliases applied. Structure elements among them are handed over
// as they are. With inNumericAliases, aliases whose text is a number also become
// numeric constants.
void ForEachAliasedNode(XMLNode& inElement, DescriptionConstants& ioContext, const std::string& inFilter,
                        const ElementVisitor& inVisitor, bool inNumericAliases);
} // namespace Brevoni
