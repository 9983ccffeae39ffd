// The copy selector: two clicks on a row of copy icons choose the source and the
// target of a copy that a parameter copier performs.
#include "BlockInstrumentTest.h"

#include "actions/localpresets/CopySelector.h"
#include "widgets/buttons/CopyIcon.h"

#include <gmock/gmock.h>

namespace Brevoni::WrapperLib::Testing
{
namespace
{
using JuceBrevoniLib::CopyIcon;
using JuceBrevoniLib::CopySelector;
using JuceBrevoniLib::DeclarativeUI::SignalSlotEntry;
using JuceBrevoniLib::DeclarativeUI::Signals;
using JuceBrevoniLib::DeclarativeUI::Slots;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

constexpr int kIcons = 4;

std::string Icons(int inCount)
{
    std::string icons;
    for (int icon = 1; icon <= inCount; ++icon)
        icons += "<copyicon title=\"i" + std::to_string(icon) + "\" x=\"" + std::to_string(30 * icon)
                 + "\" y=\"10\" w=\"20\" h=\"20\" index=\"" + std::to_string(icon) + "\"/>";
    return icons;
}

// The selection, the flags and the multiple-target markers, then the icons.
std::string Selector(const std::string& inExtraIcons = "")
{
    std::string text = R"(<copyselector title="cs" nb-components="4" copy-text="C" copied-text="D" paste-text="P">)"
                       R"(<multiple_params param="CopySource"/>)";
    for (const char* family : {"Flag", "Multi"})
        for (int icon = 1; icon <= kIcons; ++icon)
            text += "<multiple_params param=\"" + std::string(family) + std::to_string(icon) + "_On\"/>";
    for (int icon = 1; icon <= kIcons; ++icon)
        text += "<component name=\"i" + std::to_string(icon) + "\"/>";
    return text + inExtraIcons + "</copyselector>";
}

// A copier whose selectors are the flags, over units of two parameters, pasting at
// the selected icon's unit.
const std::string kCopier
    = R"(<param_copier title="cp" selectors_count="4"><multiple_params param="Flag1_On"/>)"
      R"(<multiple_params param="Flag2_On"/><multiple_params param="Flag3_On"/><multiple_params param="Flag4_On"/>)"
      R"(<multiple_params param="Unit1_A"/><multiple_params param="Unit1_B"/><multiple_params param="CopySource"/>)"
      R"(</param_copier>)"
      R"(<connect title="copy" src="cs" signal="TrigCopy" dest="cp" slot="Copy"/>)"
      R"(<connect title="paste" src="cs" signal="TrigPaste" dest="cp" slot="Paste"/>)"
      R"(<connect title="done" src="cp" signal="PasteSignalVoid" dest="cs" slot="PasteDone"/>)";

class CopySelectorTest : public BlockInstrumentTest
{
protected:
    void Click(int inIcon)
    {
        const float x = float(30 * inIcon + 10);
        MouseDown(x, 20.0f, Button::Left);
        MouseUp(x, 20.0f);
    }

    std::vector<float> Flags() const
    {
        std::vector<float> flags;
        for (int icon = 1; icon <= kIcons; ++icon)
            flags.push_back(Value("Flag" + std::to_string(icon) + "_On"));
        return flags;
    }

    std::vector<std::string> Texts() const
    {
        std::vector<std::string> texts;
        for (int icon = 1; icon <= kIcons; ++icon)
            texts.push_back(Icon(icon).GetText());
        return texts;
    }

    CopyIcon& Icon(int inIcon) const { return dynamic_cast<CopyIcon&>(Component("i" + std::to_string(inIcon))); }

    // The flags as each emission of the selector's signal finds them, before any
    // connected slot runs.
    std::shared_ptr<std::vector<std::vector<float>>> FlagsAt(const std::string& inSignal)
    {
        auto seen = std::make_shared<std::vector<std::vector<float>>>();
        SignalSlotEntry entry;
        EXPECT_TRUE(ActionAs<Signals>("cs").GetSignal(inSignal, entry));
        auto* signal = boost::any_cast<boost::signals2::signal<void()>*>(entry.mValue);
        mConnections.push_back(
            signal->connect([this, seen] { seen->push_back(Flags()); }, boost::signals2::at_front));
        return seen;
    }

    void TearDown() override
    {
        for (boost::signals2::connection& connection : mConnections)
            connection.disconnect();
    }

private:
    std::vector<boost::signals2::connection> mConnections;
};

TEST_F(CopySelectorTest, TwoClicksCopyOneUnitIntoAnother)
{
    ASSERT_TRUE(Build(Icons(kIcons), Selector() + kCopier)) << BuildError();
    ShowWindow();
    SetFromHost("Unit2_A", 0.3f);
    SetFromHost("Unit2_B", 0.6f);
    EXPECT_THAT(Texts(), ElementsAre("C", "C", "C", "C"));
    const auto atCopy = FlagsAt("TrigCopy");
    const auto atPaste = FlagsAt("TrigPaste");

    Click(2);
    ASSERT_THAT(*atCopy, ElementsAre(ElementsAre(0.0f, 1.0f, 0.0f, 0.0f)));
    EXPECT_FLOAT_EQ(Value("CopySource"), 0.5f);
    EXPECT_THAT(Texts(), ElementsAre("P", "D", "P", "P"));
    EXPECT_TRUE(Icon(2).IsFlashRunning());
    EXPECT_THAT(*atPaste, IsEmpty());

    Click(3);
    ASSERT_THAT(*atPaste, ElementsAre(ElementsAre(0.0f, 0.0f, 1.0f, 0.0f)));
    EXPECT_FLOAT_EQ(Value("Unit3_A"), 0.3f);
    EXPECT_FLOAT_EQ(Value("Unit3_B"), 0.6f);
    EXPECT_FLOAT_EQ(Value("Unit4_A"), 0.0f);
    // The copier reported the paste done: the target flashes and the icons offer a copy again.
    EXPECT_TRUE(Icon(3).IsFlashRunning());
    EXPECT_FLOAT_EQ(Value("CopySource"), 0.0f);
    EXPECT_THAT(Flags(), ElementsAre(0.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_THAT(Texts(), ElementsAre("C", "C", "C", "C"));
    EXPECT_EQ(ActionAs<CopySelector>("cs").GetMode(), 0);
}

TEST_F(CopySelectorTest, AMultipleTargetSetsTheFlagsOfAllItsIcons)
{
    SetFromHost("Multi2_On", 1.0f);
    SetFromHost("Multi4_On", 1.0f);
    ASSERT_TRUE(Build(Icons(kIcons), Selector())) << BuildError();
    ShowWindow();
    const auto atPaste = FlagsAt("TrigPaste");
    Click(1);
    Click(4);
    EXPECT_THAT(*atPaste, ElementsAre(ElementsAre(0.0f, 1.0f, 0.0f, 1.0f)));
    ASSERT_TRUE(CallSlot<void()>(ActionAs<Slots>("cs"), "PasteDone"));
    EXPECT_TRUE(Icon(2).IsFlashRunning());
    EXPECT_TRUE(Icon(4).IsFlashRunning());
    EXPECT_THAT(Flags(), ElementsAre(0.0f, 0.0f, 0.0f, 0.0f));
}

TEST_F(CopySelectorTest, IconsOutsideTheRowAndADoneWithoutTargetDoNothing)
{
    const std::string stray = R"(<copyicon title="i9" x="200" y="10" w="20" h="20" index="9"/>)";
    ASSERT_TRUE(Build(Icons(kIcons) + stray, Selector("<component name=\"i9\"/>"))) << BuildError();
    ShowWindow();
    SetFromHost("Flag1_On", 1.0f);
    SignalRecorder<void()> copies(ActionAs<Signals>("cs"), "TrigCopy");
    ASSERT_TRUE(CallSlot<void()>(ActionAs<Slots>("cs"), "PasteDone"));
    EXPECT_THAT(Flags(), ElementsAre(1.0f, 0.0f, 0.0f, 0.0f));

    MouseDown(210.0f, 20.0f, Button::Left);
    MouseUp(210.0f, 20.0f);
    EXPECT_THAT(copies.Get(), IsEmpty());
    EXPECT_EQ(ActionAs<CopySelector>("cs").GetMode(), 0);
    EXPECT_THAT(Flags(), ElementsAre(1.0f, 0.0f, 0.0f, 0.0f));
}

TEST_F(CopySelectorTest, ComponentsThatAreNoCopyIconsEndTheBuild)
{
    const std::string label = R"(<label title="lab" x="0" y="50" w="20" h="20"/>)";
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"<component name=\"nope\"/>", "[Copy Selector] Component nope does not exist."},
        {"<component name=\"lab\"/>", "[Copy Selector] Component lab is not an CopyIcon."},
        {"<component/>", "cs: Attribute (name) required not defined"},
    };
    for (const auto& [child, message] : cases)
    {
        EXPECT_FALSE(Build(Icons(kIcons) + label, Selector(child))) << child;
        EXPECT_THAT(BuildError(), HasSubstr(message)) << child;
    }
}
} // namespace
} // namespace Brevoni::WrapperLib::Testing
