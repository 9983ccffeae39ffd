// Parameter-bound text boxes built by the edit controller's UI builder over real
// parameters: what the user applies is written, what the parameter holds is shown.
#include "BuiltPanelTestSupport.h"

#include "DeclarativeUI/smart/IParameterController.h"
#include "widgets/text/TextBoxControlled.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace Brevoni::WrapperLib::Testing
{
namespace
{
using JuceBrevoniLib::TextBoxControlled;
using JuceBrevoniLib::DeclarativeUI::kNoParamId;
using testing::ElementsAre;

Description TextInstrument()
{
    Description description;
    description.mVst = "<param name=\"Octave\"><item text=\"a\"/><item text=\"b\"/><item text=\"c\"/>"
                       "<item text=\"d\"/><item text=\"e\"/><item text=\"f\"/><item text=\"g\"/>"
                       "<item text=\"h\"/></param>"
                       "<param name=\"Bank\">"
                       + [] {
                             std::string items;
                             for (int index = 0; index < 16; ++index)
                                 items += "<item text=\"" + std::to_string(index) + "\"/>";
                             return items;
                         }()
                       + "</param>"
                         "<param name=\"Level\" defaultvalnorm=\"0\"/>";
    description.mInternal = "<param name=\"Label\" transmittedtoprocessor=\"0\" datasize=\"16\"/>"
                            "<param name=\"Count\" transmittedtoprocessor=\"0\" datasize=\"4\"/>";
    return description;
}

class TextBoxControlledTest : public BuiltPanelTest
{
protected:
    TextBoxControlledTest() : BuiltPanelTest(TextInstrument(), "texts_gui.xml") {}

    TextBoxControlled& Get(const std::string& inTitle) { return BuiltPanelTest::Get<TextBoxControlled>(inTitle); }

    static std::string Box(const std::string& inTitle, const std::string& inParam, const std::string& inAttributes)
    {
        return "<textbox title=\"" + inTitle + "\" x=\"0\" y=\"0\" w=\"100\" h=\"20\" editable=\"1\" param=\""
               + inParam + "\" " + inAttributes + "/>";
    }

    std::vector<int> Bytes(const std::string& inName)
    {
        std::int32_t size = 0;
        const void* data = nullptr;
        mPanel.GetInternalValue(static_cast<std::int32_t>(Id(inName)), &size, &data);
        const auto* bytes = static_cast<const std::uint8_t*>(data);
        return data == nullptr ? std::vector<int>() : std::vector<int>(bytes, bytes + size);
    }
};
} // namespace

TEST_F(TextBoxControlledTest, ADiscreteBoxShowsTheShiftedIndexAndWritesWhatIsEntered)
{
    ASSERT_TRUE(Build(Box("Oct", "Octave", "data-type=\"dec\" discrete-offset=\"1\"")
                      + Box("Bank", "Bank", "data-type=\"hex\"")))
        << mBuilder->GetLastError();
    TextBoxControlled& octave = Get("Oct");
    EXPECT_EQ(octave.GetText(), "1");

    octave.SetTextBoxText("8");
    EXPECT_FLOAT_EQ(mPanel.getParamNormalized(Id("Octave")), 1.0f);
    octave.SetTextBoxText("3");
    EXPECT_NEAR(mPanel.getParamNormalized(Id("Octave")), 2.0 / 7.0, 1e-6);
    // Beyond the last value: the last value is written and shown.
    octave.SetTextBoxText("9");
    EXPECT_FLOAT_EQ(mPanel.getParamNormalized(Id("Octave")), 1.0f);
    EXPECT_EQ(octave.GetText(), "8");
    // An emptied box writes nothing and shows the value again.
    octave.SetTextBoxText("");
    EXPECT_FLOAT_EQ(mPanel.getParamNormalized(Id("Octave")), 1.0f);
    EXPECT_EQ(octave.GetText(), "8");

    TextBoxControlled& bank = Get("Bank");
    bank.SetTextBoxText("a");
    EXPECT_NEAR(mPanel.getParamNormalized(Id("Bank")), 10.0 / 15.0, 1e-6);
    EXPECT_EQ(bank.GetText(), "0xa");
    mPanel.SetParamFromX(kSourceHost, Id("Bank"), ParamValue(11.0f / 15.0f));
    EXPECT_EQ(bank.GetText(), "0xb");
}

TEST_F(TextBoxControlledTest, ADataBoxStoresTheTextOrTheIntegerPaddedToTheDataSize)
{
    ASSERT_TRUE(Build(Box("Label", "Label", "") + Box("Count", "Count", "data-type=\"dec\"")))
        << mBuilder->GetLastError();
    TextBoxControlled& label = Get("Label");
    label.SetTextBoxText("abc");
    std::vector<int> expected{0x61, 0x62, 0x63};
    expected.resize(16, 0);
    EXPECT_EQ(Bytes("Label"), expected);

    // Cut to the size, but never inside a character: the 16th byte would split the "é".
    label.SetTextBoxText("abcdefghijklmno\xC3\xA9");
    const std::vector<int> stored = Bytes("Label");
    ASSERT_EQ(stored.size(), 16u);
    EXPECT_EQ(stored[14], 'o');
    EXPECT_EQ(stored[15], 0);

    // A block without a zero byte is read no further than its size, and a character
    // it ends inside is left out.
    const std::string full(16, 'x');
    mPanel.SetInternalValue(static_cast<std::int32_t>(Id("Label")), 16, full.data(), kSourceHost);
    EXPECT_EQ(label.GetText(), full);
    const std::string split = std::string(15, 'y') + "\xC3";
    mPanel.SetInternalValue(static_cast<std::int32_t>(Id("Label")), 16, split.data(), kSourceHost);
    EXPECT_EQ(label.GetText(), std::string(15, 'y'));

    TextBoxControlled& count = Get("Count");
    count.SetTextBoxText("256");
    EXPECT_THAT(Bytes("Count"), ElementsAre(0, 1, 0, 0));
    const std::uint8_t seven[4] = {7, 0, 0, 0};
    mPanel.SetInternalValue(static_cast<std::int32_t>(Id("Count")), 4, seven, kSourceHost);
    EXPECT_EQ(count.GetText(), "7");
}

TEST_F(TextBoxControlledTest, AParameterThatCannotBeTextStopsTheBuild)
{
    EXPECT_FALSE(Build(Box("B", "Level", "")));
    EXPECT_THAT(mBuilder->GetLastError(), testing::HasSubstr("B: TextBox parameter must be data or discrete."));
    EXPECT_FALSE(Build(Box("B", "Octave", "data-type=\"string\"")));
    EXPECT_THAT(mBuilder->GetLastError(),
                testing::HasSubstr("B: TextBox with discrete param must have data-type=\"dec\" or data-type=\"hex\"."));
}
} // namespace Brevoni::WrapperLib::Testing
