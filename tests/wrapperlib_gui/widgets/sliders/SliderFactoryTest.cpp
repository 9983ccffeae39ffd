// The builder's slider factory: the element (or, on "slider", its "view") chooses the
// drawn view and "type" the features, for every pair that exists; unknown keys fail
// with the factory's messages, and the used-components record names what was made.
#include "SliderTestSupport.h"

#include "DeclarativeUI/smart/ModulationManagerDest.h"
#include "widgets/sliders/Slider.h"
#include "widgets/sliders/features/Highlightable.h"
#include "widgets/sliders/ImageSlider.h"
#include "widgets/sliders/ImageTextSlider.h"
#include "widgets/sliders/SliderFactory.h"
#include "widgets/sliders/SliderFeatures.h"
#include "widgets/sliders/SliderViews.h"
#include "widgets/sliders/SoftImageKnob.h"
#include "widgets/sliders/TextSlider.h"
#include "widgets/sliders/features/WithFader.h"
#include "widgets/sliders/features/WithMagnetism.h"

#include <gmock/gmock.h>

#include <fstream>
#include <iterator>
#include <regex>

namespace Brevoni::WrapperLib::Testing
{
namespace
{
using JuceBrevoniLib::ISlider;
using JuceBrevoniLib::SliderComposer;
using JuceBrevoniLib::SliderFactory;
using JuceBrevoniLib::SoftBar;
using JuceBrevoniLib::SoftKnob;
using JuceBrevoniLib::SoftImageKnob;
using JuceBrevoniLib::TextSlider;
using JuceBrevoniLib::WithFader;
using JuceBrevoniLib::WithMagnetism;
using JuceBrevoniLib::DeclarativeUI::ModulationManagerDest;
using testing::HasSubstr;

const std::vector<std::string> kViews{"slider",      "softbar",     "softknob",   "softimageknob",
                                      "slidingknob", "imageslider", "textslider", "imagetextslider"};
const std::vector<std::string> kTypes{"",
                                      "fader",
                                      "double",
                                      "modulation",
                                      "ghost",
                                      "ghostfader",
                                      "magnetic",
                                      "doublemagnetic",
                                      "magneticfader",
                                      "magneticmodulation",
                                      "hiddenandvarying",
                                      "mapped_sensitivity",
                                      "doubleandmod",
                                      "modfader",
                                      "doublemodfader",
                                      "constrained",
                                      "customreset",
                                      "switch",
                                      "discretized",
                                      "highlight",
                                      "modulationhighlight",
                                      "magneticmodulationhighlight",
                                      "mouseupnotifier",
                                      "magneticswitch",
                                      "magneticfaderswitch"};

// Whatever any of the types needs: a handle size, an image strip, the secondary,
// amount, limit, switch and range entries and one magnetic zone.
const std::string kEverything = " fader-size=\"10\" image=\"bitmap/factory/strip_13.png\">"
                                "<multiple_params param=\"Level\" title=\"main\"/>"
                                "<multiple_params param=\"Cutoff\" title=\"secondary\"/>"
                                "<multiple_params param=\"Level\" title=\"mod-amount\"/>"
                                "<multiple_params param=\"Cutoff\" title=\"constrain-upper\"/>"
                                "<multiple_params param=\"Switch\" title=\"Switch\"/>"
                                "<multiple_params param=\"Range\" internal=\"1\" title=\"highlighted-region\"/>"
                                "<zone from=\"0.45\" to=\"0.55\" val=\"0.5\"/>";

Description FactoryInstrument()
{
    Description description = SliderInstrument();
    description.mInternal += "<param name=\"Range\" datasize=\"8\" datainitval=\"-1\" transmittedtoprocessor=\"0\"/>";
    return description;
}

class SliderFactoryTest : public SliderTest
{
protected:
    SliderFactoryTest() : SliderTest(FactoryInstrument())
    {
        mWithTestViews = false;
        // A strip of 13 frames for the image views.
        for (int frame = 1; frame <= 13; ++frame)
        {
            juce::Image picture(juce::Image::ARGB, 8, 8, true);
            picture.clear(picture.getBounds(), juce::Colours::red);
            Save(picture, "bitmap/factory/strip_13" + std::to_string(frame) + ".png");
        }
    }

    static std::string Element(const std::string& inElement, const std::string& inAttributes,
                               const std::string& inInside = ">")
    {
        return "<" + inElement + " title=\"S\" x=\"100\" y=\"450\" w=\"100\" h=\"100\" param=\"Level\" "
               + inAttributes + inInside + "</" + inElement + ">";
    }

    ISlider* Made() { return dynamic_cast<ISlider*>(mBuilder->GetComponent("S")); }
};

TEST_F(SliderFactoryTest, EveryViewTakesEveryTypeThatExists)
{
    for (const std::string& view : kViews)
        for (const std::string& type : kTypes)
        {
            const std::string element = view == "softknob" ? "slider" : view;
            const std::string attributes
                = (element == "slider" && view != "slider" ? "view=\"" + view + "\" " : "") + "type=\"" + type + "\"";
            ASSERT_TRUE(Build(Element(element, attributes, kEverything))) << view << " " << type << ": "
                                                                          << mBuilder->GetLastError();
            ISlider* slider = Made();
            ASSERT_NE(slider, nullptr) << view << " " << type;
            const bool modulated = type.find("mod") != std::string::npos;
            EXPECT_EQ(dynamic_cast<ModulationManagerDest*>(slider) != nullptr, modulated) << view << " " << type;
            const bool highlighted = type.find("highlight") != std::string::npos;
            EXPECT_EQ(dynamic_cast<JuceBrevoniLib::Highlightable*>(slider) != nullptr, highlighted)
                << view << " " << type;
            DeleteChildren();
        }
}

TEST_F(SliderFactoryTest, TheElementOrTheViewOfASliderChoosesTheView)
{
    ASSERT_TRUE(Build(Element("slider", "type=\"fader\" fader-size=\"10\"")));
    EXPECT_NE((dynamic_cast<SliderComposer<ISlider, WithFader>*>(Made())), nullptr);
    DeleteChildren();
    ASSERT_TRUE(Build(Element("slider", "view=\"softknob\" type=\"magneticfader\" fader-size=\"10\"",
                              "><zone from=\"0.45\" to=\"0.55\" val=\"0.5\"/>")));
    EXPECT_NE((dynamic_cast<SliderComposer<SoftKnob, WithMagnetism, WithFader>*>(Made())), nullptr);
    DeleteChildren();
    ASSERT_TRUE(Build(Element("softknob", "view=\"textslider\"")));
    EXPECT_NE(dynamic_cast<SliderComposer<SoftKnob>*>(Made()), nullptr);
    EXPECT_EQ(dynamic_cast<TextSlider*>(Made()), nullptr);
    DeleteChildren();
    ASSERT_TRUE(Build(Element("softbar", "type=\"slider\"")));
    EXPECT_NE(dynamic_cast<SliderComposer<SoftBar>*>(Made()), nullptr);
}

TEST_F(SliderFactoryTest, UnknownViewsAndTypesAreRefusedWithTheirKeys)
{
    const std::pair<std::string, std::string> kCases[] = {
        {Element("slider", "view=\"knob\""), "ISlider: view unknown:'knob'"},
        {Element("slider", "view=\"knob\" type=\"fader\""), "ISlider: slider unknown. view:'knob', type='fader'"},
        {Element("textslider", "type=\"Fader\""), "ISlider: slider unknown. view:'textslider', type='Fader'"},
        {Element("softbar", "type=\"Switch\""), "ISlider: slider unknown. view:'softbar', type='Switch'"},
    };
    for (const auto& [element, message] : kCases)
    {
        EXPECT_FALSE(Build(element)) << element;
        EXPECT_THAT(mBuilder->GetLastError(), HasSubstr(message)) << element;
        EXPECT_EQ(mBuilder->GetComponent("S"), nullptr) << element;
    }
    EXPECT_FALSE(SliderFactory::IsSliderElement("knob"));
}

TEST_F(SliderFactoryTest, AStylesTypeAppliesButNotItsStandardTooltipSwitch)
{
    ASSERT_TRUE(Build(Element("softbar", "predefined-style=\"handle\" fader-size=\"10\""), "",
                      "<predefined-style title=\"handle\" type=\"fader\" show-standard-tooltip=\"0\"/>"))
        << mBuilder->GetLastError();
    auto* fader = dynamic_cast<SliderComposer<SoftBar, WithFader>*>(Made());
    ASSERT_NE(fader, nullptr);
    EXPECT_TRUE(fader->ShowsStandardTooltip());
}

TEST_F(SliderFactoryTest, TheUsedComponentsRecordNamesTheTypeAndView)
{
    mBuildFlags = 6u;
    const std::pair<std::string, std::string> kCases[] = {
        {Element("slider", "view=\"softknob\" type=\"fader\" fader-size=\"10\""), "fader_softknob"},
        {Element("softbar", ""), "softbar"},
    };
    for (const auto& [element, name] : kCases)
    {
        ASSERT_TRUE(Build(element)) << mBuilder->GetLastError();
        std::ifstream file(mRoot / "usedcomponents_fragment_gui.csv");
        const std::string record{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
        EXPECT_THAT(record, HasSubstr("ISlider,")) << element;
        EXPECT_THAT(record, HasSubstr(name + ",")) << element;
        DeleteChildren();
    }
}

// The instrument's panel: the knobs of its upper part's voice page and the step
// faders of its sequencer page (drawn as bars, the step sequencer's sliders), bound here to a parameter of this test's instrument in place of the
// instrument's own, and moved into this test's smaller view.
TEST_F(SliderFactoryTest, TheShippedPanelsKnobsAndFadersAreSliders)
{
    std::string panel;
    for (const char* page : {"/gui_xml/panel-upper-synth.xml", "/gui_xml/panel-upper-sequencer.xml"})
    {
        std::ifstream file(std::string(TARSINE_RESOURCES_DIR) + page);
        panel.append(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    const std::regex slider(R"(<(softimageknob|fader)\b[^>]*/>)");
    const std::regex param(R"(param="[^"]*")");
    // The caps' pictures are the panel's, found through its size folder.
    const std::regex pictures(R"(\scenter-[a-z-]+="[^"]*")");
    const std::regex place(R"(\sx="[^"]*"\s+y="[^"]*")");
    int knobs = 0;
    int faders = 0;
    for (auto found = std::sregex_iterator(panel.begin(), panel.end(), slider); found != std::sregex_iterator();
         ++found)
    {
        const std::string bound =
            std::regex_replace(std::regex_replace(found->str(), pictures, ""), param, "param=\"Level\"");
        ASSERT_TRUE(Build(std::regex_replace(bound, place, " x=\"100\" y=\"450\""))) << mBuilder->GetLastError();
        ASSERT_EQ(mView.GetChildren().size(), 1u);
        JuceBrevoniLib::DeclarativeUI::SmartComponent* component = mView.GetChildren().front().mChild.get();
        knobs += dynamic_cast<SliderComposer<SoftImageKnob>*>(component) != nullptr ? 1 : 0;
        faders += dynamic_cast<JuceBrevoniLib::Slider*>(component) != nullptr ? 1 : 0;
        DeleteChildren();
    }
    EXPECT_EQ(knobs, 34);
    EXPECT_EQ(faders, 32);
}
} // namespace
} // namespace Brevoni::WrapperLib::Testing
