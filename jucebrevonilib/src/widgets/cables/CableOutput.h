#pragma once

#include "DeclarativeUI/smart/SmartComponent.h"

#include <juce_graphics/juce_graphics.h>

#include <string>

namespace Brevoni::JuceBrevoniLib
{
namespace DeclarativeUI
{
class ComponentRegistry;
struct ComponentCreation;
} // namespace DeclarativeUI

// The socket of one connection target ("cableoutput"): the value of the connection
// parameters whose name is its target. Every cable joined to it takes its colour.
class CableOutput : public DeclarativeUI::SmartComponent
{
public:
    struct Target
    {
        std::string mName;
        juce::Colour mCableColour{0u};
    };

    static void RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry);
    // "out-target" (required, the element's own, constants expanded) and "cable-color".
    static Target ReadTarget(const DeclarativeUI::ComponentCreation& inCreation);

    CableOutput(const std::string& inName, Target inTarget);

    const std::string& GetTarget() const { return mTarget.mName; }
    juce::Colour GetCableColour() const { return mTarget.mCableColour; }
    // The border marks a socket that can take the cable being dragged.
    void ShowBorder(bool inShown);
    bool IsBorderShown() const { return mBorder; }

private:
    Target mTarget;
};
} // namespace Brevoni::JuceBrevoniLib
