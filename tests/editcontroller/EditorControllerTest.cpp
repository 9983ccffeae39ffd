// The edit controller's editor: the view it gives a host, the panel built from the
// interface description behind it, and the part slots' views inside that panel.
#include "EditorControllerFixture.h"
#include "GUI/VozedBaseView.h"
#include "GUI/VozedUIBuilder.h"
#include "GUI/VozedViewComp.h"
#include "plugincore/HardwareTestSupport.h"
#include "plugincore/LogCapture.h"
#include "EditController/BaseController.h"
#include "EditController/IStandaloneHostListener.h"
#include "Preset/ProductIdentity.h"
#include "X11TestWindow.h"
#include "ParamActions/PresetManager.h"
#include "widgets/displays/CpuMeter.h"
#include "common/TempFolder.h"
#include "panel_support/SignalRecorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace Brevoni::WrapperLib::Testing
{
namespace
{
using namespace Steinberg;
using JuceBrevoniLib::DeclarativeUI::SmartComponent;

Description EditorInstrument()
{
    Description description;
    description.mVst = "<param name=\"Cutoff\" defaultvalnorm=\"0.5\"/>";
    description.mInternal = "<param name=\"GUI Size\" processor_paramname=\"DONT_TRANSMIT_TO_ENGINE\">"
                            "<item text=\"100%\"/><item text=\"150%\"/></param>";
    return description;
}

// A panel with the containers of part slot 1.
const std::string kMainPanel =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?><rootnode><database/>"
    "<resolutions><r name=\"100%\" w=\"400\" h=\"300\"/><r name=\"150%\" w=\"600\" h=\"450\"/></resolutions>"
    "<components x=\"0\" y=\"0\" w=\"400\" h=\"300\">"
    "<smartcomponent title=\"Slot 1 View\" x=\"0\" y=\"0\" w=\"400\" h=\"200\"/>"
    "<smartcomponent title=\"Slot 1 Toolbar_Specific\" x=\"0\" y=\"200\" w=\"400\" h=\"40\"/>"
    "<smartcomponent title=\"Slot 1 Toolbar_bottom_Specific\" x=\"0\" y=\"240\" w=\"400\" h=\"40\"/>"
    "</components></rootnode>";

const std::string kPaintedPanel =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?><rootnode><database/>"
    "<components x=\"0\" y=\"0\" w=\"400\" h=\"300\">"
    "<smartcomponent title=\"Background\" x=\"0\" y=\"0\" w=\"400\" h=\"300\">"
    "<graphics><drawable title=\"fill\" bg-color=\"ff1e2a38\"/></graphics></smartcomponent>"
    "</components></rootnode>";

const std::string kPanelWithoutSlots =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?><rootnode><database/>"
    "<components x=\"0\" y=\"0\" w=\"400\" h=\"300\"/></rootnode>";

// A part whose bottom toolbar part is 200 pixels wide.
const std::string kPartWithBottomToolbar =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?><rootnode><database/>"
    "<components x=\"0\" y=\"0\" w=\"400\" h=\"200\">"
    "<smartcomponent title=\"bottomtoolbarfile\" x=\"0\" y=\"0\" w=\"400\" h=\"40\">"
    "<smartcomponent title=\"Toolbar_bottom_BG\" x=\"0\" y=\"0\" w=\"400\" h=\"40\">"
    "<smartcomponent title=\"Toolbar_bottom_Specific\" x=\"10\" y=\"0\" w=\"200\" h=\"40\"/>"
    "</smartcomponent></smartcomponent></components></rootnode>";

// Its top toolbar file lacks the background the part would move from.
const std::string kPartWithoutToolbarBackground =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?><rootnode><database/>"
    "<components x=\"0\" y=\"0\" w=\"400\" h=\"200\">"
    "<smartcomponent title=\"toolbarfile\" x=\"0\" y=\"0\" w=\"400\" h=\"40\"/>"
    "</components></rootnode>";

class EditorControllerTest : public EditorControllerFixture
{
protected:
    EditorControllerTest()
        : EditorControllerFixture("tarsine-editor-")
    {
        Write("log.conf", "gui debug\ninternal debug\ninit debug\nexit debug\ndescription debug\n");
        testing::internal::CaptureStdout();
        CLog::GetInstance()->Configure((mResources / "log.conf").string(), std::string());
        testing::internal::GetCapturedStdout();
    }

    BaseController& Make(const std::string& inPanel) { return MakeController(EditorInstrument().Text(), inPanel); }

    size_t CountLines(const std::string& inText) const
    {
        const auto& lines = mLog->GetLines();
        return static_cast<size_t>(std::count_if(lines.begin(), lines.end(), [&](const std::string& inLine) {
            return inLine.find(inText) != std::string::npos;
        }));
    }

    // The current preset becomes a multi whose first part plays inInstrument.
    void SetFirstPartInstrument(int32_t inInstrument)
    {
        JuceBrevoniLib::PresetData preset;
        preset.mId.mMode = 1;
        preset.mParts.resize(2);
        preset.mParts[0].mInstrumentId = inInstrument;
        mController->GetPresetManager()->SetCurrentPreset(preset, 1);
    }

    SmartComponent* Component(const std::string& inName) const
    {
        return mController->GetUIBuilder(0)->GetComponent(inName);
    }
};

TEST_F(EditorControllerTest, ASecondViewReusesThePanelBuiltForTheFirst)
{
    Make(kMainPanel);
    const juce::MessageManagerLock lock;
    VozedBaseView& first = OpenView();
    ASSERT_TRUE(first.IsGuiLoaded()) << mController->GetBuildErrorText(0);
    VozedViewComp* root = mController->GetViewComp();
    EXPECT_EQ(root->GetBaseView(), &first);
    mViews.back()->release();
    mViews.pop_back();
    EXPECT_EQ(mController->GetPlugView(), nullptr);

    VozedBaseView& second = OpenView();
    EXPECT_EQ(mController->GetViewComp(), root);
    EXPECT_EQ(root->GetBaseView(), &second);
    EXPECT_EQ(CountLines("[XML] Parse file /"), 1u);
}

// The size the user chose last time reaches its parameter, and sizes a panel that
// follows that parameter; other panels take the largest resolution the display fits.
TEST_F(EditorControllerTest, AStoredGuiSizeSizesAPanelThatFollowsIt)
{
    const std::string sizedPanel = std::string(kMainPanel).replace(
        kMainPanel.find("<resolutions>"), 0,
        "<constants><string name=\"__SIZE__\" param=\"GUI Size\" internal=\"1\"/></constants>");
    struct SizeCase
    {
        const char* mName;
        std::string mPanel;
        float mStored;
        const char* mResolution;
    };
    const SizeCase cases[] = {
        {"following, small", sizedPanel, 0.0f, "100%"},
        {"following, large", sizedPanel, 1.0f, "150%"},
        {"not following", kMainPanel, 0.0f, "150%"},
    };
    for (const SizeCase& size : cases)
    {
        Make(size.mPanel);
        {
            const juce::MessageManagerLock lock;
            int32_t id = IParametersModifier::kNoParamId;
            ASSERT_TRUE(mController->GetTemplateParamId(10, &id, 0));
            mController->GetPreferences().SetFloat("GUI Size", size.mStored);
            OpenView();
            EXPECT_EQ(mController->GetFloatValue(id), size.mStored) << size.mName;
            EXPECT_EQ(mController->GetUIBuilder(0)->GetContext().mCurrentResolution, size.mResolution) << size.mName;
        }
        // Outside the lock: the controller's last release stops the plug-in's thread.
        mViews.back()->release();
        mViews.pop_back();
        mController->terminate();
        mController = nullptr;
    }
}

TEST_F(EditorControllerTest, TheViewTakesX11WindowsOnlyAndAlwaysTheRootsSize)
{
    Make(kMainPanel);
    const juce::MessageManagerLock lock;
    VozedBaseView& view = OpenView();
    EXPECT_EQ(view.isPlatformTypeSupported(kPlatformTypeX11EmbedWindowID), kResultOk);
    for (const char* type : {"HWND", "NSView", "x11embedwindowid", static_cast<const char*>(nullptr)})
        EXPECT_EQ(view.isPlatformTypeSupported(type), kResultFalse) << (type != nullptr ? type : "null");
    const VozedViewComp& root = *mController->GetViewComp();
    ViewRect proposed(10, 20, 50, 60);
    ASSERT_EQ(view.checkSizeConstraint(&proposed), kResultOk);
    EXPECT_EQ(proposed.left, 10);
    EXPECT_EQ(proposed.getWidth(), root.getWidth());
    EXPECT_EQ(proposed.getHeight(), root.getHeight());
    EXPECT_EQ(view.checkSizeConstraint(nullptr), kResultFalse);
    view.ShowRebuildButtons(true);
    ASSERT_EQ(view.checkSizeConstraint(&proposed), kResultOk);
    EXPECT_EQ(proposed.getHeight(), root.getHeight() + view.GetDebugToolbarHeight());
    EXPECT_GT(view.GetDebugToolbarHeight(), 0);
}

// The debug toolbar's Rebuild needs the preset browser: without one, pressing it logs
// why once and the editor keeps its window and its panel.
TEST_F(EditorControllerTest, RebuildWithoutAPresetBrowserLogsOnceAndKeepsTheEditor)
{
    Make("<?xml version=\"1.0\" encoding=\"utf-8\"?><rootnode><database/>"
         "<sharedcomponents><debugtoolbar/></sharedcomponents>"
         "<components x=\"0\" y=\"0\" w=\"800\" h=\"300\"/></rootnode>");
    mController->GetPresetManager()->SetPresetBrowserController(nullptr);
    X11TestWindow parent(800, 330);
    VozedViewComp* root = nullptr;
    juce::ComponentPeer* peer = nullptr;
    {
        const juce::MessageManagerLock lock;
        VozedBaseView& view = OpenView();
        ASSERT_NE(view.GetDebugToolbar(), nullptr);
        root = mController->GetViewComp();
        root->SetBaseView(nullptr);
        ASSERT_EQ(view.attached(parent.GetHandle(), kPlatformTypeX11EmbedWindowID), kResultOk);
        peer = view.getPeer();
        ASSERT_NE(peer, nullptr);
        mLog->Clear();
        // The Rebuild button's cell of the strip.
        const juce::int64 now = juce::Time::currentTimeMillis();
        for (const int held : {int(juce::ModifierKeys::leftButtonModifier), 0})
            peer->handleMouseEvent(juce::MouseInputSource::InputSourceType::mouse, {700.0f, 15.0f},
                                   juce::ModifierKeys(held), juce::MouseInputSource::defaultPressure,
                                   juce::MouseInputSource::defaultOrientation, now + (held == 0 ? 10 : 0));
    }
    // The rebuild runs on the message thread's timer after the click; the log is read
    // under the lock, as that thread writes it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    const auto logged = [this] {
        const juce::MessageManagerLock lock;
        return CountLines("Rebuild of JUCE_BASE_VIEW failed") > 0;
    };
    while (!logged() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const juce::MessageManagerLock lock;
    EXPECT_EQ(CountLines("Rebuild of JUCE_BASE_VIEW failed: The preset Browser Controller hasn't been created yet"),
              1u)
        << testing::PrintToString(mLog->GetLines());
    VozedBaseView& view = *static_cast<VozedBaseView*>(mViews.back());
    EXPECT_TRUE(view.isOnDesktop());
    EXPECT_EQ(view.getPeer(), peer);
    EXPECT_EQ(mController->GetViewComp(), root);
    EXPECT_EQ(view.GetViewRoot(), root);
    EXPECT_TRUE(view.IsGuiLoaded());
    EXPECT_EQ(view.removed(), kResultOk);
}

// The parent window's map state is what the watch reads; the editor notifications set
// the value too.
TEST_F(EditorControllerTest, GuiVisibleFollowsTheHostWindowsMapState)
{
    Make(kMainPanel);
    const juce::MessageManagerLock lock;
    VozedBaseView& view = OpenView();
    int32_t id = IParametersModifier::kNoParamId;
    ASSERT_TRUE(mController->GetHardwareParamId(8, &id, 0));
    ASSERT_NE(id, IParametersModifier::kNoParamId);
    X11TestWindow parent(400, 300);
    ASSERT_NE(parent.GetHandle(), nullptr);
    // The panel's OpenGL context stays off: what the driver keeps on its render thread
    // would read as leaks, and the watch needs only the window.
    mController->GetViewComp()->SetBaseView(nullptr);
    ASSERT_EQ(view.attached(parent.GetHandle(), kPlatformTypeX11EmbedWindowID), kResultOk);
    EXPECT_EQ(mController->GetFloatValue(id), 1.0f);

    parent.Unmap();
    view.CheckWindowVisibility();
    EXPECT_FALSE(view.IsWindowVisible());
    EXPECT_EQ(mController->GetFloatValue(id), 0.0f);
    EXPECT_FALSE(view.KeepRendering());

    parent.Map();
    view.CheckWindowVisibility();
    EXPECT_TRUE(view.IsWindowVisible());
    EXPECT_EQ(mController->GetFloatValue(id), 1.0f);
    EXPECT_EQ(view.removed(), kResultOk);
    view.CheckWindowVisibility();
    EXPECT_EQ(mController->GetFloatValue(id), 0.0f);
}

TEST_F(EditorControllerTest, ShortcutsZoomAndAskForTheSearchBar)
{
    Make(kMainPanel);
    const juce::MessageManagerLock lock;
    VozedBaseView& view = OpenView();
    auto& resolution = mController->GetUIBuilder(0)->GetContext().mCurrentResolution;
    const auto ctrl = juce::ModifierKeys::ctrlModifier;
    const auto shift = juce::ModifierKeys::shiftModifier;
    mController->GetUIBuilder(0)->SetResolution("100%");
    struct KeyCase
    {
        const char* mName;
        juce::KeyPress mKey;
        bool mUsed;
        const char* mResolutionAfter;
    };
    const KeyCase cases[] = {
        {"plain plus", juce::KeyPress('+', 0, '+'), false, "100%"},
        {"ctrl plus", juce::KeyPress('+', ctrl, '+'), true, "150%"},
        {"ctrl minus", juce::KeyPress('-', ctrl, '-'), true, "100%"},
        {"ctrl shift equals", juce::KeyPress('=', ctrl | shift, '+'), true, "150%"},
        {"ctrl keypad minus", juce::KeyPress(juce::KeyPress::numberPadSubtract, ctrl, '-'), true, "100%"},
        {"alt plus", juce::KeyPress('+', juce::ModifierKeys::altModifier, '+'), false, "100%"},
    };
    for (const KeyCase& key : cases)
    {
        EXPECT_EQ(view.keyPressed(key.mKey), key.mUsed) << key.mName;
        EXPECT_EQ(resolution, key.mResolutionAfter) << key.mName;
    }
    EXPECT_TRUE(view.keyPressed(juce::KeyPress('f', ctrl, 'f')));
    EXPECT_TRUE(mLog->Contains("No component called searchbar"));
}

TEST_F(EditorControllerTest, ABrokenDescriptionStillGivesAViewWithTheBuildersError)
{
    Make("<rootnode><components x=\"0\" y=\"0\" w=\"400\" h=\"300\"><nosuchwidget title=\"x\"/></components>"
         "</rootnode>");
    const juce::MessageManagerLock lock;
    VozedBaseView& view = OpenView();
    EXPECT_FALSE(view.IsGuiLoaded());
    EXPECT_FALSE(mController->GetBuildErrorText(0).empty());
    EXPECT_EQ(&mController->GetBuildErrorText(0), &mController->GetUIBuilder(0)->GetLastError());
    try
    {
        mController->GetBuildErrorText(2);
        FAIL() << "no builder on slot 2";
    }
    catch (const std::runtime_error& inError)
    {
        EXPECT_STREQ(inError.what(), "No UI builder available for this slot idx: 2");
    }
}

// What JUCE paints of the view: the panel's background, or over a failed build the
// translucent red overlay.
TEST_F(EditorControllerTest, TheViewShowsThePanelOrTheFailureOverlay)
{
    Make(kPaintedPanel);
    const juce::MessageManagerLock lock;
    VozedBaseView& view = OpenView();
    ASSERT_TRUE(view.IsGuiLoaded()) << mController->GetBuildErrorText(0);
    const juce::Image painted = view.createComponentSnapshot(view.getLocalBounds(), true, 1.0f);
    EXPECT_EQ(painted.getPixelAt(view.getWidth() - 5, view.getHeight() - 5).getARGB(), 0xff1e2a38u);

    view.SetGuiLoaded(false);
    const juce::Image covered = view.createComponentSnapshot(view.getLocalBounds(), true, 1.0f);
    const juce::Colour expected = juce::Colour(0xff1e2a38u).overlaidWith(juce::Colour(VozedBaseView::kFailureOverlayColour));
    const juce::Colour actual = covered.getPixelAt(view.getWidth() - 5, view.getHeight() - 5);
    EXPECT_NEAR(actual.getRed(), expected.getRed(), 2);
    EXPECT_NEAR(actual.getGreen(), expected.getGreen(), 2);
    EXPECT_NEAR(actual.getBlue(), expected.getBlue(), 2);
}

TEST_F(EditorControllerTest, WithoutAnInterfaceFileTheViewStillOpensWithTheOverlay)
{
    Make(std::string());
    const juce::MessageManagerLock lock;
    VozedBaseView& view = OpenView();
    EXPECT_FALSE(view.IsGuiLoaded());
    EXPECT_TRUE(mLog->Contains("[XML] File not found " + kModuleName + "_gui.xml"));
    // Big enough for the overlay to be seen.
    EXPECT_GE(view.getWidth(), 100);
    EXPECT_GE(view.getHeight(), 100);
}

TEST_F(EditorControllerTest, EditorNotificationsOfUnknownViewsAreLoggedAndHarmless)
{
    Make(kMainPanel);
    const juce::MessageManagerLock lock;
    mController->editorDestroyed(nullptr);
    EXPECT_TRUE(mLog->Contains("inView is null"));
    EXPECT_TRUE(mLog->Contains("mPlugView already destroyed and null"));
    EXPECT_FALSE(mController->DumpParameterNames(3));
    EXPECT_FALSE(IsSecondGenerationController(*mController));
}

// The maker's standalone application registers with the view: the panel then offers
// its audio settings, and their button reaches the application.
TEST_F(EditorControllerTest, AStandaloneHostEnablesAndOpensTheAudioSettings)
{
    struct StandaloneHost : IStandaloneHostListener
    {
        void OpenAudioSettingsRequested(int inFirst, int inSecond) override { mRequests.push_back({inFirst, inSecond}); }
        std::vector<std::pair<int, int>> mRequests;
    } host;
    Make(kMainPanel);
    const juce::MessageManagerLock lock;
    VozedBaseView& view = OpenView();
    VozedViewComp& root = *mController->GetViewComp();
    SignalRecorder<void(int)> enabled(root, "SetAudioSettingsEnabled");
    view.SetHost(&host);
    EXPECT_EQ(enabled.Get(), std::vector<std::string>{"1"});
    ASSERT_TRUE(CallSlot<void()>(root, "OpenAudioSettings"));
    EXPECT_EQ(host.mRequests, (std::vector<std::pair<int, int>>{{0, 0}}));
    view.ClearHost();
}

// The dump lists the parameters the host sees, then the internal ones.
TEST_F(EditorControllerTest, TheParameterNamesDumpListsTheVstParametersOfTheMainSlot)
{
    // The desktop is the user's: the dump goes to a folder of the test's own.
    const std::filesystem::path desktop = mResources.parent_path() / "Desktop";
    const std::filesystem::path config = mResources.parent_path() / "config";
    std::filesystem::create_directories(desktop);
    std::filesystem::create_directories(config);
    std::ofstream(config / "user-dirs.dirs") << "XDG_DESKTOP_DIR=\"" << desktop.string() << "\"\n";
    const char* previous = std::getenv("XDG_CONFIG_HOME");
    const std::string kept = previous != nullptr ? previous : "";
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    Make(kMainPanel);
    const bool dumped = mController->DumpParameterNames(0);
    if (kept.empty())
        unsetenv("XDG_CONFIG_HOME");
    else
        setenv("XDG_CONFIG_HOME", kept.c_str(), 1);
    ASSERT_TRUE(dumped);
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(desktop))
        files.push_back(entry.path());
    ASSERT_EQ(files.size(), 1u);
    EXPECT_TRUE(files[0].filename().string().ends_with("_ParamNames.txt")) << files[0];
    std::ifstream file(files[0]);
    std::vector<std::string> vst;
    size_t internal = 0;
    for (std::string line; std::getline(file, line);)
    {
        if (line.rfind("[VST] ", 0) == 0)
        {
            EXPECT_EQ(internal, 0u) << "VST parameters come first: " << line;
            vst.push_back(line.substr(6));
        }
        else
            internal += line.rfind("[Internal] ", 0) == 0 ? 1 : 0;
    }
    ASSERT_EQ(vst.size(), static_cast<size_t>(mController->getParameterCount()));
    EXPECT_NE(std::find(vst.begin(), vst.end(), "Cutoff"), vst.end());
    EXPECT_GT(internal, 0u);
}

// The host may keep its view past terminate and release it afterwards: the controller
// lets go of the panel only, and the view's own release stays harmless.
TEST_F(EditorControllerTest, AViewReleasedAfterTerminateIsFreedOnce)
{
    Make(kMainPanel);
    VozedBaseView& view = OpenView();
    view.addRef();
    EXPECT_EQ(mController->terminate(), kResultOk);
    EXPECT_EQ(mController->GetViewComp(), nullptr);
    EXPECT_EQ(view.GetViewRoot(), nullptr);
    EXPECT_EQ(view.release(), 1u);
    mViews.back()->release();
    mViews.clear();
    mController = nullptr;
}

TEST_F(EditorControllerTest, APartsBottomToolbarMovesIntoTheMainPanelOnePixelNarrower)
{
    Make(kMainPanel);
    const juce::MessageManagerLock lock;
    Write("PartA_gui.xml", kPartWithBottomToolbar);
    OpenView();
    ASSERT_TRUE(mController->BuildSlotView(1, "PartA", false)) << mController->GetBuildErrorText(1);
    SmartComponent* target = Component("Slot 1 Toolbar_bottom_Specific");
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->getWidth(), 199);
    ASSERT_EQ(target->GetChildren().size(), 1u);
    EXPECT_EQ(target->GetChildren()[0].mName, "Toolbar_bottom_Specific");
    EXPECT_EQ(target->GetChildren()[0].mChild->getX(), 0);
    EXPECT_NE(mController->GetViewComp()->GetChild("Slot 1 View Comp", true), nullptr);

    mController->ClearSlotView(1);
    EXPECT_TRUE(target->GetChildren().empty());
    EXPECT_EQ(mController->GetViewComp()->GetChild("Slot 1 View Comp", true), nullptr);
}

TEST_F(EditorControllerTest, PartSlotsWithoutToolbarBackgroundOrContainer)
{
    Make(kMainPanel);
    const juce::MessageManagerLock lock;
    Write("PartB_gui.xml", kPartWithoutToolbarBackground);
    OpenView();
    EXPECT_TRUE(mController->BuildSlotView(1, "PartB", false)) << mController->GetBuildErrorText(1);
    EXPECT_TRUE(Component("Slot 1 Toolbar_Specific")->GetChildren().empty());
    EXPECT_FALSE(mController->BuildSlotView(1, "Missing", false));
}

TEST_F(EditorControllerTest, AMainPanelWithoutAPartViewSaysSo)
{
    Make(kPanelWithoutSlots);
    const juce::MessageManagerLock lock;
    Write("PartA_gui.xml", kPartWithBottomToolbar);
    OpenView();
    EXPECT_FALSE(mController->BuildSlotView(1, "PartA", false));
    EXPECT_TRUE(mLog->Contains("The GUI file does not contain any instrument View"));
}
// The part's view is built again only when its instrument changed; a failed build
// names the part that failed; the variation is announced every time.
TEST_F(EditorControllerTest, APartsViewIsRebuiltOnlyForAnotherInstrument)
{
    constexpr int32_t kInstrumentWithPanel = 7;
    constexpr int32_t kInstrumentWithoutPanel = 4;
    Make(kMainPanel);
    const juce::MessageManagerLock lock;
    const std::string name = JuceBrevoniLib::GetInstrumentFullName(kInstrumentWithPanel);
    Write(name + "_gui.xml", kPartWithBottomToolbar);
    OpenView();
    VozedViewComp& root = *mController->GetViewComp();
    SignalRecorder<void(int)> failed(root, "SlotBuildGuiFailed");
    SignalRecorder<void(int)> variation(root, "CurrentGuiVariation");

    SetFirstPartInstrument(kInstrumentWithPanel);
    mController->RebuildSlotGui(1);
    EXPECT_TRUE(failed.Take().empty());
    EXPECT_EQ(variation.Take().size(), 1u);
    const SmartComponent* built = root.GetChild("Slot 1 View Comp", true);
    ASSERT_NE(built, nullptr);
    const size_t parses = CountLines("[XML] Parse file /");

    mController->RebuildSlotGui(1);
    EXPECT_TRUE(failed.Take().empty());
    EXPECT_EQ(variation.Take().size(), 1u);
    EXPECT_EQ(CountLines("[XML] Parse file /"), parses);
    EXPECT_EQ(root.GetChild("Slot 1 View Comp", true), built);

    SetFirstPartInstrument(kInstrumentWithoutPanel);
    mController->RebuildSlotGui(1);
    EXPECT_EQ(failed.Take(), std::vector<std::string>{"0"});
    EXPECT_EQ(variation.Take().size(), 1u);
    EXPECT_TRUE(mLog->Contains("Building gui failed for " + JuceBrevoniLib::GetInstrumentFullName(kInstrumentWithoutPanel)));
    EXPECT_EQ(root.GetChild("Slot 1 View Comp", true), nullptr);
}
TEST_F(EditorControllerTest, EditingAPartShowsItsInstrumentsView)
{
    constexpr int32_t kInstrumentWithPanel = 7;
    Make(kMainPanel);
    const juce::MessageManagerLock lock;
    Write(JuceBrevoniLib::GetInstrumentFullName(kInstrumentWithPanel) + "_gui.xml", kPartWithBottomToolbar);
    OpenView();
    SetFirstPartInstrument(kInstrumentWithPanel);
    PresetManager& presets = *mController->GetPresetManager();
    presets.SetEditedSlot(0);
    EXPECT_EQ(mController->GetViewComp()->GetChild("Slot 1 View Comp", true), nullptr);
    presets.SetEditedSlot(1);
    EXPECT_EQ(presets.GetEditedSlot(), 1);
    EXPECT_NE(mController->GetViewComp()->GetChild("Slot 1 View Comp", true), nullptr);
}
// The instrument's own panel: its button opens the About box over it, and its meter
// shows the processor load. The shared controller builds no instrument's own
// components, its test instrument has none of the parameters the knobs, faders,
// converters and effect types' page groups are bound to (nor the instrument's six
// window sizes, which the panel's sizes must match, nor the processor's text request
// the help display asks through), and the test's resources have no
// fonts for the MIDI configuration's popups (nor the panel's own: its texts take the
// default font), so they are left out here, and so are the pages and the library's
// panels but the About box; the plug-in's tests build the panel whole.
TEST_F(EditorControllerTest, TheShippedPanelsButtonOpensItsAboutBox)
{
    const auto read = [](const std::string& inName) {
        std::ifstream file(std::string(TARSINE_RESOURCES_DIR) + "/" + inName);
        return std::string{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    };
    const std::string panel = read("tarsine_vst3_gui.xml");
    const std::regex instrumentsOwn(R"(<(galaxy-screen|stepslider|toolbar_midiconfig|toplevel|tuto_action|discrete_param_converter)\b[\s\S]*?</\1>)"
                                    R"(|<tabbed_group title="[^"]* Types">[\s\S]*?</tabbed_group>)"
                                    R"(|<knob\b[^>]*/>|<xmlfile_component\b(?![^>]*gui-about-generated)[^>]*/>)"
                                    R"(|<connect\b[^>]*src="Toolbar_Preset"[^>]*/>|<string name="__SIZE__"[^>]*/>)"
                                    R"(|<multiple_params\b[^>]*/>| multiple_params="1")");
    const std::regex boundSliders(R"(<(softknob|softbar)\b[^>]*/>)");
    const std::regex panelFont(R"( font="[^"]*")");
    std::filesystem::create_directories(mResources / "gui_xml");
    Write("gui_xml/gui-about-generated.xml", read("gui_xml/gui-about-generated.xml"));
    Make(std::regex_replace(std::regex_replace(std::regex_replace(panel, instrumentsOwn, ""), boundSliders, ""),
                            panelFont, ""));
    const juce::MessageManagerLock lock;
    ASSERT_TRUE(OpenView().IsGuiLoaded()) << mController->GetBuildErrorText(0);
    EXPECT_NE(dynamic_cast<JuceBrevoniLib::CpuMeter*>(Component("CPU Meter")), nullptr);
    SmartComponent* about = Component("AboutPanel");
    ASSERT_NE(about, nullptr);
    EXPECT_FALSE(about->isVisible());
    SmartComponent* button = Component("AboutButton");
    ASSERT_NE(button, nullptr);
    const juce::Time now = juce::Time::getCurrentTime();
    const juce::Point<float> centre = button->getLocalBounds().getCentre().toFloat();
    button->mouseUp(juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), centre, {},
                                     juce::MouseInputSource::defaultPressure,
                                     juce::MouseInputSource::defaultOrientation, juce::MouseInputSource::defaultRotation,
                                     0.0f, 0.0f, button, button, now, centre, now, 1, false));
    EXPECT_TRUE(about->isVisible());
    EXPECT_FALSE(mLog->Contains("No component called AboutPanel"));
}
} // namespace
} // namespace Brevoni::WrapperLib::Testing
