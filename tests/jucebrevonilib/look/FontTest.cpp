#include "look/AFont.h"
#include "look/ALookAndFeel.h"
#include "GuiTestSupport.h"
#include "common/DescriptionTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

using namespace Brevoni;
using namespace Brevoni::JuceBrevoniLib;
using TestSupport::LogCapture;
using TestSupport::MessageOf;
using TestSupport::ScratchFolder;

namespace
{
class Fonts : public TestSupport::InterfaceTest
{
protected:
    static bool HasGlyph(const juce::Font& inFont, juce::juce_wchar inCodePoint)
    {
        juce::GlyphArrangement glyphs;
        glyphs.addLineOfText(inFont, juce::String::charToString(inCodePoint), 0.0f, 0.0f);
        juce::Path outline;
        glyphs.createPath(outline);
        return !outline.isEmpty();
    }

    static std::string TypefaceName(const juce::Font& inFont)
    {
        return inFont.getTypefacePtr()->getName().toStdString();
    }
};

TEST_F(Fonts, TheIconFontHasEveryGlyphThePanelUses)
{
    const juce::Font brand = AFont::GetInstance()->GetFont("Brevoni.ttf");
    EXPECT_EQ(TypefaceName(brand), "Brevoni");
    for (const juce::juce_wchar codePoint :
         {0xE900, 0xE905, 0xE906, 0xE908, 0xE90E, 0xE913, 0xE961, 0xE970, 0xE9C7, 0xE9F0, 0xE9FE, 0xEA0A, 0xEA0C, 0xEA0E})
        EXPECT_TRUE(HasGlyph(brand, codePoint)) << std::hex << static_cast<std::uint32_t>(codePoint);
    EXPECT_FALSE(HasGlyph(brand, 0xE901));

    const juce::Font icons = AFont::GetInstance()->GetFont("fontawesome-webfont.ttf");
    EXPECT_EQ(TypefaceName(icons), "FontAwesome");
    // The sort carets of the result lists.
    EXPECT_TRUE(HasGlyph(icons, 0xF0D7));
    EXPECT_TRUE(HasGlyph(icons, 0xF0D8));
}

TEST_F(Fonts, FileFontsAreLoadedOnceAndTheirStylesResolve)
{
    LogCapture log;
    AFont* fonts = AFont::GetInstance();
    const juce::Font first = fonts->GetFont("RobotoCondensed-Regular.ttf");
    EXPECT_TRUE(log.Has("gui", "info", "Font RobotoCondensed-Regular.ttf not available on the system"));
    const std::size_t linesAfterFirst = log.mEntries.size();

    const juce::Font second = fonts->GetFont("RobotoCondensed-Regular.ttf");
    EXPECT_EQ(log.mEntries.size(), linesAfterFirst);
    EXPECT_EQ(first.getTypefacePtr(), second.getTypefacePtr());
    EXPECT_EQ(first, second);
    EXPECT_EQ(TypefaceName(first), "Roboto Condensed");

    EXPECT_EQ(first.boldened().getTypefacePtr()->getStyle(), "Bold");
    EXPECT_EQ(first.italicised().getTypefacePtr()->getStyle(), "Italic");
}

TEST_F(Fonts, InstalledFamiliesAreNeverLookedForAsFiles)
{
    const juce::StringArray installed = juce::Font::findAllTypefaceNames();
    ASSERT_FALSE(installed.isEmpty());
    const std::string family = installed[0].toStdString();
    ScratchFolder resources;
    // A file of that name would not even be a font.
    resources.WriteFile("fonts/" + family, "not a font");
    UseResources(resources.Folder());

    LogCapture log;
    EXPECT_EQ(TypefaceName(AFont::GetInstance()->GetFont(family)), family);
    EXPECT_TRUE(log.mEntries.empty());

    // Families are compared with their case: this one is looked for as a file.
    const std::string otherCase = juce::String(family).toUpperCase().toStdString();
    if (otherCase != family)
        EXPECT_THROW(AFont::GetInstance()->GetFont(otherCase), CException);
}

TEST_F(Fonts, AMissingOrBrokenFileFailsOnEveryRequest)
{
    ScratchFolder resources;
    resources.WriteFile("fonts/Broken.ttf", "not a font at all");
    UseResources(resources.Folder());
    LogCapture log;
    AFont* fonts = AFont::GetInstance();
    for (int request = 0; request < 2; ++request)
    {
        try
        {
            fonts->GetFont("Missing.ttf");
            FAIL() << "a missing font was found";
        }
        catch (const CException& error)
        {
            EXPECT_EQ(MessageOf(error), "Font Missing.ttf not existing on folder fonts/");
            EXPECT_NE(std::string(error.what()).find("(Brevoni::JuceBrevoniLib::AFont::LoadFont::Line "),
                      std::string::npos);
        }
    }
    int infoLines = 0;
    for (const LogCapture::Entry& entry : log.mEntries)
        infoLines += entry.mMessage == "Font Missing.ttf not available on the system" ? 1 : 0;
    EXPECT_EQ(infoLines, 2);

    try
    {
        fonts->GetFont("Broken.ttf");
        FAIL() << "a file that is no font was loaded";
    }
    catch (const CException& error)
    {
        EXPECT_EQ(MessageOf(error), "Failed to read font file " + resources.Folder() + "fonts/Broken.ttf");
    }
}

TEST_F(Fonts, TheLookAndFeelFallsBackWhenItsFontFilesAreMissing)
{
    ScratchFolder resources;
    UseResources(resources.Folder());
    LogCapture log;
    ALookAndFeel* lookAndFeel = ALookAndFeel::GetInstance();

    EXPECT_EQ(lookAndFeel->GetIconFont().getHeight(), 15.0f);
    EXPECT_EQ(lookAndFeel->GetBrandFont().getHeight(), 15.0f);
    EXPECT_TRUE(lookAndFeel->GetMenuFont().getTypefacePtr() != nullptr);
    int errors = 0;
    for (const LogCapture::Entry& entry : log.mEntries)
    {
        if (entry.mChannel == "description" && entry.mLevel == "error")
        {
            ++errors;
            EXPECT_EQ(entry.mMessage.rfind("Font ", 0), 0u) << entry.mMessage;
            EXPECT_NE(entry.mMessage.find(" not existing on folder fonts/"), std::string::npos) << entry.mMessage;
        }
    }
    EXPECT_EQ(errors, 3);

    // A title bar paints with the fallback font.
    juce::DocumentWindow window("Title", juce::Colours::black, juce::DocumentWindow::closeButton, false);
    juce::Image canvas = Canvas(200, 24);
    juce::Graphics graphics(canvas);
    lookAndFeel->drawDocumentWindowTitleBar(window, graphics, 200, 24, 4, 150, nullptr, true);
    EXPECT_EQ(canvas.getPixelAt(190, 1).getARGB(), 0xFF111015u);
}

TEST_F(Fonts, TheLookAndFeelServesTheResourceFonts)
{
    ALookAndFeel* lookAndFeel = ALookAndFeel::GetInstance();
    EXPECT_EQ(TypefaceName(lookAndFeel->GetIconFont()), "FontAwesome");
    EXPECT_EQ(TypefaceName(lookAndFeel->GetBrandFont()), "Brevoni");
    const juce::Font menu = lookAndFeel->GetMenuFont();
    EXPECT_EQ(TypefaceName(menu), "Roboto Condensed");
    EXPECT_NEAR(menu.withPointHeight(42.0f).getHeight(), menu.getHeight(), 0.01f);
}
} // namespace
