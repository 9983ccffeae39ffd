// Rows of a routing matrix and the highlight around them, built by the edit
// controller's UI builder over a real bit-mask parameter and clicked and hovered
// through the window's peer. Rows are 8 cells of 16 pixels (a 128 x 16 row), so
// that cell i spans x = 16 i .. 16 i + 15.
#include "BuiltPanelTestSupport.h"
#include "jucebrevonilib/InjectedMouse.h"

#include "widgets/highlights/MatrixHighlight.h"
#include "widgets/highlights/MatrixLine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace Brevoni::WrapperLib::Testing
{
namespace
{
using JuceBrevoniLib::MatrixHighlight;
using JuceBrevoniLib::MatrixLine;
using testing::HasSubstr;

const juce::Colour kOn(0xFF00C800u);
const juce::Colour kOff(0xFF3C3C3Cu);

Description MatrixInstrument()
{
    Description description;
    description.mInternal += "<param name=\"Routing\" transmittedtoprocessor=\"0\"/>";
    const std::string learn = "<param name=\"MIDI Assign\" ";
    description.mMandatory.replace(description.mMandatory.find(learn), learn.size(), learn + "defaultvalnorm=\"0\" ");
    return description;
}

std::string Row(const std::string& inTitle, int inY, const std::string& inAttributes, int inColumns = 8)
{
    return "<matrixline title=\"" + inTitle + "\" x=\"0\" y=\"" + std::to_string(inY)
           + "\" w=\"128\" h=\"16\" param=\"Routing\" internal=\"1\" img-path=\"bitmap/small/cell\" nb-column=\""
           + std::to_string(inColumns) + "\" " + inAttributes + "/>";
}

class MatrixTest : public BuiltPanelTest
{
protected:
    MatrixTest() : BuiltPanelTest(MatrixInstrument(), "matrix_gui.xml")
    {
        std::filesystem::create_directories(mResources / "bitmap");
        std::filesystem::copy(std::filesystem::path(TARSINE_RESOURCES_DIR) / "bitmap/small",
                              mResources / "bitmap/small");
    }

    // Two rows in a highlight at (10, 10) of the window.
    bool BuildMatrix(const std::string& inRowAttributes, const std::string& inSecondRowAttributes = "")
    {
        return Build(R"(<matrixhighlight title="Matrix" x="10" y="10" w="128" h="200" columns="8" )"
                     R"(color="0xFF808080" hl-color="0xFFFFFFFF">)"
                     + Row("Row", 0, inRowAttributes) + Row("Row2", 20, inSecondRowAttributes)
                     + "</matrixhighlight>");
    }

    void SetMask(float inValue) { mPanel.SetParamFromX(kSourceHost, Id("Routing"), ParamValue(inValue)); }

    void ClickRow(float inX)
    {
        mMouse.Pause();
        mMouse.Click(10.0f + inX, 18.0f);
    }

    MatrixLine& Line() { return Get<MatrixLine>("Row"); }
    MatrixHighlight& Highlight() { return Get<MatrixHighlight>("Matrix"); }

    TestSupport::InjectedMouse mMouse{mView};
};
} // namespace

TEST_F(MatrixTest, OnlyTheCellsOfTheMaskAreDrawnAndToggled)
{
    ASSERT_TRUE(BuildMatrix(R"(mask="0x30F")")) << mBuilder->GetLastError();
    EXPECT_EQ(Line().GetMask(), 0x0F) << "bits above the 8 columns are dropped";
    SetMask(5.0f);
    ASSERT_EQ(FloatOf(Id("Routing")), 5.0f);

    const juce::Image shown = Paint(Line());
    for (int cell = 0; cell < 8; ++cell)
    {
        const juce::Colour pixel = shown.getPixelAt(cell * 16 + 8, 8);
        if (cell >= 4)
            EXPECT_EQ(pixel.getAlpha(), 0) << cell;
        else
            EXPECT_EQ(pixel, (5 & (1 << cell)) != 0 ? kOn : kOff) << cell;
    }

    ClickRow(40.0f);
    EXPECT_EQ(FloatOf(Id("Routing")), 1.0f) << "cell 2: 5 xor 4";
    EXPECT_EQ(Line().GetLastValue(), 1);

    ClickRow(88.0f);
    EXPECT_EQ(FloatOf(Id("Routing")), 1.0f) << "cell 5 is not in the mask";
}

TEST_F(MatrixTest, AClickRightOfTheLastCellIsIgnored)
{
    ASSERT_TRUE(BuildMatrix(R"(mask="255")")) << mBuilder->GetLastError();
    SetMask(0.0f);
    EXPECT_EQ(Line().ColumnAt(111), 7);
    EXPECT_EQ(Line().ColumnAt(124), -1) << "a quarter cell past the last centre";
    ClickRow(126.0f);
    EXPECT_EQ(FloatOf(Id("Routing")), 0.0f);
}

TEST_F(MatrixTest, AnUnreadableMaskIsLoggedAndShowsNoCell)
{
    ASSERT_TRUE(BuildMatrix(R"(mask="abc")")) << mBuilder->GetLastError();
    EXPECT_TRUE(mLog.Contains("unknown mask :abc"));
    EXPECT_EQ(Line().GetMask(), 0);
    const juce::Image shown = Paint(Line());
    for (int cell = 0; cell < 8; ++cell)
        EXPECT_EQ(shown.getPixelAt(cell * 16 + 8, 8).getAlpha(), 0) << cell;

    for (const auto& [text, mask] : {std::pair{"012", 10}, std::pair{"0x0c", 12}, std::pair{"7", 7}})
    {
        ASSERT_TRUE(BuildAfresh(Row("Row", 0, std::string("mask=\"") + text + "\""))) << mBuilder->GetLastError();
        EXPECT_EQ(Line().GetMask(), mask) << text;
    }
}

TEST_F(MatrixTest, MovesOverARowPickTheHoveredColumnAndRow)
{
    ASSERT_TRUE(BuildMatrix(R"(mask="255")")) << mBuilder->GetLastError();
    EXPECT_EQ(Highlight().GetColumnCentres()[0], 8);
    EXPECT_EQ(Highlight().GetColumnCentres()[2], 40);

    mMouse.Move(10.0f + 16.0f, 15.0f);
    EXPECT_EQ(Highlight().GetCurrentColumn(), 0) << "half a pitch from columns 0 and 1: the first";
    EXPECT_EQ(Highlight().GetCurrentRowTop(), 0);
    mMouse.Move(10.0f + 41.0f, 35.0f);
    EXPECT_EQ(Highlight().GetCurrentColumn(), 2);
    EXPECT_EQ(Highlight().GetCurrentRowTop(), 20);
    EXPECT_TRUE(Highlight().IsHighlightHovered());

    // Between the rows: the crosshair's column line over the grey grid; the lines stop
    // at the last row's centre.
    const juce::Image shown = Paint(Highlight());
    EXPECT_EQ(shown.getPixelAt(40, 18), juce::Colour(0xFFFFFFFFu));
    EXPECT_GT(shown.getPixelAt(24, 18).getAlpha(), 0);
    EXPECT_NEAR(shown.getPixelAt(24, 18).getRed(), 0x80, 3);
    EXPECT_EQ(shown.getPixelAt(100, 28), juce::Colour(0xFFFFFFFFu)) << "the hovered row's line";
    EXPECT_EQ(shown.getPixelAt(40, 60).getAlpha(), 0);
}

TEST_F(MatrixTest, ARowThatDoesNotReportToItsParentLeavesTheHighlightAlone)
{
    ASSERT_TRUE(BuildMatrix(R"(mask="255" mouse-to-parent="0")", R"(mask="255")")) << mBuilder->GetLastError();
    mMouse.Move(10.0f + 41.0f, 15.0f);
    EXPECT_EQ(Highlight().GetCurrentColumn(), -1);
    mMouse.Move(10.0f + 41.0f, 35.0f);
    EXPECT_EQ(Highlight().GetCurrentColumn(), 2) << "the other row reports";
}

TEST_F(MatrixTest, BadDescriptionsRefuseToBuild)
{
    const struct
    {
        std::string mComponents;
        const char* mError;
    } kCases[] = {
        {Row("Row", 0, R"(img-on="bitmap/small/none.png")"),
         "Can't find image bitmap/small/none.png for matrixline Row"},
        {Row("Row", 0, "", 25), "attribute nb-column too big: 25 (max 24)"},
        {Row("Row", 0, "", 1), "attribute nb-column too small: 1 (min 2)"},
        {R"(<matrixhighlight title="Matrix" x="0" y="0" w="100" h="40" columns="1"/>)", "at least 2 columns"},
    };
    for (const auto& test : kCases)
    {
        EXPECT_FALSE(BuildAfresh(test.mComponents)) << test.mComponents;
        EXPECT_THAT(mBuilder->GetLastError(), HasSubstr(test.mError));
    }
}
} // namespace Brevoni::WrapperLib::Testing
