#include "look/AColour.h"
#include "GuiTestSupport.h"
#include "common/DescriptionTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>

using namespace Brevoni;
using namespace Brevoni::JuceBrevoniLib;
using Brevoni::UIBuildContext;
using TestSupport::FixtureDocument;
using TestSupport::LogCapture;
using TestSupport::MessageOf;

namespace
{
class Colours : public TestSupport::InterfaceTest
{
protected:
    Colours()
    {
        mContext.mColourConstants = {{"BRAND", 0xFF123456u}, {"red", 0xFF00FF00u}};
        mContext.mStringConstants = {{"$THEME", "BRAND"}, {"$GREEN", "00FF00"}};
    }

    // The colour read, or the text of what was thrown.
    template <typename Read>
    static std::string Outcome(Read inRead)
    {
        try
        {
            return juce::String::toHexString(static_cast<int>(inRead().getARGB())).toStdString();
        }
        catch (const CException& error)
        {
            return MessageOf(error);
        }
    }

    static std::string Hex(std::uint32_t inArgb)
    {
        return juce::String::toHexString(static_cast<int>(inArgb)).toStdString();
    }

    UIBuildContext mContext;
    FixtureDocument mFixture{"colours.xml"};
};

TEST_F(Colours, LiteralValuesAreNamesOrSixOrEightHexadecimalDigits)
{
    const struct
    {
        const char* mText;
        std::string mExpected;
    } cases[] = {
        {"white", Hex(0xFFFFFFFFu)},
        {"red", Hex(0xFFFF0000u)},
        {"red ", Hex(0xFFFF0000u)},
        {"CornflowerBlue", Hex(0xFF6495EDu)},
        {"0xff0000", Hex(0xFFFF0000u)},
        {"0XFF0000", Hex(0xFFFF0000u)},
        {"FF0000", Hex(0xFFFF0000u)},
        {"80FF0000", Hex(0x80FF0000u)},
        {"0x00000000", Hex(0x00000000u)},
        // Found as white by name, but not the exact text "white": five characters of hex.
        {"White", "Attribute color malformed White"},
        {"#FF0000", "Attribute color malformed #FF0000"},
        {"FF00", "Attribute color malformed FF00"},
        {"0x1FF000000", "Attribute color malformed 0x1FF000000"},
        {"", "Attribute color malformed "},
    };
    for (const auto& colourCase : cases)
    {
        SCOPED_TRACE(colourCase.mText);
        EXPECT_EQ(Outcome([&] { return AColour::GetColourFromString(colourCase.mText); }), colourCase.mExpected);
    }
    EXPECT_THROW(AColour::GetColourFromString("GGGGGG"), std::invalid_argument);
}

TEST_F(Colours, HexTextFromSlotsKeepsItsAlphaAndRefusesWhatIsNoColour)
{
    const struct
    {
        const char* mText;
        std::uint32_t mExpected;
    } cases[] = {
        {"ff00ff00", 0xFF00FF00u},
        {"0x80112233", 0x80112233u},
        {"112233", 0x00112233u},
        {"ff00ff00 and more", 0xFF00FF00u},
        {"xyz", 0x00FFFFFFu},
        {"", 0x00FFFFFFu},
        // Nine digits: a wider integer would hold them and keep the low 32 bits.
        {"1ff00ff00", 0x00FFFFFFu},
        {"0x0ff00ff00", 0x00FFFFFFu},
    };
    for (const auto& hexCase : cases)
    {
        SCOPED_TRACE(hexCase.mText);
        EXPECT_EQ(GetColourFromHexString(hexCase.mText).getARGB(), hexCase.mExpected);
    }
}

TEST_F(Colours, ConstantsOfTheContextComeBeforeParsing)
{
    const struct
    {
        const char* mText;
        std::string mExpected;
    } cases[] = {
        {"BRAND", Hex(0xFF123456u)},
        // A colour constant wins over the standard name it shadows.
        {"red", Hex(0xFF00FF00u)},
        // A string constant naming a colour constant.
        {"$THEME", Hex(0xFF123456u)},
        // Not a colour as written, but its expansion is.
        {"$GREEN", Hex(0xFF00FF00u)},
        {"blue", Hex(0xFF0000FFu)},
        {"$NOPE", "Attribute color malformed $NOPE"},
    };
    for (const auto& constantCase : cases)
    {
        SCOPED_TRACE(constantCase.mText);
        EXPECT_EQ(Outcome([&] { return GetColourFromConstantOrValue(mContext, constantCase.mText); }),
                  constantCase.mExpected);
    }
}

TEST_F(Colours, AttributesAreReadFromTheElementOrItsStyle)
{
    XMLNode* widget = mFixture.GetCase("plain");
    XMLNode* style = mFixture.GetRoot()->first_node("styles")->first_node("style");
    const juce::Colour unset(0x00FFFFFFu);
    EXPECT_EQ(GetColourAttributeOrDefault("fg", widget, style, unset, mContext).getARGB(), 0x80102030u);
    EXPECT_EQ(GetColourAttributeOrDefault("bg", widget, style, unset, mContext).getARGB(), 0xFF123456u);
    EXPECT_EQ(GetColourAttributeOrDefault("none", widget, style, unset, mContext), unset);
    EXPECT_EQ(Outcome([&] { return GetColourFromAttribute(nullptr, mContext); }),
              "Attribute color empty - should be tested before calling function");
}

TEST_F(Colours, TheDefaultTableHasItsTwentyOneNamesAndNoOthers)
{
    LogCapture log;
    AColour* colours = AColour::GetInstance();
    const struct
    {
        const char* mName;
        std::uint32_t mArgb;
    } defaults[] = {
        {"combobox-text", 0xFFFFFFFFu},       {"combobox-bg", 0xFF050505u},
        {"popupmenu-bg", 0xFF2A2F39u},        {"popupmenu-active-bg", 0xFFD3D3D3u},
        {"popupmenu-text", 0xFFD3D3D3u},      {"popupmenu-active-text", 0xFF2A2F39u},
        {"scrollbar-bg", 0x00FFFFFFu},        {"scrollbar-thumb", 0xFF6B6B6Fu},
        {"label-passive", 0xFF7AACDEu},       {"label-active-blue", 0xFFBFDFFFu},
        {"label-active-orange", 0xFFFF9900u}, {"bg-darkblue", 0xFF0F1D2Au},
        {"glint-darkgrey", 0xFF1A1A1Au},      {"glint-grey", 0xFFD1D1D1u},
        {"glint-blue", 0xFF008FF7u},          {"sc-default-text", 0xFF000000u},
        {"sc-hover", 0x00FFFFFFu},            {"window-bg", 0xFF27272Du},
        {"window-title-text", 0xFFB3B3B3u},   {"window-title-text-inactive", 0xFFB3B3B3u},
        {"window-title-bg", 0xFF111015u},
    };
    for (const auto& entry : defaults)
        EXPECT_EQ(colours->GetColour(entry.mName).getARGB(), entry.mArgb) << entry.mName;
    EXPECT_TRUE(log.mEntries.empty());

    // An unknown name shows as red, is logged on every call and is never added.
    EXPECT_EQ(colours->GetColour("nope").getARGB(), 0xFFFF0000u);
    EXPECT_EQ(colours->GetColour("nope").getARGB(), 0xFFFF0000u);
    EXPECT_EQ(log.mEntries.size(), 2u);
    EXPECT_TRUE(log.Has("gui", "error", "Colour nope not found.", "Brevoni::JuceBrevoniLib::AColour::GetColour"));

    colours->SetColour("combobox-bg", juce::Colour(0xFF010203u));
    EXPECT_EQ(colours->GetColour("combobox-bg").getARGB(), 0xFF010203u);
    try
    {
        colours->SetColour("nope", juce::Colours::blue);
        FAIL() << "an unknown name was set";
    }
    catch (const CException& error)
    {
        EXPECT_EQ(std::string(error.what()).rfind("Colour nope not defined.(Brevoni::JuceBrevoniLib::AColour::SetColour",
                                                  0),
                  0u)
            << error.what();
    }
}

TEST_F(Colours, SkinsMergeAndKeepWhatWasReadBeforeAFault)
{
    AColour* colours = AColour::GetInstance();
    std::vector<XMLNode*> skins;
    for (XMLNode* skin = mFixture.GetRoot()->first_node("skin"); skin != nullptr; skin = skin->next_sibling("skin"))
        skins.push_back(skin);
    colours->LoadSkin(skins[0], mContext);
    colours->LoadSkin(skins[1], mContext);
    EXPECT_EQ(Outcome([&] { return colours->LoadSkin(skins[2], mContext), juce::Colour(); }),
              "Attribute color empty - should be tested before calling function");
    EXPECT_EQ(Outcome([&] { return colours->LoadSkin(skins[3], mContext), juce::Colour(); }),
              "skin nameless-style: Attribute (name) required not defined");

    const struct
    {
        const char* mSkin;
        const char* mStyle;
        std::string mExpected;
    } cases[] = {
        {"dark", "title", Hex(0xFFFFFFFFu)},
        {"dark", "body", Hex(0xFF0000FFu)},
        {"dark", "accent", Hex(0xFF123456u)},
        {"broken", "first", Hex(0xFF008000u)},
        {"broken", "never-read", "This font style doesn't exist"},
        {"dark", "first", "This font style doesn't exist"},
        // The style exists, but in another skin.
        {"light", "title", "This skin doesn't exist"},
    };
    for (const auto& skinCase : cases)
    {
        SCOPED_TRACE(std::string(skinCase.mSkin) + "/" + skinCase.mStyle);
        EXPECT_EQ(Outcome([&] { return colours->GetSkinColour(skinCase.mSkin, skinCase.mStyle); }),
                  skinCase.mExpected);
    }
}
} // namespace
