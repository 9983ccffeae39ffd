// The file navigator and the ribbon built by the edit controller's UI builder over
// real parameters: the navigator's folder kept in a data parameter, its steps through
// a folder, and the ribbon's drags written to a float parameter that rests at 0.5.
#include "EditorTestSupport.h"
#include "editcontroller/PanelControllerTestSupport.h"

#include "jucebrevonilib/InjectedMouse.h"
#include "panel_support/SignalRecorder.h"

#include "GUI/VozedUIBuilder.h"
#include "widgets/files/FileNavigator.h"
#include "widgets/selectors/Ribbon.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace Brevoni::WrapperLib::Testing
{
namespace
{
using JuceBrevoniLib::FileNavigator;
using JuceBrevoniLib::Ribbon;
using JuceBrevoniLib::DeclarativeUI::SmartComponent;
using testing::ElementsAre;
using testing::HasSubstr;
namespace fs = std::filesystem;

Description NavigatorInstrument()
{
    Description description;
    description.mVst = "<param name=\"Bend\" defaultvalnorm=\"0.5\"/>";
    description.mInternal = "<param name=\"Folder\" transmittedtoprocessor=\"0\" datasize=\"256\"/>";
    return description;
}

class NavigatorAndRibbonTest : public PanelControllerTest
{
protected:
    NavigatorAndRibbonTest() : mPanel(MakeNavigatorController()) { mView.setSize(400, 300); }

    ~NavigatorAndRibbonTest() override
    {
        mBuilder.reset();
        DeleteComponents();
        DestroyInterfaceSingletons();
    }

    // The controller reads the description named after the running binary.
    PanelController& MakeNavigatorController()
    {
        Write("wrapperlib_gui_tests.xml", NavigatorInstrument().Text());
        Write("wrapperlib_gui_tests_gui.xml", "<?xml version=\"1.0\"?><rootnode><database/></rootnode>");
        return MakeController(NavigatorInstrument());
    }

    void DeleteComponents()
    {
        while (!mView.GetChildren().empty())
            delete mView.RemoveChild(mView.GetChildren().front().mName);
    }

    // Builds the components given as text in place of those of the last build.
    bool Build(const std::string& inComponents)
    {
        mBuilder.reset();
        DeleteComponents();
        const fs::path path = mRoot / "navigator_gui.xml";
        std::ofstream(path) << "<rootnode><components x=\"0\" y=\"0\" w=\"400\" h=\"300\">" << inComponents
                            << "</components></rootnode>";
        mBuilder = std::make_unique<VozedUIBuilder>(mPanel.GetPresetManager(), &mPanel, &mView, 0, mPanel,
                                                    mPanel.mParamDescProxy, &mPanel.GetParamMappingMgr());
        return mBuilder->BuildUI(path.string(), "Tarsine", false);
    }

    // A navigator with its selector and step buttons along the top of the view.
    bool BuildNavigator(const std::string& inAttributes)
    {
        return Build("<file_navigator title=\"Nav\" x=\"0\" y=\"0\" w=\"300\" h=\"20\" " + inAttributes
                     + "><smartcomponent title=\"file_selector\" x=\"0\" y=\"0\" w=\"200\" h=\"20\"/>"
                       "<button title=\"previous_file\" x=\"200\" y=\"0\" w=\"50\" h=\"20\" bg-color=\"0xFF202020\"/>"
                       "<button title=\"next_file\" x=\"250\" y=\"0\" w=\"50\" h=\"20\" bg-color=\"0xFF202020\"/>"
                       "</file_navigator>");
    }

    template <typename Type>
    Type& Get(const std::string& inTitle)
    {
        auto* component = dynamic_cast<Type*>(mBuilder->GetComponent(inTitle));
        EXPECT_NE(component, nullptr) << inTitle;
        return *component;
    }

    fs::path MakeFiles(const std::string& inFolder, const std::vector<std::string>& inNames, bool inFolders)
    {
        const fs::path folder = mRoot / inFolder;
        fs::create_directories(folder);
        for (const std::string& name : inNames)
        {
            if (inFolders)
                fs::create_directories(folder / name);
            else
                std::ofstream(folder / name) << name;
        }
        return folder;
    }

    std::string FolderBlock()
    {
        std::int32_t size = 0;
        const void* data = nullptr;
        mPanel.GetInternalValue(static_cast<std::int32_t>(Id("Folder")), &size, &data);
        return data == nullptr ? std::string() : std::string(static_cast<const char*>(data), std::size_t(size));
    }

    void RestoreFolder(const std::string& inFolder)
    {
        std::string block = inFolder;
        block.resize(FileNavigator::kFolderBlockSize, '\0');
        mPanel.SetInternalValue(static_cast<std::int32_t>(Id("Folder")), std::int32_t(block.size()), block.data(),
                                kSourceHost);
    }

    // A 20x10 marker picture for the ribbons to find.
    void SaveMarker()
    {
        const fs::path path = mResources / "images" / "marker.png";
        fs::create_directories(path.parent_path());
        juce::Image marker(juce::Image::ARGB, 20, 10, true);
        marker.clear(marker.getBounds(), juce::Colours::red);
        juce::FileOutputStream out(juce::File(path.string()));
        ASSERT_TRUE(out.openedOk());
        ASSERT_TRUE(juce::PNGImageFormat().writeImageToStream(marker, out));
    }

    PanelController& mPanel;
    const juce::MessageManagerLock mLock;
    SmartComponent mView{"View Component"};
    std::unique_ptr<VozedUIBuilder> mBuilder;
};

// Both signals of the navigator in the order they come.
class NavigatorJournal
{
public:
    explicit NavigatorJournal(FileNavigator& ioNavigator)
        : mChanged(ioNavigator, "FileChanged"), mChangedVoid(ioNavigator, "FileChangedVoid")
    {
    }
    std::vector<std::string> Changed() { return mChanged.Take(); }
    std::size_t VoidCount() { return mChangedVoid.Take().size(); }

private:
    SignalRecorder<void(const std::string&)> mChanged;
    SignalRecorder<void()> mChangedVoid;
};
} // namespace

TEST_F(NavigatorAndRibbonTest, StepsWalkTheFilesTheWildcardNamesInNameOrderAndWrapRound)
{
    const fs::path folder = MakeFiles("sounds", {"c.aif", "notes.txt", "a.wav", "README", "b.wav"}, false);
    ASSERT_TRUE(BuildNavigator("param=\"Folder\" wildcard=\"*.wav;*.aif\"")) << mBuilder->GetLastError();
    FileNavigator& navigator = Get<FileNavigator>("Nav");
    NavigatorJournal journal(navigator);
    // Without a current file there is nothing to step from.
    EXPECT_FALSE(navigator.SelectNextFile(1));
    EXPECT_TRUE(journal.Changed().empty());

    ASSERT_TRUE(navigator.SelectFile(folder / "b.wav", false));
    EXPECT_TRUE(journal.Changed().empty());
    TestSupport::InjectedMouse mouse(mView);
    std::vector<std::string> visited;
    for (int step = 0; step < 5; ++step)
    {
        mouse.Pause();
        mouse.Click(275, 10);
        visited.push_back(navigator.GetCurrentPath().filename().string());
    }
    // An entry without an extension matches every wildcard.
    EXPECT_THAT(visited, ElementsAre("c.aif", "README", "a.wav", "b.wav", "c.aif"));
    const std::vector<std::string> changed = journal.Changed();
    ASSERT_EQ(changed.size(), 5u);
    EXPECT_EQ(changed.front(), (folder / "c.aif").string());
    EXPECT_EQ(journal.VoidCount(), 5u);
    EXPECT_EQ(Get<SmartComponent>("file_selector").GetText(), "c");

    mouse.Pause();
    mouse.Click(225, 10);
    EXPECT_EQ(navigator.GetCurrentPath(), folder / "b.wav");

    // A current file that vanished is no step's start: +1 goes to the first entry.
    fs::remove(folder / "b.wav");
    EXPECT_TRUE(navigator.SelectNextFile(1));
    EXPECT_EQ(navigator.GetCurrentPath(), folder / "README");
}

TEST_F(NavigatorAndRibbonTest, InFolderModeStepsWalkTheSiblingFolders)
{
    const fs::path folder = MakeFiles("kits", {"Pads", "Bass", "Keys"}, true);
    std::ofstream(folder / "loose.wav") << "x";
    ASSERT_TRUE(BuildNavigator("param=\"Folder\" mode=\"1\"")) << mBuilder->GetLastError();
    FileNavigator& navigator = Get<FileNavigator>("Nav");
    // A file is not a choice in folder mode, nor a folder in file mode.
    EXPECT_FALSE(navigator.SelectFile(folder / "loose.wav", true));
    ASSERT_TRUE(navigator.SelectFile(folder / "Pads", true));
    ASSERT_TRUE(navigator.SelectNextFile(1));
    EXPECT_EQ(navigator.GetCurrentPath(), folder / "Bass");
    ASSERT_TRUE(navigator.SelectFile(folder / "Pads", true));
    ASSERT_TRUE(navigator.SelectNextFile(-1));
    EXPECT_EQ(navigator.GetCurrentPath(), folder / "Keys");
    // An emptied choice clears the current item.
    EXPECT_FALSE(navigator.SelectFile({}, true));
    EXPECT_TRUE(navigator.GetCurrentPath().empty());
    EXPECT_EQ(Get<SmartComponent>("file_selector").GetText(), FileNavigator::kNoFileText);
}

TEST_F(NavigatorAndRibbonTest, AChoiceKeepsItsFolderInTheParameterAndARestoredFolderMovesTheChooser)
{
    const fs::path folder = MakeFiles("choice", {"one.wav"}, false);
    const fs::path other = MakeFiles("other", {}, false);
    ASSERT_TRUE(BuildNavigator("param=\"Folder\"")) << mBuilder->GetLastError();
    FileNavigator& navigator = Get<FileNavigator>("Nav");
    ASSERT_TRUE(navigator.ApplyChoice(folder / "one.wav", true));
    std::string expected = folder.string();
    expected.resize(FileNavigator::kFolderBlockSize, '\0');
    EXPECT_EQ(FolderBlock(), expected);
    EXPECT_EQ(navigator.GetChooserFolder(), folder);

    RestoreFolder(other.string());
    EXPECT_EQ(navigator.GetChooserFolder(), other);
    EXPECT_EQ(navigator.GetCurrentPath(), folder / "one.wav");

    // A folder that does not fit with its terminating zero is not kept at all.
    fs::path deep = mRoot;
    while (deep.string().size() < FileNavigator::kFolderBlockSize)
        deep /= std::string(60, 'd');
    fs::create_directories(deep);
    std::ofstream(deep / "long.wav") << "x";
    EXPECT_TRUE(navigator.ApplyChoice(deep / "long.wav", true));
    EXPECT_EQ(FolderBlock().substr(0, other.string().size() + 1), other.string() + '\0');
    EXPECT_EQ(navigator.GetChooserFolder(), other);
}

TEST_F(NavigatorAndRibbonTest, WithoutAParameterTheNavigatorBindsAndWritesNothing)
{
    const fs::path folder = MakeFiles("unbound", {"one.wav"}, false);
    ASSERT_TRUE(BuildNavigator("")) << mBuilder->GetLastError();
    FileNavigator& navigator = Get<FileNavigator>("Nav");
    EXPECT_FALSE(navigator.IsBoundToParameter());
    const float bend = mPanel.getParamNormalized(Id("Bend"));
    const std::string block = FolderBlock();
    ASSERT_TRUE(navigator.ApplyChoice(folder / "one.wav", true));
    EXPECT_EQ(mPanel.getParamNormalized(Id("Bend")), bend);
    EXPECT_EQ(FolderBlock(), block);
    // The folder is still where the chooser reopens while the panel lives.
    EXPECT_EQ(navigator.GetChooserFolder(), folder);
    EXPECT_TRUE(mHandler.mCalls.empty());
}

TEST_F(NavigatorAndRibbonTest, TheLastExistingDefaultPathWinsAndMayStartInTheSharedDataFolder)
{
    const fs::path first = MakeFiles("first", {}, false);
    const fs::path second = MakeFiles("second", {}, false);
    const fs::path shared = mDataRoot->GetPath() / "Samples";
    fs::create_directories(shared);
    const struct
    {
        std::string mAttributes;
        fs::path mDefault;
    } cases[] = {
        {"default-path=\"" + first.string() + "\" default-path=\"" + second.string() + "\"", second},
        {"default-path=\"" + first.string() + "\" default-path=\"" + (mRoot / "missing").string() + "\"", first},
        {"default-path=\"__PROGRAM_DATA__/Samples\"", shared},
        {"", juce::File::getSpecialLocation(juce::File::userHomeDirectory).getFullPathName().toStdString()},
    };
    for (const auto& testCase : cases)
    {
        SCOPED_TRACE(testCase.mAttributes);
        ASSERT_TRUE(BuildNavigator("param=\"Folder\" " + testCase.mAttributes)) << mBuilder->GetLastError();
        FileNavigator& navigator = Get<FileNavigator>("Nav");
        EXPECT_EQ(navigator.GetDefaultPath(), testCase.mDefault);
        EXPECT_EQ(navigator.GetChooserFolder(), testCase.mDefault);
        RestoreFolder(first.string());
        EXPECT_EQ(navigator.GetChooserFolder(), first);
        ASSERT_TRUE(CallSlot<void(int)>(navigator, "UseDefaultPath", 1));
        EXPECT_EQ(navigator.GetChooserFolder(), testCase.mDefault);
        RestoreFolder("");
    }
}

TEST_F(NavigatorAndRibbonTest, ABadModeFailsTheBuildAndAnUnknownOneChoosesNothing)
{
    EXPECT_FALSE(BuildNavigator("mode=\"files\""));
    EXPECT_THAT(mBuilder->GetLastError(), HasSubstr("invalid stoi argument"));
    EXPECT_FALSE(BuildNavigator("mode=\"99999999999\""));
    EXPECT_THAT(mBuilder->GetLastError(), HasSubstr("stoi argument out of range"));

    const fs::path folder = MakeFiles("any", {"one.wav", "two.wav"}, false);
    ASSERT_TRUE(BuildNavigator("mode=\"2\"")) << mBuilder->GetLastError();
    FileNavigator& navigator = Get<FileNavigator>("Nav");
    EXPECT_FALSE(navigator.OpenFileBrowser(true));
    EXPECT_TRUE(navigator.SelectFile(folder / "one.wav", true));
    EXPECT_FALSE(navigator.SelectNextFile(1));
}

TEST_F(NavigatorAndRibbonTest, ARibbonMovesAroundThePressedPointAndRestsAtTheMiddle)
{
    SaveMarker();
    ASSERT_TRUE(Build("<ribbon title=\"Strip\" x=\"0\" y=\"0\" w=\"300\" h=\"40\" param=\"Bend\" "
                      "image=\"images/marker.png\"/>"))
        << mBuilder->GetLastError();
    Ribbon& ribbon = Get<Ribbon>("Strip");
    TestSupport::InjectedMouse mouse(mView);
    mouse.Down(100, 20);
    EXPECT_FLOAT_EQ(mPanel.getParamNormalized(Id("Bend")), 0.5f);
    mouse.Drag(240, 20);
    // (240 - 100 + 280) / 560
    EXPECT_FLOAT_EQ(mPanel.getParamNormalized(Id("Bend")), 0.75f);
    EXPECT_TRUE(ribbon.IsMarkerShown());
    EXPECT_EQ(ribbon.GetMarkerX(), 240);
    // Beyond the travel counts as its end.
    mouse.Drag(400, 20);
    EXPECT_NEAR(mPanel.getParamNormalized(Id("Bend")), 460.0 / 560.0, 1e-6);
    mouse.Up(400, 20);
    EXPECT_FLOAT_EQ(mPanel.getParamNormalized(Id("Bend")), 0.5f);
    // The drag and the return to rest are one edit.
    EXPECT_THAT(mHandler.mCalls, ElementsAre(std::pair<std::string, Steinberg::Vst::ParamID>("begin", Id("Bend")),
                                             std::pair<std::string, Steinberg::Vst::ParamID>("end", Id("Bend"))));

    // A second after the last change the marker hides and the press is forgotten.
    EXPECT_EQ(ribbon.getTimerInterval(), Ribbon::kMarkerShownMs);
    ribbon.timerCallback();
    EXPECT_FALSE(ribbon.IsMarkerShown());
    mPanel.SetParamFromX(kSourceHost, Id("Bend"), ParamValue(0.3f));
    EXPECT_TRUE(ribbon.IsMarkerShown());
    // From the middle of the travel again: int(560 x 0.3 - 140).
    EXPECT_EQ(ribbon.GetMarkerX(), 28);
}

TEST_F(NavigatorAndRibbonTest, ARibbonNeedsItsMarkerImage)
{
    SaveMarker();
    const struct
    {
        const char* mImage;
        const char* mError;
    } cases[] = {
        {"", "Strip: Attribute (image) required not defined"},
        {"image=\"images/none.png\"", "Can't find image images/none.png for ribbon Strip"},
    };
    for (const auto& testCase : cases)
    {
        EXPECT_FALSE(Build(std::string("<ribbon title=\"Strip\" x=\"0\" y=\"0\" w=\"300\" h=\"40\" param=\"Bend\" ")
                           + testCase.mImage + "/>"));
        EXPECT_THAT(mBuilder->GetLastError(), HasSubstr(testCase.mError));
    }
    // An empty path leaves the ribbon without a marker.
    ASSERT_TRUE(Build("<ribbon title=\"Strip\" x=\"0\" y=\"0\" w=\"300\" h=\"40\" param=\"Bend\" image=\"\"/>"))
        << mBuilder->GetLastError();
    EXPECT_EQ(Get<Ribbon>("Strip").GetMarkerX(), 150);
}
} // namespace Brevoni::WrapperLib::Testing
