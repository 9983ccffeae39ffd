// The MSEG preset browser over two envelopes of four points and a folder of eight
// shape presets: the window of slots it scrolls, the envelope a click loads into and
// the popup of a failed load; the description's faults.
#include "ActionPanelTest.h"

#include "dialogs/MessagePopup.h"
#include "widgets/buttons/Button.h"
#include "widgets/envelopes/MsegPresetBrowser.h"

#include <gmock/gmock.h>

#include <cmath>
#include <fstream>

namespace Brevoni::WrapperLib::Testing
{
namespace
{
using JuceBrevoniLib::MessagePopup;
using JuceBrevoniLib::MsegPresetBrowser;
using JuceBrevoniLib::DeclarativeUI::SmartComponent;
using testing::HasSubstr;

const std::filesystem::path kFixtures = std::filesystem::path(TARSINE_TEST_SOURCE_DIR) / "fixtures";

const std::string kMessagePopup =
    R"(<message-popup title="MessagePopup" x="0" y="0" w="300" h="250" hide="1">)"
    R"(<button title="MessagePopup Title" x="20" y="16" w="260" h="32" monostable="1"/>)"
    R"(<smartcomponent title="MessagePopup Message" x="20" y="60" w="260" h="80" text-multiline="1"/>)"
    R"(<button title="MessagePopup Buttons 1" x="20" y="198" w="80" h="32" monostable="1"/>)"
    R"(<button title="MessagePopup Buttons 2" x="110" y="198" w="80" h="32" monostable="1"/>)"
    R"(<button title="MessagePopup Buttons 3" x="200" y="198" w="80" h="32" monostable="1"/>)"
    R"(</message-popup>)";

std::string EnvelopeElement(int inNumber)
{
    std::string params;
    for (int point = 0; point < 4; ++point)
        for (const char* axis : {" X", " Y"})
            params += "<multiple_params param=\"Mseg" + std::to_string(inNumber) + axis + std::to_string(point) + "\"/>";
    return "<multisegment title=\"mseg" + std::to_string(inNumber) + "\" x=\"0\" y=\"" + std::to_string(100 * (inNumber - 1))
           + "\" w=\"400\" h=\"100\" segment-color=\"0xFF3080F0\" max-points=\"4\">" + params + "</multisegment>";
}

const std::string kPresetManager = R"(<localpresetmanager title="MsegPresets" extension="mseg" path="mseg" )"
                                   R"(handler="Shapes"><controlled-block><controlled name="mseg1"/></controlled-block>)"
                                   R"(<controlled-block><controlled name="mseg2"/></controlled-block>)"
                                   R"(</localpresetmanager>)";

// A click the browser hears of whatever the button's state.
juce::MouseEvent ClickOn(SmartComponent& inComponent)
{
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                            &inComponent, &inComponent, juce::Time(), {}, juce::Time(), 1, false);
}

MATCHER_P(NearAll, inExpected, "")
{
    if (arg.size() != inExpected.size())
        return false;
    for (std::size_t index = 0; index < arg.size(); ++index)
        if (std::abs(arg[index] - inExpected[index]) > 1e-5f)
            return false;
    return true;
}

struct BrowserShape
{
    int mSlots = 3;
    int mPresets = 8;
    bool mLeftScroll = true;
};

// Slots of 36 pixels from x 20, the presets' buttons stacked on the first slot, the
// scroll buttons at both ends.
std::string Browser(const BrowserShape& inShape)
{
    std::string children;
    if (inShape.mLeftScroll)
        children += R"(<button title="Shapes_ScrollLeft" x="0" y="0" w="20" h="30" bg-color="0xFF404040"/>)";
    for (int slot = 1; slot <= inShape.mSlots; ++slot)
        children += "<smartcomponent title=\"Shapes_Slot" + std::to_string(slot) + "\" x=\""
                    + std::to_string(20 + 36 * (slot - 1)) + "\" y=\"0\" w=\"36\" h=\"30\"/>";
    for (int preset = 1; preset <= inShape.mPresets; ++preset)
        children += "<button title=\"Shapes_Preset" + std::to_string(preset)
                    + "\" x=\"20\" y=\"0\" w=\"36\" h=\"30\" bg-color=\"0xFF404040\"/>";
    children += R"(<button title="Shapes_ScrollRight" x="380" y="0" w="20" h="30" bg-color="0xFF404040"/>)";
    return R"(<msegpresetbrowser title="Shapes" x="0" y="220" w="400" h="30" param="Mseg Target">)" + children
           + "</msegpresetbrowser>";
}

class MsegPresetBrowserTest : public ActionPanelTest
{
protected:
    MsegPresetBrowserTest() : ActionPanelTest(kFixtures / "mseg_presets_instrument.xml")
    {
        std::filesystem::create_directories(FactoryFolder());
        for (const auto& entry : std::filesystem::directory_iterator(kFixtures / "mseg_presets"))
            std::filesystem::copy_file(entry.path(), FactoryFolder() / entry.path().filename());
    }

    std::filesystem::path FactoryFolder() const { return mResources / "mseg" / "Factory"; }

    bool BuildBrowser(const BrowserShape& inShape = {}, const std::string& inPopup = kMessagePopup,
                      const std::string& inManager = kPresetManager)
    {
        return Build(EnvelopeElement(1) + EnvelopeElement(2) + Browser(inShape) + inPopup, inManager);
    }

    MsegPresetBrowser& Shapes() const { return dynamic_cast<MsegPresetBrowser&>(Component("Shapes")); }
    MessagePopup& Popup() const { return dynamic_cast<MessagePopup&>(Component("MessagePopup")); }

    void Click(SmartComponent& inButton)
    {
        const juce::Point<int> centre = inButton.getScreenBounds().getCentre()
                                        - Component("Shapes").getTopLevelComponent()->getScreenPosition();
        MouseDown(float(centre.x), float(centre.y), Button::Left);
        MouseUp(float(centre.x), float(centre.y));
    }
    void ClickPreset(int inIndex) { Click(*Shapes().GetPresetButtons().at(std::size_t(inIndex))); }

    // The indices of the shown preset buttons, each checked to lie on its slot.
    std::vector<int> Shown()
    {
        std::vector<int> shown;
        const MsegPresetBrowser& browser = Shapes();
        for (std::size_t index = 0; index < browser.GetPresetButtons().size(); ++index)
        {
            const SmartComponent& button = *browser.GetPresetButtons()[index];
            if (!button.isVisible())
                continue;
            const std::size_t slot = shown.size();
            EXPECT_LT(slot, browser.GetSlots().size());
            if (slot < browser.GetSlots().size())
                EXPECT_EQ(button.getBounds(), browser.GetSlots()[slot]->getBounds()) << index;
            shown.push_back(int(index));
        }
        return shown;
    }

    std::vector<float> Envelope(const std::string& inPrefix)
    {
        std::vector<float> values;
        for (int point = 0; point < 4; ++point)
            for (const char* axis : {" X", " Y"})
                values.push_back(Value(inPrefix + axis + std::to_string(point)));
        return values;
    }
};

TEST_F(MsegPresetBrowserTest, TheScrollButtonsMoveTheWindowOnePresetAtATime)
{
    ASSERT_TRUE(BuildBrowser()) << BuildError();
    ShowWindow();
    MsegPresetBrowser& browser = Shapes();
    EXPECT_EQ(Shown(), (std::vector<int>{0, 1, 2}));
    EXPECT_FALSE(browser.GetScrollLeft()->isEnabled());
    EXPECT_TRUE(browser.GetScrollRight()->isEnabled());
    Click(*browser.GetScrollLeft());
    EXPECT_EQ(browser.GetOffset(), 0);

    Click(*browser.GetScrollRight());
    EXPECT_EQ(browser.GetOffset(), 1);
    EXPECT_EQ(Shown(), (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(browser.GetScrollLeft()->isEnabled());
    for (int click = 0; click < 4; ++click)
        Click(*browser.GetScrollRight());
    EXPECT_EQ(browser.GetOffset(), 5);
    EXPECT_EQ(Shown(), (std::vector<int>{5, 6, 7}));
    EXPECT_FALSE(browser.GetScrollRight()->isEnabled());
    // Neither the disabled button nor a click that reaches the browser moves it further.
    Click(*browser.GetScrollRight());
    browser.onSmartComponentClicked(browser.GetScrollRight(), ClickOn(*browser.GetScrollRight()));
    EXPECT_EQ(browser.GetOffset(), 5);
    for (int click = 0; click < 5; ++click)
        Click(*browser.GetScrollLeft());
    EXPECT_EQ(browser.GetOffset(), 0);
    EXPECT_FALSE(browser.GetScrollLeft()->isEnabled());
}

TEST_F(MsegPresetBrowserTest, WithoutMorePresetsThanSlotsTheWindowStays)
{
    for (const int slots : {8, 10})
    {
        SCOPED_TRACE(slots);
        ASSERT_TRUE(BuildBrowser({slots})) << BuildError();
        MsegPresetBrowser& browser = Shapes();
        EXPECT_EQ(Shown(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
        EXPECT_FALSE(browser.GetScrollLeft()->isEnabled());
        EXPECT_FALSE(browser.GetScrollRight()->isEnabled());
        browser.onSmartComponentClicked(browser.GetScrollRight(), ClickOn(*browser.GetScrollRight()));
        EXPECT_EQ(browser.GetOffset(), 0);
    }
}

TEST_F(MsegPresetBrowserTest, AClickLoadsThePresetIntoTheEnvelopeTheParameterChooses)
{
    ASSERT_TRUE(BuildBrowser()) << BuildError();
    ShowWindow();
    SignalRecorder<void()> loaded(Shapes(), "PresetLoaded");
    const std::vector<float> first = Envelope("Mseg1");

    // Index 2 of "None", "Mseg 1", "Mseg 2" is the second block.
    SetFromHost("Mseg Target", 1.0f);
    EXPECT_EQ(Shapes().GetTarget(), 1);
    ClickPreset(1);
    const std::vector<float> second = Envelope("Mseg2");
    EXPECT_THAT(second, NearAll(std::vector<float>{0.0f, 0.0f, 0.25f, 0.333333f, 0.75f, 0.666667f, 1.0f, 1.0f}));
    EXPECT_EQ(Envelope("Mseg1"), first);
    EXPECT_EQ(loaded.Get().size(), 1u);
    EXPECT_FALSE(Popup().isVisible());

    // "None" chooses no envelope: a click loads nothing and says nothing.
    SetFromHost("Mseg Target", 0.0f);
    EXPECT_EQ(Shapes().GetTarget(), -1);
    ClickPreset(2);
    EXPECT_EQ(Envelope("Mseg1"), first);
    EXPECT_EQ(Envelope("Mseg2"), second);
    EXPECT_EQ(loaded.Get().size(), 1u);
    EXPECT_FALSE(Popup().isVisible());
}

TEST_F(MsegPresetBrowserTest, AFailedLoadShowsTheManagersErrorAndFiresNothing)
{
    ASSERT_TRUE(BuildBrowser()) << BuildError();
    ShowWindow();
    std::ofstream(FactoryFolder() / "2 Ramp Up.mseg") << R"(<rootnode><protection flag="Factory"/></rootnode>)";
    SignalRecorder<void()> loaded(Shapes(), "PresetLoaded");
    SetFromHost("Mseg Target", 0.5f);
    const std::vector<float> before = Envelope("Mseg1");
    ClickPreset(1);
    EXPECT_EQ(Envelope("Mseg1"), before);
    EXPECT_TRUE(loaded.Get().empty());
    ASSERT_TRUE(Popup().isVisible());
    EXPECT_EQ(Popup().GetTitle()->GetText(), "Error");
    EXPECT_EQ(Popup().GetMessage()->GetText(), "Corrupted file.");
    EXPECT_EQ(Popup().GetButton(0)->GetText(), "Ok");
    EXPECT_TRUE(Popup().GetButton(0)->isVisible());
    EXPECT_FALSE(Popup().GetButton(1)->isVisible());
    EXPECT_FALSE(Popup().GetButton(2)->isVisible());
    EXPECT_EQ(Shapes().GetOffset(), 0);
    EXPECT_EQ(Shapes().GetTarget(), 0);
}

TEST_F(MsegPresetBrowserTest, AMissingPartStopsTheBuild)
{
    struct Case
    {
        BrowserShape mShape;
        std::string mPopup;
        std::string mManager;
        std::string mError;
    };
    const std::vector<Case> cases{
        {{3, 8, false}, kMessagePopup, kPresetManager, "Mseg Preset Browser : No left scroll button defined"},
        {{}, kMessagePopup, "", "Mseg Preset Browser : no manager linked."},
        {{3, 7}, kMessagePopup, kPresetManager, "Mseg Preset Browser : Number of buttons and presets don't match."},
        {{}, "", kPresetManager, "Mandatory component MessagePopup not found"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mError);
        EXPECT_FALSE(BuildBrowser(c.mShape, c.mPopup, c.mManager));
        EXPECT_THAT(BuildError(), HasSubstr(c.mError));
    }
}
} // namespace
} // namespace Brevoni::WrapperLib::Testing
