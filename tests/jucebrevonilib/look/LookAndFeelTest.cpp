#include "look/AColour.h"
#include "look/ALookAndFeel.h"
#include "GuiTestSupport.h"
#include "common/DescriptionTestSupport.h"

#include <gtest/gtest.h>

#include <string>

using namespace Brevoni;
using namespace Brevoni::JuceBrevoniLib;
using Brevoni::UIBuildContext;
using TestSupport::FixtureDocument;
using TestSupport::LogCapture;
using TestSupport::MessageOf;

namespace
{
class LookAndFeel : public TestSupport::InterfaceTest
{
protected:
    LookAndFeel() { mContext.mColourConstants = {{"BRAND", 0xFF123456u}}; }

    std::string ReadCase(const std::string& inName)
    {
        try
        {
            mLookAndFeel->InitFromXML(mFixture.GetCase(inName), mContext);
            return "read";
        }
        catch (const CException& error)
        {
            return MessageOf(error);
        }
    }

    // Rows of the canvas that hold a visible pixel.
    static int CountInkedRows(const juce::Image& inCanvas)
    {
        int rows = 0;
        for (int y = 0; y < inCanvas.getHeight(); ++y)
        {
            for (int x = 0; x < inCanvas.getWidth(); ++x)
            {
                if (inCanvas.getPixelAt(x, y).getAlpha() != 0)
                {
                    ++rows;
                    break;
                }
            }
        }
        return rows;
    }

    ALookAndFeel* mLookAndFeel = ALookAndFeel::GetInstance();
    UIBuildContext mContext;
    FixtureDocument mFixture{"lookandfeel.xml"};
};

TEST_F(LookAndFeel, TheDescriptionSetsColoursMetricsSkinsAndToggles)
{
    EXPECT_TRUE(mLookAndFeel->IsStandardToggleDrawing());
    EXPECT_EQ(mLookAndFeel->GetConstant("scrollbar-thumbindent"), 2.0f);
    EXPECT_EQ(ReadCase("full"), "read");
    EXPECT_EQ(mLookAndFeel->findColour(juce::ComboBox::backgroundColourId).getARGB(), 0xFF102030u);
    EXPECT_EQ(mLookAndFeel->findColour(juce::ScrollBar::thumbColourId).getARGB(), 0xFF123456u);
    EXPECT_EQ(mLookAndFeel->GetConstant("combo-two-triangles"), 1.0f);
    // Text that is not a number reads as 0.
    EXPECT_EQ(mLookAndFeel->GetConstant("scrollbar-roundedcorner"), 0.0f);
    EXPECT_EQ(AColour::GetInstance()->GetSkinColour("night", "title").getARGB(), 0xFF123456u);
    EXPECT_FALSE(mLookAndFeel->IsStandardToggleDrawing());
}

TEST_F(LookAndFeel, StructureElementsWorkInTheNode)
{
    EXPECT_EQ(ReadCase("looped"), "read");
    EXPECT_FALSE(mLookAndFeel->IsStandardToggleDrawing());
}

TEST_F(LookAndFeel, TheFirstBadChildStopsTheReading)
{
    const struct
    {
        const char* mCase;
        const char* mMessage;
    } cases[] = {
        {"unknown-constant", "Attribute combo-height not initialized on lookandfeel CTOR"},
        {"unknown-colour", "Colour no-such-colour not defined."},
        {"malformed-before-unknown", "Attribute color malformed bad-colour"},
        {"missing-value", "Attribute (value) required not defined"},
        {"nameless-skin", "Attribute (name) required not defined"},
        {"invalid-child", "[XML] Invalid Node in LookAndFeel: button"},
    };
    for (const auto& badCase : cases)
        EXPECT_EQ(ReadCase(badCase.mCase), badCase.mMessage) << badCase.mCase;

    EXPECT_EQ(ReadCase("stops-at-first-bad-child"), "[XML] Invalid Node in LookAndFeel: button");
    EXPECT_EQ(mLookAndFeel->GetConstant("combo-txt-padding"), 4.0f);
    EXPECT_EQ(mLookAndFeel->GetConstant("combo-roundedcorner"), 5.0f);
    // The colour table changed, but the colours were not applied.
    EXPECT_EQ(AColour::GetInstance()->GetColour("popupmenu-bg").getARGB(), 0xFFFF0000u);
    EXPECT_EQ(mLookAndFeel->findColour(juce::PopupMenu::backgroundColourId).getARGB(), 0xFF2A2F39u);

    // Reading nothing still applies the colours.
    EXPECT_TRUE(mLookAndFeel->InitFromXML(nullptr, mContext));
    EXPECT_EQ(mLookAndFeel->findColour(juce::PopupMenu::backgroundColourId).getARGB(), 0xFFFF0000u);
}

TEST_F(LookAndFeel, ATenPixelScrollBarHasASixPixelThumbInsetByTwo)
{
    juce::ScrollBar bar(true);
    bar.setLookAndFeel(mLookAndFeel);
    bar.setBounds(0, 0, 10, 100);
    bar.setRangeLimits(0.0, 100.0);
    bar.setCurrentRange(20.0, 40.0);
    const juce::Image snapshot = bar.createComponentSnapshot(bar.getLocalBounds(), true, 1.0f);
    const juce::Colour thumb(0xFF6B6B6Fu);

    int firstThumbRow = -1;
    int lastThumbRow = -1;
    for (int y = 0; y < snapshot.getHeight(); ++y)
    {
        if (snapshot.getPixelAt(5, y) == thumb)
        {
            firstThumbRow = firstThumbRow < 0 ? y : firstThumbRow;
            lastThumbRow = y;
        }
    }
    ASSERT_GE(firstThumbRow, 0);
    const int middle = (firstThumbRow + lastThumbRow) / 2;
    for (int x = 0; x < 10; ++x)
    {
        const bool inThumb = x >= 2 && x < 8;
        EXPECT_EQ(snapshot.getPixelAt(x, middle).getARGB(), inThumb ? thumb.getARGB() : 0u) << "x " << x;
    }
    // The track is transparent by default, so nothing shows outside the thumb.
    EXPECT_EQ(snapshot.getPixelAt(5, 0).getAlpha(), 0);

    // A horizontal bar is inset the same way; a thumb of size 0 draws nothing.
    juce::Image canvas = Canvas(100, 10);
    {
        juce::Graphics graphics(canvas);
        mLookAndFeel->drawScrollbar(graphics, bar, 0, 0, 100, 10, false, 30, 20, false, false);
    }
    EXPECT_EQ(canvas.getPixelAt(40, 2).getARGB(), thumb.getARGB());
    EXPECT_EQ(canvas.getPixelAt(40, 1).getAlpha(), 0);
    EXPECT_EQ(canvas.getPixelAt(31, 5).getAlpha(), 0);
    EXPECT_EQ(canvas.getPixelAt(32, 5).getARGB(), thumb.getARGB());
    juce::Image empty = Canvas(100, 10);
    {
        juce::Graphics graphics(empty);
        mLookAndFeel->drawScrollbar(graphics, bar, 0, 0, 100, 10, false, 30, 0, false, false);
    }
    EXPECT_TRUE(IsImageFullyTransparent(empty));
    EXPECT_EQ(mLookAndFeel->getMinimumScrollbarThumbSize(bar), 20);
    bar.setLookAndFeel(nullptr);
}

TEST_F(LookAndFeel, ComboBoxArrowsShowOnlyWhenEnabled)
{
    const juce::Colour background(0xFF050505u);
    const juce::Colour arrow(0xFFFFFFFFu);
    const struct
    {
        bool mEnabled;
        float mTwoTriangles;
        juce::Colour mDown;
        juce::Colour mUp;
    } cases[] = {
        {true, 0.0f, arrow, background},
        {true, 1.0f, arrow, arrow},
        {false, 1.0f, background, background},
    };
    for (const auto& boxCase : cases)
    {
        SCOPED_TRACE(std::to_string(boxCase.mEnabled) + " " + std::to_string(boxCase.mTwoTriangles));
        const std::string constant
            = "<n><constants name=\"combo-two-triangles\" value=\"" + std::to_string(boxCase.mTwoTriangles) + "\"/></n>";
        std::string text = constant;
        XMLDocument document;
        document.parse<0>(text.data());
        mLookAndFeel->InitFromXML(document.first_node(), mContext);

        juce::ComboBox box;
        box.setLookAndFeel(mLookAndFeel);
        box.setBounds(0, 0, 120, 24);
        box.setEnabled(boxCase.mEnabled);
        const juce::Image snapshot = box.createComponentSnapshot(box.getLocalBounds(), true, 1.0f);
        EXPECT_EQ(snapshot.getPixelAt(12, 14), boxCase.mDown);
        EXPECT_EQ(snapshot.getPixelAt(12, 8), boxCase.mUp);
        // The background is inset by the padding.
        EXPECT_EQ(snapshot.getPixelAt(60, 1).getAlpha(), 0);
        EXPECT_EQ(snapshot.getPixelAt(60, 2), background);
        box.setLookAndFeel(nullptr);
    }
}

TEST_F(LookAndFeel, MenuSeparatorsAreOneLineAndTooltipsDrawNothing)
{
    juce::Image separator = Canvas(100, 20);
    {
        juce::Graphics graphics(separator);
        mLookAndFeel->drawPopupMenuItem(graphics, {0, 0, 100, 20}, true, true, false, false, false, "", "", nullptr,
                                        nullptr);
    }
    EXPECT_EQ(CountInkedRows(separator), 1);
    EXPECT_EQ(separator.getPixelAt(5, 9).getARGB(), 0xFFD3D3D3u);
    EXPECT_EQ(separator.getPixelAt(4, 9).getAlpha(), 0);
    EXPECT_EQ(separator.getPixelAt(95, 9).getAlpha(), 0);

    LogCapture log;
    juce::Image tooltip = Canvas(80, 20);
    {
        juce::Graphics graphics(tooltip);
        mLookAndFeel->drawTooltip(graphics, "tip", 80, 20);
    }
    EXPECT_TRUE(IsImageFullyTransparent(tooltip));
    EXPECT_TRUE(log.Has("gui", "error", "A reactiver si c'est necessaire",
                        "Brevoni::JuceBrevoniLib::ALookAndFeel::drawTooltip"));
}

TEST_F(LookAndFeel, OwnTickBoxesUseTheGlintColour)
{
    EXPECT_EQ(ReadCase("looped"), "read");
    juce::ToggleButton toggle("option");
    toggle.setToggleState(true, juce::dontSendNotification);
    juce::Image canvas = Canvas(20, 20);
    {
        juce::Graphics graphics(canvas);
        mLookAndFeel->drawTickBox(graphics, toggle, 0.0f, 0.0f, 20.0f, 20.0f, true, true, false, false);
    }
    int glint = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            glint += canvas.getPixelAt(x, y) == juce::Colour(0xFF008FF7u) ? 1 : 0;
    EXPECT_GT(glint, 10);
    EXPECT_EQ(canvas.getPixelAt(10, 1).getARGB(), 0xFF2A2A2Au);
}

TEST_F(LookAndFeel, TheCloseButtonShowsThePredefinedImages)
{
    std::unique_ptr<juce::Button> close(mLookAndFeel->createDocumentWindowButton(juce::DocumentWindow::closeButton));
    auto* imageButton = dynamic_cast<juce::ImageButton*>(close.get());
    ASSERT_NE(imageButton, nullptr);
    EXPECT_EQ(imageButton->getName(), "Close");
    EXPECT_EQ(imageButton->getWidth(), 20);
    EXPECT_TRUE(imageButton->getNormalImage().isValid());
    EXPECT_TRUE(imageButton->getOverImage().isValid());
    EXPECT_TRUE(imageButton->getDownImage().isValid());

    // Without the images the button is still made.
    TestSupport::ScratchFolder empty;
    BrevoniImageManager::DestroyInstance();
    UseResources(empty.Folder());
    close.reset(mLookAndFeel->createDocumentWindowButton(juce::DocumentWindow::closeButton));
    ASSERT_NE(close, nullptr);
    EXPECT_FALSE(dynamic_cast<juce::ImageButton&>(*close).getNormalImage().isValid());
}
} // namespace
