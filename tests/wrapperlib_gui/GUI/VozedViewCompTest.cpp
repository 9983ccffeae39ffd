#include "EditorTestSupport.h"
#include "common/RecordingPresetBrowser.h"
#include "common/TempFolder.h"
#include "plugincore/MappingTestSupport.h"

#include "GUI/VozedViewComp.h"
#include "ParamActions/ProjectManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Brevoni::WrapperLib::Testing
{
namespace
{
using JuceBrevoniLib::DeclarativeUI::SignalSlotEntry;
using JuceBrevoniLib::DeclarativeUI::SignalType;
namespace fs = std::filesystem;

template <typename Signature>
std::function<Signature> SlotOf(VozedViewComp& ioRoot, const std::string& inName)
{
    SignalSlotEntry entry;
    EXPECT_TRUE(ioRoot.GetSlot(inName, entry)) << inName;
    const auto* slot = boost::any_cast<std::function<Signature>>(&entry.mValue);
    return slot != nullptr ? *slot : std::function<Signature>([](auto&&...) {});
}

void Call(VozedViewComp& ioRoot, const std::string& inSlot)
{
    SlotOf<void()>(ioRoot, inSlot)();
}

std::shared_ptr<std::vector<int>> RecordInts(VozedViewComp& ioRoot, const std::string& inSignal)
{
    auto fired = std::make_shared<std::vector<int>>();
    SignalSlotEntry entry;
    EXPECT_TRUE(ioRoot.GetSignal(inSignal, entry)) << inSignal;
    if (auto* signal = boost::any_cast<boost::signals2::signal<void(int)>*>(&entry.mValue))
        (*signal)->connect([fired](int inValue) { fired->push_back(inValue); });
    return fired;
}

int CountFirings(VozedViewComp& ioRoot, const std::string& inSignal, const std::function<void()>& inAction)
{
    int count = 0;
    SignalSlotEntry entry;
    EXPECT_TRUE(ioRoot.GetSignal(inSignal, entry)) << inSignal;
    boost::signals2::scoped_connection connection;
    if (auto* signal = boost::any_cast<boost::signals2::signal<void()>*>(&entry.mValue))
        connection = (*signal)->connect([&count] { ++count; });
    inAction();
    return count;
}

juce::Rectangle<int> ScreenArea()
{
    return juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->totalArea;
}

class VozedViewCompTest : public testing::Test
{
protected:
    ~VozedViewCompTest() override
    {
        mRoot.SetBaseView(nullptr);
        mView.removeFromDesktop();
        DestroyInterfaceSingletons();
    }

    // The editor view as a window of its own with its top at inTop on the screen.
    void ShowViewAt(int inTop)
    {
        mView.setBounds(0, inTop, 800, 600);
        mView.addToDesktop(0);
        mView.setVisible(true);
        mRoot.SetBaseView(&mView);
    }

    EditorViewStub mView;
    VozedViewComp mRoot{VozedViewComp::kComponentName};
};

TEST_F(VozedViewCompTest, OffersTheDescriptionItsSignalsAndSlots)
{
    const std::vector<std::pair<std::string, SignalType>> signals{
        {"CurrentGuiVariation", SignalType::VoidInt},  {"OpenGuiSlot", SignalType::VoidInt},
        {"SlotBuildGuiFailed", SignalType::VoidInt},   {"GuiLoaded", SignalType::VoidVoid},
        {"CanOptimizeSize", SignalType::VoidInt},      {"SetAudioSettingsEnabled", SignalType::VoidInt},
        {"ProjectNameChanged", SignalType::VoidString}, {"BaseViewLoaded", SignalType::VoidVoid}};
    for (const auto& [name, type] : signals)
    {
        SignalSlotEntry entry;
        ASSERT_TRUE(mRoot.GetSignal(name, entry)) << name;
        EXPECT_EQ(entry.mType, type) << name;
    }
    const std::vector<std::pair<std::string, SignalType>> slots{
        {"OpenAudioSettings", SignalType::VoidVoid}, {"OpenAbout", SignalType::VoidVoid},
        {"OptimizeSize", SignalType::VoidVoid},      {"Automap", SignalType::VoidVoid},
        {"FocusSearchBar", SignalType::VoidVoid},    {"ZoomIn", SignalType::VoidVoid},
        {"ZoomOut", SignalType::VoidVoid},           {"SaveProject", SignalType::VoidVoid},
        {"SaveProjectAs", SignalType::VoidString},   {"DeleteProject", SignalType::VoidString},
        {"LoadProject", SignalType::VoidString},     {"ImportProject", SignalType::VoidString},
        {"ExportProject", SignalType::VoidStringString}, {"ReloadProject", SignalType::VoidVoid},
        {"NewProject", SignalType::VoidVoid},        {"LoadDemoProject", SignalType::VoidVoid}};
    for (const auto& [name, type] : slots)
    {
        SignalSlotEntry entry;
        ASSERT_TRUE(mRoot.GetSlot(name, entry)) << name;
        EXPECT_EQ(entry.mType, type) << name;
    }
}

TEST_F(VozedViewCompTest, SlotsReachTheEditorViewAndDoNothingWithoutOne)
{
    // Detached, or in a view that is no editor view, nothing is there to act on.
    juce::Component plainView;
    for (juce::Component* view : {static_cast<juce::Component*>(nullptr), &plainView})
    {
        mRoot.SetBaseView(view);
        for (const char* slot : {"OpenAudioSettings", "OpenAbout", "Automap", "FocusSearchBar", "ZoomIn", "ZoomOut",
                                 "SaveProject", "ReloadProject", "NewProject", "LoadDemoProject"})
            Call(mRoot, slot);
        SlotOf<void(const std::string&)>(mRoot, "SaveProjectAs")("Gig");
    }
    EXPECT_EQ(mView.mAboutBoxes + mView.mAudioSettings, 0);

    mRoot.SetBaseView(&mView);
    Call(mRoot, "OpenAbout");
    Call(mRoot, "OpenAudioSettings");
    Call(mRoot, "FocusSearchBar");
    EXPECT_EQ(mView.mAboutBoxes, 1);
    EXPECT_EQ(mView.mAudioSettings, 1);
    ASSERT_EQ(mView.mKeys.size(), 1u);
    EXPECT_EQ(mView.mKeys[0], juce::KeyPress('f', juce::ModifierKeys::ctrlModifier, 'f'));
}

TEST_F(VozedViewCompTest, AttachingToAViewPlacesTheRootAndRunsSizeUpdatesOnlyForAnEditorView)
{
    mRoot.setBounds(30, 40, 300, 200);
    EXPECT_EQ(CountFirings(mRoot, "BaseViewLoaded", [this] { mRoot.SetBaseView(&mView); }), 1);
    EXPECT_EQ(mRoot.getParentComponent(), &mView);
    EXPECT_EQ(mRoot.getBounds(), juce::Rectangle<int>(0, 0, 300, 200));
    EXPECT_TRUE(mRoot.IsSizeUpdaterRunning());

    juce::Component plainView;
    EXPECT_EQ(CountFirings(mRoot, "BaseViewLoaded", [&] { mRoot.SetBaseView(&plainView); }), 1);
    EXPECT_EQ(mRoot.getParentComponent(), &plainView);
    EXPECT_FALSE(mRoot.IsSizeUpdaterRunning());

    EXPECT_EQ(CountFirings(mRoot, "BaseViewLoaded", [this] { mRoot.SetBaseView(nullptr); }), 0);
    EXPECT_EQ(mRoot.getParentComponent(), nullptr);
    EXPECT_EQ(mRoot.GetBaseView(), nullptr);
}

TEST_F(VozedViewCompTest, TheEditorViewTakesThePanelSizeWhileMarkedAsSizedFromContent)
{
    mRoot.SetBaseView(&mView);
    mView.mResizingCalls.clear();
    mRoot.setSize(640, 480);
    EXPECT_EQ(mView.getWidth(), 640);
    EXPECT_EQ(mView.getHeight(), 480);
    EXPECT_EQ(mView.mResizingCalls, (std::vector<bool>{true, false}));
}

TEST_F(VozedViewCompTest, InAnNKSHostThePanelFitsTheScreenButKeepsFiveHundredPixels)
{
    struct Case
    {
        int mSpaceBelow;
        int mPreferred;
        int mHeight;
    };
    const int screenBottom = ScreenArea().getBottom();
    for (const Case& test : {Case{400, 900, 500}, Case{400, 450, 450}, Case{700, 900, 700}, Case{700, 600, 600}})
    {
        mView.mNKSHost = true;
        // The host's own window takes 68 pixels below the editor.
        ShowViewAt(screenBottom - test.mSpaceBelow - VozedViewComp::kNKSBottomMargin);
        EXPECT_EQ(mRoot.GetSpaceBelowOnScreen(), test.mSpaceBelow);
        mRoot.SetSize(800, test.mPreferred);
        mRoot.UpdateSize();
        EXPECT_EQ(mRoot.getHeight(), test.mHeight) << test.mSpaceBelow << " / " << test.mPreferred;
    }
}

TEST_F(VozedViewCompTest, OtherHostsAlwaysGrantTheDefaultScreenHeight)
{
    ASSERT_LT(ScreenArea().getHeight(), VozedViewComp::kDefaultScreenHeight) << "the check needs a smaller screen";
    EXPECT_EQ(mRoot.GetSpaceBelowOnScreen(), VozedViewComp::kDefaultScreenHeight);
    mRoot.SetSize(800, 1100);
    EXPECT_EQ(mRoot.getHeight(), 1100);
}

TEST_F(VozedViewCompTest, CanOptimizeSizeIsAnnouncedOnChangesAndOptimizeSizeGrowsThePanelOnce)
{
    mRoot.SetBaseView(&mView);
    mRoot.SetSize(800, 900);
    mRoot.setSize(800, 600);
    const auto announced = RecordInts(mRoot, "CanOptimizeSize");
    mRoot.UpdateSize();
    mRoot.UpdateSize();
    EXPECT_EQ(*announced, (std::vector<int>{1}));

    Call(mRoot, "OptimizeSize");
    EXPECT_EQ(mRoot.getHeight(), 900);
    mRoot.UpdateSize();
    mRoot.UpdateSize();
    EXPECT_EQ(*announced, (std::vector<int>{1, 0}));

    // The request was used up: a shrunk panel stays as it is.
    mRoot.setSize(800, 600);
    mRoot.UpdateSize();
    EXPECT_EQ(mRoot.getHeight(), 600);
    EXPECT_EQ(*announced, (std::vector<int>{1, 0, 1}));
}

// The fit runs a little after what moves it and not at all while nothing does: the
// host shrinking the panel brings the announcement that it could grow again, the
// editor view moving brings one update, and a panel at rest runs no timer.
TEST_F(VozedViewCompTest, SizeUpdatesFollowTheBoundsOfTheRootAndTheViewAndRestBetween)
{
    const auto settle = [this] {
        const juce::uint32 end = juce::Time::getMillisecondCounter() + 5000;
        while (mRoot.IsSizeUpdaterRunning() && juce::Time::getMillisecondCounter() < end)
            juce::MessageManager::getInstance()->runDispatchLoopUntil(10);
        return !mRoot.IsSizeUpdaterRunning();
    };
    ShowViewAt(0);
    mRoot.SetSize(800, 900);
    ASSERT_TRUE(settle());
    const auto announced = RecordInts(mRoot, "CanOptimizeSize");
    mRoot.setSize(800, 600);
    EXPECT_TRUE(mRoot.IsSizeUpdaterRunning());
    ASSERT_TRUE(settle());
    EXPECT_EQ(*announced, (std::vector<int>{1}));
    EXPECT_EQ(mRoot.getHeight(), 600);

    mView.setTopLeftPosition(0, 40);
    EXPECT_TRUE(mRoot.IsSizeUpdaterRunning());
    ASSERT_TRUE(settle());
    Call(mRoot, "OptimizeSize");
    EXPECT_EQ(mRoot.getHeight(), 900);
    ASSERT_TRUE(settle());
    EXPECT_EQ(*announced, (std::vector<int>{1, 0}));
}

TEST_F(VozedViewCompTest, TheViewAdaptsToTheDisplayScaleOnceUntilItChanges)
{
    mRoot.SetBaseView(&mView);
    for (int tick = 0; tick < 3; ++tick)
        mRoot.UpdateSize();
    EXPECT_EQ(mView.mResolutionUpdates, 1);
}

TEST_F(VozedViewCompTest, ProjectSlotsSaveUnderTheCurrentOrTheGivenNameAndSurviveFailures)
{
    const fs::path resources = TestSupport::UniqueTempPath("tarsine-root-projects-");
    fs::create_directories(resources / "projects");
    JuceBrevoniLib::IPresetManager presets;
    presets.SetPresetBrowserController(std::make_unique<TestSupport::RecordingPresetBrowser>());
    ProjectManager projects(&presets, resources);
    mView.mProjects = &projects;
    mRoot.SetBaseView(&mView);

    Call(mRoot, "SaveProject");
    EXPECT_TRUE(fs::is_empty(resources / "projects")) << "nothing is saved without a current name";
    SlotOf<void(const std::string&)>(mRoot, "SaveProjectAs")("Gig");
    EXPECT_TRUE(fs::exists(projects.GetProjectFilePath("Gig")));
    EXPECT_EQ(projects.GetCurrentName(), "Gig");

    // Without a browser the manager throws; the slot logs it and the panel goes on.
    JuceBrevoniLib::IPresetManager bare;
    ProjectManager orphan(&bare, resources);
    mView.mProjects = &orphan;
    EXPECT_NO_THROW(Call(mRoot, "NewProject"));

    mView.mProjects = nullptr;
    std::error_code ignored;
    fs::remove_all(resources, ignored);
}

// The "Automap" slot reaches the controller's mapping manager through the view.
class VozedViewCompMappingTest : public MappingTest
{
protected:
    ~VozedViewCompMappingTest() override
    {
        mRoot.SetBaseView(nullptr);
        DestroyInterfaceSingletons();
    }

    EditorViewStub mView;
    VozedViewComp mRoot{VozedViewComp::kComponentName};
};

TEST_F(VozedViewCompMappingTest, AutomapLoadsTheDefaultMappingsOfTheCurrentSlot)
{
    Start();
    const int32_t defaultTarget = TargetOf("Knob1");
    ASSERT_NE(defaultTarget, -1);
    Assign("Knob1", 0, "Drive");
    ASSERT_EQ(TargetOf("Knob1"), Id("Drive"));
    mView.mMappingMgr = mManager.get();
    mRoot.SetBaseView(&mView);
    Call(mRoot, "Automap");
    EXPECT_EQ(TargetOf("Knob1"), defaultTarget);
}
} // namespace
} // namespace Brevoni::WrapperLib::Testing
