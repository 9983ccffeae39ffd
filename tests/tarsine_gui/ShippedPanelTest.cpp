// The shipped panel built by the instrument's controller from the assembled resources
// folder, as the plug-in builds it: what its controls are bound to.
#include "editcontroller/EditorControllerFixture.h"

#include "controller/TrsController.h"

#include "DeclarativeUI/smart/IParameterController.h"
#include "DeclarativeUI/smart/IViewControlled.h"
#include "DeclarativeUI/smart/SmartComponent.h"
#include "GUI/VozedUIBuilder.h"
#include "GUI/VozedViewComp.h"
#include "VST3/DescriptionFiles.h"
#include "widgets/envelopes/ADSREnvelope.h"
#include "widgets/buttons/Button.h"
#include "widgets/lists/Combobox.h"
#include "widgets/selectors/KeyboardSelector.h"
#include "widgets/curves/ModulationCurve.h"
#include "widgets/eq/MultiBandEQ.h"
#include "widgets/curves/StepSequencer.h"
#include "look/BrevoniImageManager.h"
#include "PresetBrowser/search/EditableSmartFilledComponent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <set>
#include <string>
#include <vector>

namespace Brevoni::WrapperLib::Testing
{
namespace
{
using JuceBrevoniLib::DeclarativeUI::IViewControlled;
using JuceBrevoniLib::DeclarativeUI::SmartComponent;

// The page tabs of the panel, in their order; each names its page "<name> Page".
const std::vector<std::string> kPages{"Upper Synth",   "Upper Modulation", "Upper Sequencer", "Upper Effects",
                                      "Lower Synth",   "Lower Modulation", "Lower Sequencer", "Lower Effects",
                                      "Global",        "Stereo Effects"};

// One control of an effect type's page, as the table of the types' controls names it.
struct TypeControl
{
    std::string mScope;
    std::string mType;
    std::string mKey;
    std::string mCaption;
    std::string mMod;
    std::string mSource;
};

std::vector<TypeControl> ReadTypeControls()
{
    std::vector<TypeControl> controls;
    std::ifstream table(TARSINE_EFFECT_TYPES);
    EXPECT_TRUE(table.good()) << TARSINE_EFFECT_TYPES;
    std::string line;
    while (std::getline(table, line))
    {
        if (line.empty() || line[0] == '#' || line.rfind("scope\t", 0) == 0)
            continue;
        std::vector<std::string> columns;
        std::stringstream split(line);
        for (std::string column; std::getline(split, column, '\t');)
            columns.push_back(column == "-" ? "" : column);
        EXPECT_EQ(columns.size(), 6u) << line;
        if (columns.size() == 6)
            controls.push_back({columns[0], columns[1], columns[2], columns[3], columns[4], columns[5]});
    }
    return controls;
}

// Each voice effect line and stereo unit: its name on the panel, the prefix of its
// parameters, its scope in the table and its types in their order.
struct TypeGroup
{
    std::string mName;
    std::string mPrefix;
    std::string mScope;
    std::vector<std::string> mTypes;
    std::string mPage;
};

std::vector<TypeGroup> TypeGroups()
{
    const std::vector<std::string> line{"No Effect", "Chorus/Flanger", "Distortion", "Param EQ", "Phaser", "Ring Mod"};
    const std::vector<std::string> unit{"No Effect", "Stereo Chorus/Flanger", "Stereo Delay", "Stereo Reverb", "Stereo Phaser"};
    return {{"Upper Effect 1", "PROG1_Ef1", "efline", line, "Upper Effects"},
            {"Upper Effect 2", "PROG1_Ef2", "efline", line, "Upper Effects"},
            {"Lower Effect 1", "PROG2_Ef1", "efline", line, "Lower Effects"},
            {"Lower Effect 2", "PROG2_Ef2", "efline", line, "Lower Effects"},
            {"FX 1", "FX1", "fxunit", unit, "Stereo Effects"},
            {"FX 2", "FX2", "fxunit", unit, "Stereo Effects"}};
}

// The page of an effect type that holds the component, if any.
std::string TypePageOf(const juce::Component& inComponent)
{
    for (const TypeGroup& group : TypeGroups())
        for (const std::string& type : group.mTypes)
            for (const juce::Component* parent = &inComponent; parent != nullptr; parent = parent->getParentComponent())
                if (parent->getName().toStdString() == group.mName + " " + type + " Page")
                    return parent->getName().toStdString();
    return {};
}

// A window of its own for the panel while it lives.
class OnTheDesktop
{
public:
    explicit OnTheDesktop(juce::Component& ioRoot) : mRoot(ioRoot)
    {
        mRoot.addToDesktop(0);
        mRoot.setVisible(true);
    }
    ~OnTheDesktop() { mRoot.removeFromDesktop(); }
    OnTheDesktop(const OnTheDesktop&) = delete;
    OnTheDesktop& operator=(const OnTheDesktop&) = delete;

private:
    juce::Component& mRoot;
};

// The assembled resources seen under this binary's name: the controller reads the
// description files named after the module that holds it.
class ShippedPanelTest : public EditorControllerFixture
{
protected:
    ShippedPanelTest() : EditorControllerFixture("tarsine-shipped-panel-")
    {
        const std::filesystem::path assembled = TARSINE_RESOURCES_DIR;
        for (const auto& entry : std::filesystem::directory_iterator(assembled))
            if (entry.path().filename().string().rfind("tarsine_vst3", 0) != 0)
                std::filesystem::create_directory_symlink(entry.path(), mResources / entry.path().filename());
        const std::string module = DescriptionFiles::GetModuleName();
        for (const char* suffix : {".xml", "_gui.xml", "_actions.xml"})
            std::filesystem::copy_file(assembled / (std::string("tarsine_vst3") + suffix),
                                       mResources / (module + suffix));
        mController = Steinberg::owned(new Tarsine::TrsController(std::make_unique<FakeMidiOutputDevices>()));
        EXPECT_EQ(mController->initialize(nullptr), Steinberg::kResultOk) << testing::PrintToString(mLog->GetLines());
    }

    SmartComponent* Component(const std::string& inName) const
    {
        return mController->GetUIBuilder(0)->GetComponent(inName);
    }

    void ClickTab(const std::string& inPage) { ClickButton(inPage + " Tab"); }

    // A press and release in the middle of the button.
    void ClickButton(const std::string& inName)
    {
        SmartComponent* button = Component(inName);
        ASSERT_NE(dynamic_cast<JuceBrevoniLib::Button*>(button), nullptr) << inName;
        const juce::Time now = juce::Time::getCurrentTime();
        const juce::Point<float> centre = button->getLocalBounds().getCentre().toFloat();
        const juce::MouseEvent event(juce::Desktop::getInstance().getMainMouseSource(), centre,
                                     juce::ModifierKeys::leftButtonModifier, juce::MouseInputSource::defaultPressure,
                                     juce::MouseInputSource::defaultOrientation,
                                     juce::MouseInputSource::defaultRotation, 0.0f, 0.0f, button, button, now, centre, now, 1,
                                     false);
        button->mouseDown(event);
        button->mouseUp(event.withNewPosition(centre));
    }

    // The automatable parameters the engine hears, by name.
    std::set<std::string> EngineParameters() const
    {
        std::set<std::string> names;
        const InstrumentParamDescProxy& descriptions = mController->mParamDescProxy;
        for (uint32_t index = 0; index < descriptions.GetNbVstParams(0); ++index)
        {
            const ParamDescriptor& descriptor = descriptions.GetDescriptor(0, index);
            if (descriptor.IsAutomatable() && descriptor.mSendToEngine)
                names.insert(descriptor.mName);
        }
        return names;
    }

    // Every widget bound to a parameter, with the names of its parameters; a binding
    // to no known parameter is named "?".
    std::map<const juce::Component*, std::vector<std::string>> Bindings() const
    {
        std::map<const juce::Component*, std::vector<std::string>> bindings;
        const InstrumentParamDescProxy& descriptions = mController->mParamDescProxy;
        std::vector<const juce::Component*> pending{mController->GetViewComp()};
        while (!pending.empty())
        {
            const juce::Component* component = pending.back();
            pending.pop_back();
            for (const juce::Component* child : component->getChildren())
                pending.push_back(child);
            auto* bound = dynamic_cast<const IViewControlled*>(component);
            if (bound == nullptr)
                continue;
            for (std::size_t entry = 0; entry < bound->GetEntryCount(); ++entry)
            {
                const ParamDescriptor& descriptor
                    = descriptions.GetDescriptorFromParamId(bound->GetParamIdFromIdx(std::uint32_t(entry)));
                bindings[component].push_back(&descriptor == &descriptions.GetFallbackDescriptor() ? "?"
                                                                                                    : descriptor.mName);
            }
        }
        return bindings;
    }

    // The graphic editors draw and edit parameters that a control of their own shows too.
    static bool IsEditor(const juce::Component* inComponent)
    {
        return dynamic_cast<const JuceBrevoniLib::ADSREnvelope*>(inComponent) != nullptr
               || dynamic_cast<const JuceBrevoniLib::StepSequencer*>(inComponent) != nullptr
               || dynamic_cast<const JuceBrevoniLib::KeyboardSelector*>(inComponent) != nullptr
               || dynamic_cast<const JuceBrevoniLib::ModulationCurve*>(inComponent) != nullptr
               || dynamic_cast<const JuceBrevoniLib::MultiBandEQ*>(inComponent) != nullptr;
    }

    // Shown as far as the panel goes: the component and every parent up to the root.
    bool ShownInThePanel(const juce::Component& inComponent) const
    {
        for (const juce::Component* component = &inComponent; component != nullptr;
             component = component->getParentComponent())
        {
            if (!component->isVisible() || component->getWidth() <= 0 || component->getHeight() <= 0)
                return false;
            if (component == mController->GetViewComp())
                return true;
        }
        return false;
    }

    // The log's lines of the error level or worse, but for the messages to the processor:
    // the test has none, and the panel's first writes of its own parameters fail to reach it.
    std::vector<std::string> Errors() const
    {
        std::vector<std::string> errors;
        for (const std::string& line : mLog->GetLines())
            if (line.find("| message         |") == std::string::npos)
                for (const char* level : {"| error  |", "| except |", "| assert |"})
                    if (line.find(level) != std::string::npos)
                        errors.push_back(line);
        return errors;
    }
};
} // namespace

// Each tab shows its page alone; over all pages, every parameter the engine hears has
// exactly one control, shown on some page, and every control's parameter exists. An
// effect's parameters have one control on each page of their line's or unit's types
// that serves them, and none where no type does. The graphic editors are second
// views: each of their parameters has its control as well.
TEST_F(ShippedPanelTest, EveryEngineParameterHasExactlyOneShownControlAndNoneIsBoundToAMissingOne)
{
    const juce::MessageManagerLock lock;
    mLog->Clear();
    ASSERT_TRUE(OpenView().IsGuiLoaded()) << mController->GetBuildErrorText(0);
    EXPECT_EQ(Errors(), std::vector<std::string>{});
    // A button takes a release for a click only where it lies on the screen.
    const OnTheDesktop shown(*mController->GetViewComp());

    const std::map<const juce::Component*, std::vector<std::string>> bindings = Bindings();
    std::map<std::string, std::set<const juce::Component*>> controls;
    // By parameter, the type pages that have a control of it, and how many.
    std::map<std::string, std::map<std::string, int>> onTypePages;
    std::set<std::string> edited;
    for (const auto& [component, names] : bindings)
        for (const std::string& name : names)
        {
            EXPECT_NE(name, "?") << component->getName();
            const std::string page = TypePageOf(*component);
            if (IsEditor(component))
                edited.insert(name);
            else if (page.empty())
                controls[name].insert(component);
            else
                ++onTypePages[name][page];
        }

    std::set<const juce::Component*> showing;
    for (const std::string& page : kPages)
    {
        ClickTab(page);
        for (const std::string& other : kPages)
        {
            ASSERT_NE(Component(other + " Page"), nullptr) << other;
            EXPECT_EQ(Component(other + " Page")->isVisible(), other == page) << page << " shows " << other;
        }
        for (const auto& [component, names] : bindings)
            if (ShownInThePanel(*component))
                showing.insert(component);
    }

    // The type pages each effect parameter belongs on.
    std::map<std::string, std::map<std::string, int>> typePages;
    std::vector<std::string> effectPrefixes;
    for (const TypeGroup& group : TypeGroups())
    {
        effectPrefixes.push_back(group.mPrefix);
        for (const TypeControl& control : ReadTypeControls())
            if (control.mScope == group.mScope)
                for (const std::string& key : {control.mKey, control.mMod, control.mSource})
                    if (!key.empty())
                        typePages[group.mPrefix + key][group.mName + " " + control.mType + " Page"] = 1;
    }
    const auto isEffect = [&](const std::string& inName)
    {
        return std::any_of(effectPrefixes.begin(), effectPrefixes.end(), [&](const std::string& inPrefix)
                           { return inName.rfind(inPrefix, 0) == 0 && inName != inPrefix + "Typ"; });
    };

    const std::set<std::string> engine = EngineParameters();
    // Both parts, their effect lines, the stereo units and the global section.
    EXPECT_GT(engine.size(), 900u);
    std::vector<std::string> without;
    std::vector<std::string> several;
    std::vector<std::string> hidden;
    std::vector<std::string> wrongPages;
    for (const std::string& name : engine)
    {
        if (isEffect(name))
        {
            const std::map<std::string, int> none;
            const auto expected = typePages.find(name);
            const auto actual = onTypePages.find(name);
            if (controls.count(name) != 0 || (actual != onTypePages.end() ? actual->second : none)
                                                 != (expected != typePages.end() ? expected->second : none))
                wrongPages.push_back(name);
            continue;
        }
        const auto found = controls.find(name);
        if (found == controls.end())
        {
            without.push_back(name);
            continue;
        }
        if (found->second.size() > 1)
            several.push_back(name);
        for (const juce::Component* control : found->second)
            if (showing.count(control) == 0)
                hidden.push_back(name + " (" + control->getName().toStdString() + ")");
    }
    EXPECT_EQ(without, std::vector<std::string>{});
    EXPECT_EQ(several, std::vector<std::string>{});
    EXPECT_EQ(hidden, std::vector<std::string>{});
    EXPECT_EQ(wrongPages, std::vector<std::string>{});
    // An effect type's controls, a parameter served by no type and a type choice.
    EXPECT_EQ(onTypePages["PROG2_Ef2Pr1"].size(), 5u);
    EXPECT_EQ(onTypePages.count("FX1Don1"), 0u);
    EXPECT_EQ(engine.count("FX1Don1"), 1u);
    EXPECT_EQ(controls["FX2Typ"].size(), 1u);
    std::vector<std::string> editedOnly;
    for (const std::string& name : edited)
        if (engine.count(name) != 0 && controls.count(name) == 0 && onTypePages.count(name) == 0)
            editedOnly.push_back(name);
    EXPECT_EQ(editedOnly, std::vector<std::string>{});
    // Both envelopes of each part, each part's sequence and its velocity and aftertouch curves.
    EXPECT_TRUE(edited.count("PROG1_Env1Dec") && edited.count("PROG2_Env2Rel") && edited.count("PROG1_SeqLen")
                && edited.count("PROG2_SeqLen") && edited.count("PROG1_VeloX1") && edited.count("PROG2_AfterY2"))
        << testing::PrintToString(edited);
}
} // namespace Brevoni::WrapperLib::Testing

namespace Brevoni::WrapperLib::Testing
{
namespace
{
bool IsLit(juce::Colour inColour)
{
    return inColour.getBlue() > 180 && inColour.getGreen() > 120 && inColour.getRed() < 140;
}

int LitPixels(const juce::Image& inImage)
{
    int lit = 0;
    for (int y = 0; y < inImage.getHeight(); ++y)
        for (int x = 0; x < inImage.getWidth(); ++x)
            lit += IsLit(inImage.getPixelAt(x, y)) ? 1 : 0;
    return lit;
}
} // namespace

// At every size the panel draws the pictures made for it: the knobs' caps fill the
// inside of their rings, and the voice count shows as lit digits of that size's strip.
TEST_F(ShippedPanelTest, AtEverySizeTheKnobCapsAndTheDigitDisplaysDrawThePicturesOfThatSize)
{
    const juce::MessageManagerLock lock;
    mLog->Clear();
    ASSERT_TRUE(OpenView().IsGuiLoaded()) << mController->GetBuildErrorText(0);
    const OnTheDesktop shown(*mController->GetViewComp());
    ClickTab("Global");
    auto& builder = *mController->GetUIBuilder(0);
    std::vector<std::string> sizes;
    for (const auto& resolution : builder.GetResolutions())
        sizes.push_back(resolution.mName);
    EXPECT_EQ(sizes, (std::vector<std::string>{"75%", "100%", "125%", "150%", "175%", "200%"}));
    SmartComponent* voices = Component("Polyphony");
    SmartComponent* knob = Component("Volume");
    ASSERT_NE(voices, nullptr);
    ASSERT_NE(knob, nullptr);
    for (const std::string& size : sizes)
    {
        builder.SetResolution(size);
        EXPECT_EQ(JuceBrevoniLib::BrevoniImageManager::GetInstance()->GetSizeFolder(), size);
        // A glyph is 16 pixels tall at 100%.
        const int percent = std::stoi(size);
        EXPECT_EQ(voices->GetImageStripFrame("image", 1).getHeight(), (16 * percent + 50) / 100) << size;
        const juce::Image digits = voices->createComponentSnapshot(voices->getLocalBounds());
        EXPECT_GT(LitPixels(digits), 20) << size;
        const juce::Image cap = knob->createComponentSnapshot(knob->getLocalBounds());
        const juce::Colour centre = cap.getPixelAt(cap.getWidth() / 2, cap.getHeight() / 2);
        EXPECT_GT(centre.getBrightness(), juce::Colour(0xff141c26u).getBrightness() + 0.05f)
            << size << ": " << centre.toString();
    }
    EXPECT_EQ(Errors(), std::vector<std::string>{});
}
} // namespace Brevoni::WrapperLib::Testing

namespace Brevoni::WrapperLib::Testing
{
namespace
{
// Counts what asks the view to repaint, the view's own components or anything in
// them; what the windowing system asks for (a window over the view going away) is
// painted without asking, so another test's windows on the same display count nothing.
class RepaintRequests : public juce::CachedComponentImage
{
public:
    explicit RepaintRequests(juce::Component& ioView) : mView(ioView) { mView.setCachedComponentImage(this); }
    ~RepaintRequests() override = default;
    // The view deletes the counter it owns.
    void Remove() { mView.setCachedComponentImage(nullptr); }

    void paint(juce::Graphics& ioGraphics) override { mView.paintEntireComponent(ioGraphics, false); }
    bool invalidateAll() override
    {
        ++mRequests;
        return true;
    }
    bool invalidate(const juce::Rectangle<int>& /*inArea*/) override
    {
        ++mRequests;
        return true;
    }
    void releaseResources() override {}
    int GetRequests() const { return mRequests; }

private:
    juce::Component& mView;
    int mRequests = 0;
};

// The requests once they stopped coming for a quarter of a second; -1 when they never did.
int SettledRequests(const RepaintRequests& inCounter)
{
    int settled = inCounter.GetRequests();
    for (int waited = 0; waited < 20000; waited += 250)
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil(250);
        if (inCounter.GetRequests() == settled)
            return settled;
        settled = inCounter.GetRequests();
    }
    return -1;
}

// The share of pixels further than inTolerance from the baseline's in any channel.
double ShareOfDifferentPixels(const juce::Image& inShot, const juce::Image& inBaseline, int inTolerance)
{
    if (inShot.getBounds() != inBaseline.getBounds())
        return 1.0;
    int different = 0;
    for (int y = 0; y < inShot.getHeight(); ++y)
        for (int x = 0; x < inShot.getWidth(); ++x)
        {
            const juce::Colour shot = inShot.getPixelAt(x, y);
            const juce::Colour baseline = inBaseline.getPixelAt(x, y);
            different += std::abs(shot.getRed() - baseline.getRed()) > inTolerance
                                 || std::abs(shot.getGreen() - baseline.getGreen()) > inTolerance
                                 || std::abs(shot.getBlue() - baseline.getBlue()) > inTolerance
                             ? 1
                             : 0;
        }
    return double(different) / double(inShot.getWidth() * inShot.getHeight());
}

// Each graphic editor, the page that shows it and the picture it must show at 100%.
struct ShownEditor
{
    const char* mPage;
    const char* mEditor;
    const char* mBaseline;
};
const ShownEditor kEditors[] = {
    {"Upper Synth", "Upper Envelope 1 Editor", "upper-envelope-1.png"},
    {"Upper Synth", "Upper Envelope 2 Editor", "upper-envelope-2.png"},
    {"Lower Synth", "Lower Envelope 2 Editor", "lower-envelope-2.png"},
    {"Upper Sequencer", "Upper Step Sequencer", "upper-step-sequencer.png"},
    {"Upper Modulation", "Galaxy Upper", "upper-galaxy.png"},
    {"Upper Modulation", "Upper Velocity Curve Editor", "upper-velocity-curve.png"},
    {"Lower Modulation", "Lower Aftertouch Curve Editor", "lower-aftertouch-curve.png"},
    {"Global", "Played Keys", "played-keys.png"},
};
} // namespace

// Each editor draws its page's fresh values as its baseline (tests/tarsine_gui/baselines)
// shows it; TARSINE_UPDATE_BASELINES=1 writes them afresh. Once its page has settled,
// nothing asks for a repaint for a second while nothing changes.
TEST_F(ShippedPanelTest, EachGraphicEditorDrawsItsBaselineAndNothingRepaintsAtRest)
{
    const juce::MessageManagerLock lock;
    mLog->Clear();
    ASSERT_TRUE(OpenView().IsGuiLoaded()) << mController->GetBuildErrorText(0);
    const OnTheDesktop shown(*mController->GetViewComp());
    mController->GetUIBuilder(0)->SetResolution("100%");
    auto* counter = new RepaintRequests(*mController->GetViewComp());
    const std::filesystem::path baselines = TARSINE_GUI_BASELINES;
    const bool update = std::getenv("TARSINE_UPDATE_BASELINES") != nullptr;
    for (const ShownEditor& editor : kEditors)
    {
        ClickTab(editor.mPage);
        SmartComponent* component = Component(editor.mEditor);
        ASSERT_NE(component, nullptr) << editor.mEditor;
        ASSERT_TRUE(ShownInThePanel(*component)) << editor.mEditor;
        const int settled = SettledRequests(*counter);
        ASSERT_GE(settled, 0) << editor.mPage << " kept repainting";
        juce::MessageManager::getInstance()->runDispatchLoopUntil(1000);
        EXPECT_EQ(counter->GetRequests(), settled) << editor.mPage << " repainted at rest";
        // The counter hears the editor's own repaints.
        component->repaint();
        EXPECT_GT(counter->GetRequests(), settled) << editor.mEditor;

        const juce::Image shot = component->createComponentSnapshot(component->getLocalBounds());
        const juce::File file((baselines / editor.mBaseline).string());
        if (update)
        {
            file.deleteFile();
            juce::FileOutputStream stream(file);
            ASSERT_TRUE(stream.openedOk() && juce::PNGImageFormat().writeImageToStream(shot, stream));
            continue;
        }
        const juce::Image baseline = juce::ImageFileFormat::loadFrom(file);
        ASSERT_TRUE(baseline.isValid()) << editor.mBaseline;
        EXPECT_LT(ShareOfDifferentPixels(shot, baseline, 40), 0.01) << editor.mEditor;
    }
    counter->Remove();
}
} // namespace Brevoni::WrapperLib::Testing

namespace Brevoni::WrapperLib::Testing
{
namespace
{
// A control's parameter set as the host would: every view of it hears the change.
void SetThroughControl(SmartComponent* inControl, float inNormalized)
{
    auto* bound = dynamic_cast<IViewControlled*>(inControl);
    ASSERT_NE(bound, nullptr) << (inControl != nullptr ? inControl->getName() : "no control");
    bound->SetNormalizedValue(bound->GetParamIdFromIdx(0), inNormalized, true);
}

// The line's kinds: No Effect, Chorus/Flanger, Distortion, Param EQ, Phaser, Ring Mod.
constexpr float kChorusKind = 0.2f;
constexpr float kEqualiserKind = 0.6f;
} // namespace

// An effect line's equaliser curve shows while the line's kind is the equaliser, and
// reads the line's shared values on the equaliser's own scales: the first peak's
// frequency at 0.4 is 1 kHz, its gain at 0.6 an amplitude of 2.8 (+8.94 dB). The other
// line's curve stays hidden. At 100% it draws its baseline, and nothing repaints at rest.
TEST_F(ShippedPanelTest, AnEffectLinesEqualiserShowsWhileItsKindIsTheEqualiserOnTheLinesOwnValues)
{
    const juce::MessageManagerLock lock;
    mLog->Clear();
    ASSERT_TRUE(OpenView().IsGuiLoaded()) << mController->GetBuildErrorText(0);
    const OnTheDesktop shown(*mController->GetViewComp());
    mController->GetUIBuilder(0)->SetResolution("100%");
    ClickTab("Upper Effects");
    auto* equaliser = dynamic_cast<JuceBrevoniLib::MultiBandEQ*>(Component("Upper Effect 1 EQ Editor"));
    ASSERT_NE(equaliser, nullptr);
    SmartComponent* other = Component("Upper Effect 2 EQ Editor");
    ASSERT_NE(other, nullptr);
    EXPECT_FALSE(ShownInThePanel(*equaliser));

    SetThroughControl(Component("Upper Effect 1 Type"), kEqualiserKind);
    EXPECT_TRUE(ShownInThePanel(*equaliser));
    EXPECT_FALSE(ShownInThePanel(*other));
    SetThroughControl(Component("Upper Effect 1 Param EQ PEAK 1 ON"), 1.0f);
    SetThroughControl(Component("Upper Effect 1 Param EQ PK1 FREQ"), 0.4f);
    SetThroughControl(Component("Upper Effect 1 Param EQ PK1 GAIN"), 0.6f);
    SetThroughControl(Component("Upper Effect 1 Param EQ PK1 Q"), 0.2f);
    ASSERT_EQ(equaliser->GetNbBands(), 4u);
    const JuceBrevoniLib::Band& peak = equaliser->GetBand(1);
    EXPECT_TRUE(peak.IsActive());
    EXPECT_NEAR(peak.GetFrequency(), 1000.0f, 0.5f);
    EXPECT_NEAR(peak.GetGain(), 20.0f * std::log10(2.8f), 0.04f);
    EXPECT_NEAR(peak.GetQ(), 2.0f, 1e-4f);
    EXPECT_TRUE(equaliser->Point(1).isVisible());
    EXPECT_FALSE(equaliser->Point(0).isVisible()) << "its band is off";

    auto* counter = new RepaintRequests(*mController->GetViewComp());
    const int settled = SettledRequests(*counter);
    ASSERT_GE(settled, 0) << "the effects page kept repainting";
    juce::MessageManager::getInstance()->runDispatchLoopUntil(1000);
    EXPECT_EQ(counter->GetRequests(), settled) << "the effects page repainted at rest";
    counter->Remove();
    const juce::Image shot = equaliser->createComponentSnapshot(equaliser->getLocalBounds());
    const juce::File file((std::filesystem::path(TARSINE_GUI_BASELINES) / "upper-effect-1-eq.png").string());
    if (std::getenv("TARSINE_UPDATE_BASELINES") != nullptr)
    {
        file.deleteFile();
        juce::FileOutputStream stream(file);
        ASSERT_TRUE(stream.openedOk() && juce::PNGImageFormat().writeImageToStream(shot, stream));
    }
    else
    {
        const juce::Image baseline = juce::ImageFileFormat::loadFrom(file);
        ASSERT_TRUE(baseline.isValid());
        EXPECT_LT(ShareOfDifferentPixels(shot, baseline, 40), 0.01);
    }

    SetThroughControl(Component("Upper Effect 1 Type"), kChorusKind);
    EXPECT_FALSE(ShownInThePanel(*equaliser));
    EXPECT_EQ(Errors(), std::vector<std::string>{});
}

namespace
{
// The texts a component draws: its own and those of its further drawables.
std::vector<const JuceBrevoniLib::ADrawable*> TextsOf(const SmartComponent& inComponent)
{
    std::vector<const JuceBrevoniLib::ADrawable*> texts;
    if (!inComponent.GetText().empty())
        texts.push_back(&inComponent);
    for (const auto& drawable : inComponent.GetExtraDrawables())
    {
        auto* text = dynamic_cast<const JuceBrevoniLib::ADrawable*>(drawable.get());
        if (text != nullptr && !text->GetText().empty())
            texts.push_back(text);
    }
    return texts;
}

std::string CaptionOf(const SmartComponent* inLabel)
{
    if (inLabel == nullptr)
        return "(none)";
    const auto texts = TextsOf(*inLabel);
    return texts.empty() ? "" : texts.front()->GetText();
}
} // namespace

// Choosing a type of an effect line or stereo unit shows that type's controls alone,
// each where the table of the types' controls places it, bound to its parameter and
// captioned as the table names it; "No Effect" shows the type choice alone.
TEST_F(ShippedPanelTest, AnEffectsPageShowsTheNamedControlsOfTheChosenTypeAlone)
{
    const juce::MessageManagerLock lock;
    mLog->Clear();
    ASSERT_TRUE(OpenView().IsGuiLoaded()) << mController->GetBuildErrorText(0);
    const OnTheDesktop shown(*mController->GetViewComp());
    const std::vector<TypeControl> table = ReadTypeControls();
    const std::map<const juce::Component*, std::vector<std::string>> bindings = Bindings();
    for (const TypeGroup& group : TypeGroups())
    {
        ClickTab(group.mPage);
        SmartComponent* choice = Component(group.mName + " Type");
        ASSERT_NE(choice, nullptr) << group.mName;
        for (std::size_t type = 0; type < group.mTypes.size(); ++type)
        {
            SetThroughControl(choice, float(type) / float(group.mTypes.size() - 1));
            EXPECT_TRUE(ShownInThePanel(*choice)) << group.mName;
            const std::string page = group.mName + " " + group.mTypes[type] + " Page";
            std::vector<std::string> wrong;
            for (const TypeControl& control : table)
            {
                if (control.mScope != group.mScope)
                    continue;
                const std::string title = group.mName + " " + control.mType + " " + control.mCaption;
                const bool chosen = control.mType == group.mTypes[type];
                const std::pair<std::string, std::string> parts[]
                    = {{"", control.mKey}, {" Mod", control.mMod}, {" Source", control.mSource}};
                for (const auto& [suffix, key] : parts)
                {
                    if (key.empty())
                        continue;
                    SmartComponent* probe = Component(title + suffix);
                    const auto bound = bindings.find(probe);
                    if (probe == nullptr || bound == bindings.end()
                        || bound->second != std::vector<std::string>{group.mPrefix + key}
                        || ShownInThePanel(*probe) != chosen)
                        wrong.push_back(title + suffix);
                }
                const std::string caption = control.mMod.empty() ? control.mCaption : control.mCaption + " MOD";
                if (CaptionOf(Component(title + (control.mMod.empty() ? "" : " Mod") + " Label")) != caption)
                    wrong.push_back(title + " caption");
            }
            // No other control of the line or unit shows.
            for (const auto& [component, names] : bindings)
                if (ShownInThePanel(*component) && !IsEditor(component) && names.front().rfind(group.mPrefix, 0) == 0
                    && names.front() != group.mPrefix + "Typ" && TypePageOf(*component) != page)
                    wrong.push_back("shown: " + component->getName().toStdString());
            EXPECT_EQ(wrong, std::vector<std::string>{}) << page;
        }
        SetThroughControl(choice, 0.0f);
    }
    EXPECT_EQ(Errors(), std::vector<std::string>{});
}

// Every text that the panel's pages and tabs draw on one line, every item of their
// lists and the save popup's characteristics, measured with the font each is drawn in
// against the box it is drawn in, at the smallest, the usual and the largest sizes:
// the texts wider than their box.
TEST_F(ShippedPanelTest, EveryCaptionAndListTextFitsItsBoxAtEverySize)
{
    const juce::MessageManagerLock lock;
    ASSERT_TRUE(OpenView().IsGuiLoaded()) << mController->GetBuildErrorText(0);
    const OnTheDesktop shown(*mController->GetViewComp());
    auto& builder = *mController->GetUIBuilder(0);
    std::vector<const SmartComponent*> measured;
    for (const std::string& page : kPages)
    {
        measured.push_back(Component(page + " Tab"));
        std::vector<const juce::Component*> pending{Component(page + " Page")};
        while (!pending.empty())
        {
            const juce::Component* component = pending.back();
            pending.pop_back();
            for (const juce::Component* child : component->getChildren())
                pending.push_back(child);
            if (auto* smart = dynamic_cast<const SmartComponent*>(component))
                measured.push_back(smart);
        }
    }
    ClickButton("Toolbar_Save_Button");
    auto* characteristics
        = dynamic_cast<JuceBrevoniLib::EditableSmartFilledComponent*>(Component("Save Viewer Characteristics"));
    ASSERT_NE(characteristics, nullptr);
    for (const char* size : {"75%", "100%", "125%", "200%"})
    {
        builder.SetResolution(size);
        std::vector<const SmartComponent*> shown = measured;
        for (std::size_t index = 0; index < characteristics->GetShownCount(); ++index)
            shown.push_back(&characteristics->GetItem(index));
        std::vector<std::string> cut;
        const auto measure = [&](const SmartComponent& inComponent, const juce::Font& inFont, const std::string& inText,
                                 int inWidth)
        {
            const float width = inFont.getStringWidthFloat(juce::String::fromUTF8(inText.c_str()));
            if (width > float(inWidth))
                cut.push_back(inComponent.getName().toStdString() + ": \"" + inText + "\" "
                              + std::to_string(int(std::ceil(width))) + " > " + std::to_string(inWidth));
        };
        for (const SmartComponent* component : shown)
        {
            ASSERT_NE(component, nullptr);
            if (auto* list = dynamic_cast<const JuceBrevoniLib::Combobox*>(component))
            {
                auto& bound = const_cast<JuceBrevoniLib::Combobox&>(*list);
                for (const std::string& item : bound.GetParameter(bound.GetParamIdFromIdx(0)).GetItemNames())
                    measure(*component, list->GetScaledFont(), item, list->GetTextArea().getWidth());
                continue;
            }
            for (const JuceBrevoniLib::ADrawable* text : TextsOf(*component))
                measure(*component, text->GetScaledFont(), text->GetText(),
                        int(std::floor(text->GetPixelBounds().getWidth())));
        }
        std::string listed;
        for (const std::string& text : cut)
            listed += "\n" + text;
        EXPECT_TRUE(cut.empty()) << size << ":" << listed;
    }
}

// SAVE on a preset without a name asks for one: the popup lists the characteristics
// to choose from, followed by a single add item to type a new one in.
TEST_F(ShippedPanelTest, TheSavePopupListsTheCharacteristicsThenOneAddItem)
{
    const juce::MessageManagerLock lock;
    ASSERT_TRUE(OpenView().IsGuiLoaded()) << mController->GetBuildErrorText(0);
    const OnTheDesktop shown(*mController->GetViewComp());
    ClickButton("Toolbar_Save_Button");
    ASSERT_TRUE(Component("PresetSavePopup")->isVisible());
    auto* characteristics
        = dynamic_cast<JuceBrevoniLib::EditableSmartFilledComponent*>(Component("Save Viewer Characteristics"));
    ASSERT_NE(characteristics, nullptr);
    std::vector<std::string> texts;
    for (std::size_t index = 0; index < characteristics->GetShownCount(); ++index)
        texts.push_back(characteristics->GetItem(index).GetText());
    ASSERT_GT(texts.size(), 1u);
    const std::string add = characteristics->GetAddItemText();
    EXPECT_EQ(std::count(texts.begin(), texts.end(), add), 1) << testing::PrintToString(texts);
    EXPECT_EQ(texts.back(), add);
}
} // namespace Brevoni::WrapperLib::Testing
