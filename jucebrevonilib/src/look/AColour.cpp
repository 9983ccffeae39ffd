#include "look/AColour.h"

#include "basictools/description/UIBuilderUtils.h"

#include "basictools/CException.h"
#include "basictools/CLog.h"
#include "basictools/StringTools.h"

#include <cctype>
#include <cstdint>
#include <stdexcept>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
constexpr const char* kLocation = "jucebrevonilib/src/AColour";
constexpr std::uint32_t kOpaque = 0xFF000000u;

int HexDigitValue(char inCharacter)
{
    if (inCharacter >= '0' && inCharacter <= '9')
        return inCharacter - '0';
    if (inCharacter >= 'a' && inCharacter <= 'f')
        return inCharacter - 'a' + 10;
    if (inCharacter >= 'A' && inCharacter <= 'F')
        return inCharacter - 'A' + 10;
    return -1;
}

// The rules of a 32-bit unsigned base-16 conversion: leading blanks, a sign, an
// optional "0x", then the digits up to the first other character. A colour has at
// most eight digits; a longer number is out of range whatever a wider type could hold.
std::uint32_t ParseHexColourValue(const std::string& inText)
{
    std::size_t at = 0;
    while (at < inText.size() && std::isspace(static_cast<unsigned char>(inText[at])) != 0)
        ++at;
    bool negative = false;
    if (at < inText.size() && (inText[at] == '+' || inText[at] == '-'))
        negative = inText[at++] == '-';
    // "0x" not followed by a digit is the number 0 followed by other text.
    if (at + 2 < inText.size() && inText[at] == '0' && (inText[at + 1] == 'x' || inText[at + 1] == 'X')
        && HexDigitValue(inText[at + 2]) >= 0)
        at += 2;
    std::uint64_t value = 0;
    int digits = 0;
    for (; at < inText.size() && HexDigitValue(inText[at]) >= 0; ++at, ++digits)
    {
        if (digits == 8)
            throw std::out_of_range("colour value longer than 8 hexadecimal digits: " + inText);
        value = value * 16 + static_cast<std::uint64_t>(HexDigitValue(inText[at]));
    }
    if (digits == 0)
        throw std::invalid_argument("Attribute color malformed " + inText + " (no hexadecimal digits)");
    const auto result = static_cast<std::uint32_t>(value);
    return negative ? static_cast<std::uint32_t>(0u - result) : result;
}

bool HasHexPrefix(const std::string& inText)
{
    return inText.size() >= 2 && inText[0] == '0' && (inText[1] == 'x' || inText[1] == 'X');
}
} // namespace

AColour::AColour()
    : mDefaultColours{
        {"combobox-text", juce::Colour(0xFFFFFFFFu)},
        {"combobox-bg", juce::Colour(0xFF050505u)},
        {"popupmenu-bg", juce::Colour(0xFF2A2F39u)},
        {"popupmenu-active-bg", juce::Colour(0xFFD3D3D3u)},
        {"popupmenu-text", juce::Colour(0xFFD3D3D3u)},
        {"popupmenu-active-text", juce::Colour(0xFF2A2F39u)},
        {"scrollbar-bg", juce::Colour(kUnsetColour)},
        {"scrollbar-thumb", juce::Colour(0xFF6B6B6Fu)},
        {"label-passive", juce::Colour(0xFF7AACDEu)},
        {"label-active-blue", juce::Colour(0xFFBFDFFFu)},
        {"label-active-orange", juce::Colour(0xFFFF9900u)},
        {"bg-darkblue", juce::Colour(0xFF0F1D2Au)},
        {"glint-darkgrey", juce::Colour(0xFF1A1A1Au)},
        {"glint-grey", juce::Colour(0xFFD1D1D1u)},
        {"glint-blue", juce::Colour(0xFF008FF7u)},
        {"sc-default-text", juce::Colour(0xFF000000u)},
        {"sc-hover", juce::Colour(kUnsetColour)},
        {"window-bg", juce::Colour(0xFF27272Du)},
        {"window-title-text", juce::Colour(0xFFB3B3B3u)},
        {"window-title-text-inactive", juce::Colour(0xFFB3B3B3u)},
        {"window-title-bg", juce::Colour(0xFF111015u)},
    }
{
}

juce::Colour AColour::GetColour(const std::string& inName) const
{
    if (const auto found = mDefaultColours.find(inName); found != mDefaultColours.end())
        return found->second;
    BREVONI_LOG("gui", CLog::kError, "Colour " << inName << " not found.");
    return juce::Colour(0xFFFF0000u);
}

void AColour::SetColour(const std::string& inName, juce::Colour inColour)
{
    const auto found = mDefaultColours.find(inName);
    if (found == mDefaultColours.end())
        throw CException("Colour " + inName + " not defined.", "Brevoni::JuceBrevoniLib::AColour::SetColour", __LINE__);
    found->second = inColour;
}

void AColour::LoadSkin(const XMLNode* inSkin, const Brevoni::UIBuildContext& inContext)
{
    const XMLAttribute* skinName = inSkin->first_attribute("name");
    ThrowIfAttributeMissing(skinName, kLocation, __LINE__, "name", "skin");
    const XMLNode* style = inSkin->first_node("style");
    // Styles read before a faulty one stay: the description fails as a whole anyway.
    for (; style != nullptr; style = style->next_sibling())
    {
        const XMLAttribute* styleName = style->first_attribute("name");
        ThrowIfAttributeMissing(styleName, kLocation, __LINE__, "name", std::string("skin ") + skinName->value());
        const juce::Colour colour = GetColourFromAttribute(style->first_attribute("color"), inContext);
        mSkins[skinName->value()][styleName->value()] = colour;
    }
}

juce::Colour AColour::GetSkinColour(const std::string& inSkin, const std::string& inStyle) const
{
    const auto skin = mSkins.find(inSkin);
    if (skin == mSkins.end())
        throw CException("This skin doesn't exist", kLocation, __LINE__);
    const auto style = skin->second.find(inStyle);
    if (style == skin->second.end())
        throw CException("This font style doesn't exist", kLocation, __LINE__);
    return style->second;
}

juce::Colour AColour::GetColourFromString(const std::string& inText)
{
    const juce::Colour named = juce::Colours::findColourForName(juce::String::fromUTF8(inText.c_str()),
                                                                juce::Colours::white);
    if (named != juce::Colours::white)
        return named;
    if (inText == "white")
        return juce::Colours::white;
    const std::size_t digits = inText.size() - (HasHexPrefix(inText) ? 2 : 0);
    if (digits == 6)
        return juce::Colour(ParseHexColourValue(inText) | kOpaque);
    if (digits == 8)
        return juce::Colour(ParseHexColourValue(inText));
    throw CException("Attribute color malformed " + inText, kLocation, __LINE__);
}

juce::Colour GetColourFromAttribute(const XMLAttribute* inAttribute, const Brevoni::UIBuildContext& inContext)
{
    if (inAttribute == nullptr)
        throw CException("Attribute color empty - should be tested before calling function", kLocation, __LINE__);
    return GetColourFromConstantOrValue(inContext, inAttribute->value());
}

juce::Colour GetColourFromConstantOrValue(const Brevoni::UIBuildContext& inContext, const std::string& inText)
{
    const auto& constants = inContext.mColourConstants;
    if (const auto found = constants.find(inText); found != constants.end())
        return juce::Colour(found->second);
    const std::string expanded = ExpandConstants(inText, inContext.mStringConstants);
    if (const auto found = constants.find(expanded); found != constants.end())
        return juce::Colour(found->second);
    try
    {
        return AColour::GetColourFromString(inText);
    }
    catch (...)
    {
        return AColour::GetColourFromString(expanded);
    }
}

juce::Colour GetColourAttributeOrDefault(const std::string& inName, const XMLNode* inElement, const XMLNode* inStyle,
                                         juce::Colour inDefault, const Brevoni::UIBuildContext& inContext)
{
    const XMLAttribute* attribute = Brevoni::GetAttributeNode(inName, inElement, inStyle);
    return attribute == nullptr ? inDefault : GetColourFromAttribute(attribute, inContext);
}

juce::Colour GetColourFromHexString(const std::string& inText)
{
    try
    {
        return juce::Colour(ParseHexColourValue(inText));
    }
    catch (const std::logic_error&)
    {
        return juce::Colour(kUnsetColour);
    }
}
} // namespace Brevoni::JuceBrevoniLib
