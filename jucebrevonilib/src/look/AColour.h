#pragma once

#include "basictools/description/UIBuildContext.h"

#include "basictools/CSingleton.h"
#include "basictools/XMLTools.h"

#include <juce_graphics/juce_graphics.h>

#include <map>
#include <string>

namespace Brevoni::JuceBrevoniLib
{
// A colour field holding transparent white is unset: painters skip it and overrides
// of it do not apply.
inline constexpr juce::uint32 kUnsetColour = 0x00FFFFFFu;
inline bool IsUnsetColour(juce::Colour inColour)
{
    return inColour.getARGB() == kUnsetColour;
}

// The named colours of the user interface: a fixed table of defaults that the
// look-and-feel and the base components read by name, and the skins, each a set of
// text colours keyed by style name. Used on the message thread only.
class AColour : public CSingleton<AColour>
{
public:
    ~AColour() override = default;

    // An unknown name is logged and gives opaque red, so that a typo shows on screen
    // instead of stopping the interface.
    juce::Colour GetColour(const std::string& inName) const;
    // Only the names of the default table can be set; others throw.
    void SetColour(const std::string& inName, juce::Colour inColour);

    // Reads a "skin" element: its "style" children name a style and its colour.
    // Loading a skin name again merges the styles.
    void LoadSkin(const XMLNode* inSkin, const Brevoni::UIBuildContext& inContext);
    juce::Colour GetSkinColour(const std::string& inSkin, const std::string& inStyle) const;

    // A standard colour name, "white", or 6 (opaque) or 8 (ARGB) hexadecimal digits
    // after an optional "0x".
    static juce::Colour GetColourFromString(const std::string& inText);

private:
    friend class CSingleton<AColour>;
    AColour();

    using StyleColours = std::map<std::string, juce::Colour>;

    std::map<std::string, juce::Colour> mDefaultColours;
    std::map<std::string, StyleColours> mSkins;
};

// The colour of an attribute's value; a missing attribute throws.
juce::Colour GetColourFromAttribute(const XMLAttribute* inAttribute, const Brevoni::UIBuildContext& inContext);

// A colour constant of the context (by the text, then by the text with the string
// constants expanded), else the text parsed as a colour.
juce::Colour GetColourFromConstantOrValue(const Brevoni::UIBuildContext& inContext, const std::string& inText);

// The attribute on the element or its predefined style, else inDefault.
juce::Colour GetColourAttributeOrDefault(const std::string& inName, const XMLNode* inElement, const XMLNode* inStyle,
                                         juce::Colour inDefault, const Brevoni::UIBuildContext& inContext);

// For colours that arrive as text through slots: hexadecimal ARGB, alpha not forced.
// Text that is not such a number gives the unset colour (transparent white).
juce::Colour GetColourFromHexString(const std::string& inText);
} // namespace Brevoni::JuceBrevoniLib
