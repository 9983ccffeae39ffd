#pragma once

#include "basictools/description/ArrayConstructs.h"
#include "basictools/description/DescriptionConstants.h"

#include "basictools/XMLTools.h"

#include <string>

// The structure elements of a description ("for", "if", "with" and the array
// constructs) are expanded while a list of child elements is read, never built. The
// walk writes loop variables and aliases into the constants, so that the attribute
// readers of the visited elements see them. It knows nothing of what the elements
// become: every list of a description (components, actions, layout items, the
// parameter actions of an actions file...) is read through it.
namespace Brevoni
{
enum WalkFlags : unsigned
{
    // Loop variables and numeric aliases also become numeric constants, so that
    // arithmetic expressions can use them.
    kWalkNumericAliases = 1,
    // Every "for" and "array" child with a "title" is timed on the "timing" channel.
    kWalkTiming = 2,
    // Lists that do not support array constructs refuse them.
    kWalkNoArrays = 4
};

// Visits the expanded children of inElement in document order; a non-empty filter
// selects the visited elements by name (structure elements are expanded whatever it is).
void ForEachChildNode(XMLNode& inElement, DescriptionConstants& ioContext, const std::string& inFilter,
                      const ElementVisitor& inVisitor, unsigned inFlags);

void ForEachChildNodeExpanded(XMLNode& inElement, DescriptionConstants& ioContext, const ElementVisitor& inVisitor,
                              unsigned inFlags);
} // namespace Brevoni
