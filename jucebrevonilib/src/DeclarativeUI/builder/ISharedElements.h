#pragma once

#include "basictools/XMLTools.h"

namespace Brevoni::JuceBrevoniLib::DeclarativeUI
{
class SmartComponent;

// Elements of a description's "sharedcomponents" that a room built after the builder
// makes: the builder holds one of these per room for its life and asks each of them
// in turn. What they make lives until the next build or the builder's end.
class ISharedElements
{
public:
    virtual ~ISharedElements() = default;

    // Whether the element is one of these, which is then built. A bad description
    // throws CException.
    virtual bool BuildSharedElement(XMLNode& inElement) = 0;
    // A build starts: forgets what the previous one made.
    virtual void Reset() {}
    // The components of the build exist. Throws CException for a bad description.
    virtual void ComponentsBuilt() {}
    // A named component was added to the tree.
    virtual void ComponentAdded(SmartComponent& /*inComponent*/) {}
};
} // namespace Brevoni::JuceBrevoniLib::DeclarativeUI
