#include "widgets/envelopes/IMultiPointEnvelopeEditor.h"

#include "look/AColour.h"

#include "basictools/CException.h"
#include "basictools/description/UIBuilderUtils.h"

#include <charconv>
#include <cstring>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
// Counts and scales are plain numbers read from their leading characters, whatever
// the locale: a text that does not start with a number reads as 0.
template <typename Number>
Number LeadingNumber(const XMLAttribute* inAttribute, Number inDefault)
{
    if (inAttribute == nullptr)
        return inDefault;
    const char* text = inAttribute->value();
    Number value{};
    if (std::from_chars(text, text + std::strlen(text), value).ec != std::errc())
        return Number{};
    return value;
}

const XMLAttribute* RequiredAttribute(const char* inName, const XMLNode& inElement, const XMLNode* inStyle)
{
    const XMLAttribute* attribute = GetAttributeNode(inName, &inElement, inStyle);
    if (attribute == nullptr)
        BREVONI_THROW(std::string("Attribute (") + inName + ") required not defined");
    return attribute;
}

bool PlainFlag(const char* inName, const XMLNode& inElement, const XMLNode* inStyle, bool inDefault)
{
    const XMLAttribute* attribute = GetAttributeNode(inName, &inElement, inStyle);
    return attribute != nullptr ? GetBoolAttribute(attribute, inElement.name()) : inDefault;
}
} // namespace

void IMultiPointEnvelopeEditor::ReadAttributes(const XMLNode& inElement, const Brevoni::UIBuildContext& inContext)
{
    ReadPointStyle(inElement, inContext);
    const XMLNode* style = GetPredefinedStyleNode(inElement.first_attribute("predefined-style"),
                                                  inContext.mPredefinedStyles, inContext.mStringConstants);
    mSegmentColour = GetColourFromAttribute(RequiredAttribute("segment-color", inElement, style), inContext);
    mMaxPoints = std::max(LeadingNumber(RequiredAttribute("max-points", inElement, style), 0), 0);
    mMinPoints = LeadingNumber(GetAttributeNode("min-points", &inElement, style), 2);
    mMaxTension = LeadingNumber(GetAttributeNode("max-tension", &inElement, style), 10.0f);
    mConstrainedLastPoint = PlainFlag("constrained-last-point", inElement, style, true);
    mDrawAlpha = PlainFlag("draw-alpha", inElement, style, true);
    if (GetAttributeNode("draw-alpha", &inElement, style) != nullptr)
        mPrettyAlpha = PlainFlag("pretty-alpha", inElement, style, false);
    mDrawGlow = PlainFlag("draw-glow", inElement, style, true);
    mFillBottom = PlainFlag("fill-bottom", inElement, style, true);
    mBipolar = PlainFlag("bipolar", inElement, style, false);
    mWidgetsScale = LeadingNumber(GetAttributeNode("widgets-scale", &inElement, style), 1.0f);
    mSetValueOnMouseUp = GetBoolAttributeOrDefault("set-value-on-mouse-up", &inElement, style, false, inContext);
    AllocateCache();
}
} // namespace Brevoni::JuceBrevoniLib
