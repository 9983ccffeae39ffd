#include "BuilderTestSupport.h"
#include "ParameterStub.h"

#include "DeclarativeUI/smart/BaseView.h"
#include "DeclarativeUI/smart/SmartComponentMover.h"
#include "widgets/windows/DebugToolbar.h"

#include "basictools/CException.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

using namespace Brevoni::JuceBrevoniLib;
using namespace Brevoni::JuceBrevoniLib::DeclarativeUI;
using TestSupport::LogCapture;
using testing::ElementsAre;

namespace
{
constexpr const char* kSetResolution = "Brevoni::JuceBrevoniLib::DeclarativeUI::UIBuilder::SetResolution";
constexpr std::uint32_t kSizeParameter = 7;

// A builder on a display of the test's choice, whose parameters are stubs.
class SizedBuilder : public TestSupport::WiredBuilder
{
public:
    SizedBuilder(TestSupport::NoPresetManager& ioPresets, TestSupport::MidiTableStub& ioMidi, SmartComponent& ioRoot,
                 std::int32_t inSlot, TestSupport::StubGenerator& ioParameters)
        : WiredBuilder(&ioPresets, &ioMidi, &ioRoot, inSlot), mParameters(ioParameters)
    {
    }
    IParameterController* CreateParameterController(std::uint32_t inId, SmartComponent* inOwner,
                                                    IViewControlled* inBinding) override
    {
        return mParameters.CreateParameterController(inId, inOwner, inBinding);
    }
    float GetRootDisplayScale() const override { return mDisplayScale; }

    float mDisplayScale = 1.0f;

private:
    TestSupport::StubGenerator& mParameters;
};

std::string Entry(const std::string& inName, int inWidth, int inHeight, const std::string& inPath = {})
{
    return "<r name=\"" + inName + "\"" + (inPath.empty() ? "" : " path=\"" + inPath + "\"") + " w=\""
           + std::to_string(inWidth) + "\" h=\"" + std::to_string(inHeight) + "\"/>";
}

std::string Description(const std::string& inResolutions, bool inSizeParameter = false,
                        const std::string& inComponents = {})
{
    const std::string constants
        = inSizeParameter ? "<constants><string name=\"__SIZE__\" param=\"7\"/></constants>" : "";
    return "<rootnode>" + constants + inResolutions + "<components x=\"0\" y=\"0\" w=\"PW\" h=\"PH\">" + inComponents
           + "</components></rootnode>";
}

std::string ReadText(const std::filesystem::path& inPath)
{
    std::ifstream stream(inPath, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
}

class ResolutionsTest : public TestSupport::InterfaceTest
{
protected:
    ResolutionsTest() : mFolder(TestSupport::UniqueTempPath("resolutions-"))
    {
        std::filesystem::create_directories(mFolder / "gui_xml");
        UseResources(mFolder.string() + "/");
        mRoot.setSize(400, 300);
    }

    ~ResolutionsTest() override
    {
        Reset();
        std::error_code ignored;
        std::filesystem::remove_all(mFolder, ignored);
    }

    std::string Write(const std::string& inRelativePath, const std::string& inText)
    {
        const std::filesystem::path path = mFolder / inRelativePath;
        std::ofstream(path, std::ios::binary) << inText;
        return path.string();
    }

    bool Build(const std::string& inDescription, std::int32_t inSlot = 0)
    {
        Reset();
        mBuilder = std::make_unique<SizedBuilder>(mPresets, mMidi, mRoot, inSlot, mParameters);
        return mBuilder->BuildUI(Write("panel_gui.xml", inDescription), "", false);
    }

    std::string Failure() const { return TestSupport::FailureText(mBuilder->GetLastError()); }

    void Reset()
    {
        mBuilder.reset();
        TestSupport::DeleteChildren(mRoot);
    }

    const Brevoni::UIBuildContext& Context() const { return mBuilder->GetContext(); }
    static const std::string& SizeFolder() { return BrevoniImageManager::GetInstance()->GetSizeFolder(); }

    TestSupport::StubParameter& SizeParameter(std::vector<std::string> inItems)
    {
        TestSupport::StubParameter& parameter = mParameters.mParameters[kSizeParameter];
        parameter.mItems = std::move(inItems);
        return parameter;
    }

    std::filesystem::path mFolder;
    TestSupport::StubGenerator mParameters;
    TestSupport::MidiTableStub mMidi;
    TestSupport::NoPresetManager mPresets;
    TestSupport::WiredComponent mRoot{"View Component", false};
    std::unique_ptr<SizedBuilder> mBuilder;
};

const std::string kHalfAndFull
    = "<resolutions>" + Entry("50%", 600, 400) + Entry("100%", 1200, 800) + "</resolutions>";
const std::string kThreeSizes = "<resolutions>" + Entry("50%", 600, 400) + Entry("75%", 900, 600)
                                + Entry("100%", 1200, 800) + "</resolutions>";
} // namespace

TEST_F(ResolutionsTest, TheSizeParameterMustNameTheResolutionsInOrder)
{
    SizeParameter({"50%", "75%", "100%"});
    const std::string swapped
        = "<resolutions>" + Entry("50%", 1, 1) + Entry("100%", 3, 3) + Entry("75%", 2, 2) + "</resolutions>";
    EXPECT_FALSE(Build(Description(swapped, true)));
    EXPECT_EQ(Failure(), "The resolutions node doesn't match the size parameter: Got \"75%\" in param, \"100%\" in "
                         "resolution node.");

    SizeParameter({"50%", "75%"});
    EXPECT_FALSE(Build(Description(swapped, true)));
    EXPECT_EQ(Failure(), "The resolutions node doesn't match the size parameter: The number of resolutions is not "
                         "the same.");

    SizeParameter({"50%", "100%"});
    const std::string matching = "<resolutions>" + Entry("50%", 1, 1, "50%") + Entry("100%", 3, 3, "200%")
                                 + "</resolutions>";
    ASSERT_TRUE(Build(Description(matching, true))) << mBuilder->GetLastError();
    EXPECT_EQ(SizeFolder(), "200%");
    EXPECT_EQ(Context().mCurrentResolution, "");
}

// Sizes are scaled by a ratio of percentages and folders picked by them: a list
// that would divide by zero or never match is refused before the panel is shown.
TEST_F(ResolutionsTest, IllFormedListsAreRefusedWhileReading)
{
    const std::vector<std::pair<std::string, std::string>> cases{
        {Entry("big", 1, 1), "Resolution name big does not begin with a percentage above 0, should be of type 90%"},
        {Entry("0%", 1, 1), "Resolution name 0% does not begin with a percentage above 0, should be of type 90%"},
        {Entry("%", 1, 1), "Resolution name % does not begin with a percentage above 0, should be of type 90%"},
        {Entry("50%", 1, 1, "small"),
         "Resolution path small does not begin with a percentage above 0, should be of type 90%"},
        {"", "The resolutions node has no resolution."},
        {"<r name=\"50%\" h=\"1\"/>", "Attribute (w) required not defined"},
        {"<r w=\"1\" h=\"1\"/>", "Attribute (name) required not defined"},
    };
    for (const auto& [entries, failure] : cases)
    {
        EXPECT_FALSE(Build(Description("<resolutions>" + entries + "</resolutions>"))) << entries;
        EXPECT_EQ(Failure(), failure) << entries;
    }
    ASSERT_TRUE(Build(Description(""))) << mBuilder->GetLastError();
    EXPECT_TRUE(Context().mResolutions.empty());
}

TEST_F(ResolutionsTest, HalfOfTheReferenceHalvesScaleSizeAndMenuFont)
{
    ASSERT_TRUE(Build(Description(kHalfAndFull))) << mBuilder->GetLastError();
    ALookAndFeel* lookAndFeel = ALookAndFeel::GetInstance();
    const float baseHeight = lookAndFeel->GetMenuFont().getHeight();

    mBuilder->SetResolution("50%");
    EXPECT_FLOAT_EQ(Context().mScale, 0.5f);
    EXPECT_EQ(mRoot.getBounds(), juce::Rectangle<int>(0, 0, 600, 400));
    EXPECT_FLOAT_EQ(lookAndFeel->getPopupMenuFont().getHeight(), baseHeight * 0.5f);

    // Each switch starts again from the base height.
    mBuilder->SetResolution("100%");
    mBuilder->SetResolution("50%");
    EXPECT_FLOAT_EQ(lookAndFeel->getPopupMenuFont().getHeight(), baseHeight * 0.5f);
    EXPECT_EQ(SizeFolder(), "50%");
}

TEST_F(ResolutionsTest, AnUnknownNameIsLoggedAndTheLastSizeTaken)
{
    ASSERT_TRUE(Build(Description(kHalfAndFull))) << mBuilder->GetLastError();
    LogCapture log;
    mBuilder->SetResolution("120%");
    EXPECT_TRUE(log.Has("gui", "error", "Resolution 120% not found in UIBuilder", kSetResolution));
    EXPECT_EQ(mRoot.getBounds(), juce::Rectangle<int>(0, 0, 1200, 800));
    EXPECT_EQ(Context().mCurrentResolution, "120%");

    EXPECT_FALSE(mBuilder->ZoomIn());
    EXPECT_TRUE(mBuilder->ZoomOut());
    EXPECT_EQ(Context().mCurrentResolution, "100%");
    EXPECT_TRUE(mBuilder->ZoomOut());
    EXPECT_EQ(Context().mCurrentResolution, "50%");
    EXPECT_FALSE(mBuilder->ZoomOut());
    EXPECT_TRUE(mBuilder->ZoomIn());
    EXPECT_EQ(Context().mCurrentResolution, "100%");
}

TEST_F(ResolutionsTest, ASlotViewFollowsFolderAndParameterButKeepsItsSize)
{
    TestSupport::StubParameter& size = SizeParameter({"50%", "100%"});
    size.mValue = 1.0f;
    ASSERT_TRUE(Build(Description(kHalfAndFull, true), 1)) << mBuilder->GetLastError();
    mBuilder->SetResolution("50%");
    EXPECT_THAT(size.mWrites, ElementsAre(0.0f));
    EXPECT_EQ(SizeFolder(), "50%");
    EXPECT_EQ(mRoot.getBounds(), juce::Rectangle<int>(0, 0, 400, 300));
    EXPECT_FLOAT_EQ(Context().mScale, 1.0f);
}

// The parameter's listener switches the resolution again when the switch writes the
// parameter; that second call must not undo the first.
TEST_F(ResolutionsTest, TheSizeParameterFollowsASwitchWithoutSwitchingBack)
{
    TestSupport::StubParameter& size = SizeParameter({"50%", "75%", "100%"});
    ASSERT_TRUE(Build(Description(kThreeSizes, true))) << mBuilder->GetLastError();
    size.mOnWrite = [this] { mBuilder->SetResolution("50%"); };
    mBuilder->SetResolution("75%");
    EXPECT_THAT(size.mWrites, ElementsAre(0.5f));
    EXPECT_EQ(Context().mCurrentResolution, "75%");
    EXPECT_EQ(mRoot.getBounds(), juce::Rectangle<int>(0, 0, 900, 600));

    // Standing on the item already: nothing is written.
    mBuilder->SetResolution("75%");
    EXPECT_EQ(size.mWrites.size(), 1u);
}

TEST_F(ResolutionsTest, ImagesComeFromTheFolderOfTheDisplaysPixelSize)
{
    struct Case
    {
        float mDisplayScale;
        std::string mCurrent;
        std::string mFolder;
    };
    const std::string list = "<resolutions>" + Entry("50%", 1, 1) + Entry("100%", 2, 2) + Entry("150%", 3, 3)
                             + Entry("200%", 4, 4) + "</resolutions>";
    for (const Case& test : {Case{1.5f, "100%", "150%"}, Case{2.0f, "100%", "200%"}, Case{1.0f, "100%", "100%"},
                             Case{2.0f, "50%", "100%"}, Case{4.0f, "100%", "200%"}})
    {
        ASSERT_TRUE(Build(Description(list))) << mBuilder->GetLastError();
        mBuilder->mDisplayScale = test.mDisplayScale;
        mBuilder->SetResolution(test.mCurrent);
        // With no folder large enough, the one a build starts with, the largest, stays.
        EXPECT_EQ(SizeFolder(), test.mFolder) << test.mDisplayScale << " " << test.mCurrent;
    }
}

// An editor opens at the user's saved size, or without one at the largest size the
// display holds but never below the size parameter's own; a size the display cannot
// hold is shown scaled down to it. The parameter keeps its value throughout.
TEST_F(ResolutionsTest, TheDisplayGetsTheUsersSizeOrTheLargestThatFitsScaledDownWhereNeeded)
{
    struct Case
    {
        bool mSized;
        float mSaved;
        bool mPreferSaved;
        int mWidth;
        int mHeight;
        std::string mCurrent;
        juce::Rectangle<int> mRoot;
    };
    const Case cases[] = {
        {false, 0.0f, true, 1000, 700, "75%", {0, 0, 900, 600}},
        {false, 0.0f, true, 1920, 1080, "100%", {0, 0, 1200, 800}},
        {false, 0.0f, true, 500, 300, "50%", {0, 0, 450, 300}},
        {true, 0.0f, true, 1920, 1080, "50%", {0, 0, 600, 400}},
        {true, 1.0f, true, 1000, 700, "100%", {0, 0, 1000, 667}},
        {true, 0.0f, false, 1920, 1080, "100%", {0, 0, 1200, 800}},
        {true, 0.5f, false, 1000, 700, "75%", {0, 0, 900, 600}},
        {true, 1.0f, false, 1000, 700, "100%", {0, 0, 1000, 667}},
    };
    for (const Case& test : cases)
    {
        const std::string what = std::to_string(test.mSaved) + (test.mPreferSaved ? " saved on " : " unsaved on ")
                                 + std::to_string(test.mWidth) + "x" + std::to_string(test.mHeight);
        TestSupport::StubParameter& size = SizeParameter({"50%", "75%", "100%"});
        size.mValue = test.mSaved;
        size.mWrites.clear();
        ASSERT_TRUE(Build(Description(kThreeSizes, test.mSized))) << mBuilder->GetLastError();
        mBuilder->SelectResolutionForDisplay(test.mWidth, test.mHeight, 1.0f, test.mPreferSaved);
        EXPECT_EQ(Context().mCurrentResolution, test.mCurrent) << what;
        EXPECT_EQ(mRoot.getBounds(), test.mRoot) << what;
        EXPECT_TRUE(size.mWrites.empty()) << what;
        EXPECT_EQ(size.mValue, test.mSaved) << what;
    }
}

// A size chosen for the display is only shown: announcing the parameter again does not
// undo it, choosing the parameter's own item saves it, and a change of the parameter
// to another item is followed.
TEST_F(ResolutionsTest, ASizeChosenForTheDisplayLeavesTheParameterToTheUser)
{
    TestSupport::StubParameter& saved = SizeParameter({"50%", "75%", "100%"});
    saved.mValue = 0.0f;
    ASSERT_TRUE(Build(Description(kThreeSizes, true))) << mBuilder->GetLastError();
    mBuilder->SelectResolutionForDisplay(1920, 1080, 1.0f, false);
    ASSERT_EQ(Context().mCurrentResolution, "100%");
    EXPECT_TRUE(mBuilder->ApplySizeParameter());
    EXPECT_EQ(Context().mCurrentResolution, "100%");
    EXPECT_TRUE(saved.mWrites.empty());

    mBuilder->SetResolution("50%");
    EXPECT_THAT(saved.mWrites, ElementsAre(0.0f));
    saved.mValue = 0.5f;
    EXPECT_TRUE(mBuilder->ApplySizeParameter());
    EXPECT_EQ(Context().mCurrentResolution, "75%");
}

// A room that does not hold the current size: it is shown scaled down in its own
// proportions, the narrower side deciding, while the current size and the size
// parameter stay the user's. A switch fits the same room; room for the listed size
// shows it as listed again.
TEST_F(ResolutionsTest, ARoomSmallerThanTheSizeShowsItScaledDown)
{
    TestSupport::StubParameter& saved = SizeParameter({"50%", "100%"});
    saved.mValue = 0.0f;
    ASSERT_TRUE(Build(Description(kHalfAndFull, true))) << mBuilder->GetLastError();
    const float baseHeight = ALookAndFeel::GetInstance()->GetMenuFont().getHeight();
    mBuilder->SelectResolutionForDisplay(500, 300, 1.0f);
    ASSERT_EQ(Context().mCurrentResolution, "50%");
    saved.mWrites.clear();

    struct Case
    {
        int mWidth;
        int mHeight;
        juce::Rectangle<int> mRoot;
        float mScale;
    };
    for (const Case& test : {Case{1000, 300, {0, 0, 450, 300}, 0.375f}, Case{300, 300, {0, 0, 300, 200}, 0.25f},
                             Case{1920, 1080, {0, 0, 600, 400}, 0.5f}, Case{1000, 300, {0, 0, 450, 300}, 0.375f}})
    {
        mBuilder->ShrinkToFit(test.mWidth, test.mHeight);
        EXPECT_EQ(mRoot.getBounds(), test.mRoot) << test.mWidth << "x" << test.mHeight;
        EXPECT_FLOAT_EQ(Context().mScale, test.mScale) << test.mWidth << "x" << test.mHeight;
        EXPECT_EQ(mBuilder->IsShrunk(), test.mScale < 0.5f) << test.mWidth << "x" << test.mHeight;
        EXPECT_FLOAT_EQ(ALookAndFeel::GetInstance()->getPopupMenuFont().getHeight(), baseHeight * test.mScale);
    }
    EXPECT_EQ(Context().mCurrentResolution, "50%");
    EXPECT_TRUE(saved.mWrites.empty());
    EXPECT_EQ(saved.mValue, 0.0f);

    mBuilder->SetResolution("100%");
    EXPECT_EQ(mRoot.getBounds(), juce::Rectangle<int>(0, 0, 450, 300));
    mBuilder->ShrinkToFit(1920, 1080);
    EXPECT_FALSE(mBuilder->IsShrunk());
    EXPECT_EQ(mRoot.getBounds(), juce::Rectangle<int>(0, 0, 1200, 800));
}

// Zooming steps from the scale shown to the next listed size, never up to one the
// room cannot hold; the sizes the room holds are the ones offered.
TEST_F(ResolutionsTest, ZoomStepsFromTheScaleShownWithinTheRoom)
{
    ASSERT_TRUE(Build(Description(kThreeSizes))) << mBuilder->GetLastError();
    const auto names = [this] {
        std::vector<std::string> fitting;
        for (const Brevoni::Resolution& size : mBuilder->GetResolutionsThatFit())
            fitting.push_back(size.mName);
        return fitting;
    };
    EXPECT_THAT(names(), ElementsAre("50%", "75%", "100%")) << "before any fit";
    mBuilder->SetResolution("100%");
    mBuilder->ShrinkToFit(1000, 700);
    EXPECT_NEAR(mBuilder->GetShownPercentage(), 83.3f, 0.1f);
    EXPECT_THAT(names(), ElementsAre("50%", "75%"));
    EXPECT_FALSE(mBuilder->CanZoomIn());
    EXPECT_FALSE(mBuilder->ZoomIn());
    EXPECT_TRUE(mBuilder->ZoomOut());
    EXPECT_EQ(Context().mCurrentResolution, "75%");
    EXPECT_EQ(mRoot.getBounds(), juce::Rectangle<int>(0, 0, 900, 600));

    // 75% scaled down to 37.5%: nothing listed below, and 50% does not fit.
    mBuilder->ShrinkToFit(500, 300);
    EXPECT_TRUE(names().empty());
    EXPECT_FALSE(mBuilder->CanZoomOut());
    EXPECT_FALSE(mBuilder->ZoomOut());
    EXPECT_FALSE(mBuilder->ZoomIn());
    EXPECT_EQ(Context().mCurrentResolution, "75%");

    mBuilder->ShrinkToFit(1920, 1080);
    EXPECT_TRUE(mBuilder->ZoomIn());
    EXPECT_EQ(Context().mCurrentResolution, "100%");
    EXPECT_FALSE(mBuilder->CanZoomIn());
}

namespace
{
class SavedBoundsTest : public ResolutionsTest
{
protected:
    // The panel at 50 % on a display of scale 2: positions are saved at four times
    // their size on the panel.
    void BuildPanel()
    {
        Write("gui_xml/inc.xml", "<rootnode><components><label title=\"inner\" x=\"5\" y=\"6\" w=\"10\" h=\"10\"/>"
                                 "</components></rootnode>");
        ASSERT_TRUE(Build(Description(kHalfAndFull, false,
                                      "<!-- kept --><label title=\"knob\" x=\"10\" y=\"20\" w=\"30\" h=\"30\"/>"
                                      "<xmlfile_component title=\"inc\" filename=\"gui_xml/inc.xml\"/>")))
            << mBuilder->GetLastError();
        mBuilder->mDisplayScale = 2.0f;
        mBuilder->SetResolution("50%");
    }

    std::string Path(const std::string& inRelativePath) const { return (mFolder / inRelativePath).string(); }

    SmartComponent& Component(const std::string& inTitle) const { return *mBuilder->GetComponent(inTitle); }

    // The attribute's value on the first element with that title, "-" when absent.
    static std::string AttributeOf(const std::string& inPath, const std::string& inTitle, const char* inName)
    {
        Brevoni::XMLDocument document;
        std::string text;
        Brevoni::XMLNode* root = Brevoni::ParseXMLFileAndGetRootNode(inPath, document, text, false);
        std::vector<Brevoni::XMLNode*> pending{root};
        while (!pending.empty())
        {
            Brevoni::XMLNode* node = pending.back();
            pending.pop_back();
            std::vector<Brevoni::XMLNode*> children;
            for (Brevoni::XMLNode* child = node->first_node(); child != nullptr; child = child->next_sibling())
                children.push_back(child);
            pending.insert(pending.end(), children.rbegin(), children.rend());
            const Brevoni::XMLAttribute* title = node->first_attribute("title");
            if (title != nullptr && inTitle == title->value())
            {
                const Brevoni::XMLAttribute* attribute = node->first_attribute(inName);
                return attribute != nullptr ? attribute->value() : "-";
            }
        }
        return "missing";
    }
};
} // namespace

TEST_F(SavedBoundsTest, PositionsAreSavedAtTheReferenceSizeOfTheDescription)
{
    BuildPanel();
    Component("knob").setBounds(100, 50, 30, 30);
    ASSERT_TRUE(mBuilder->SaveComponentBoundsInFile(&Component("knob"), Path("panel_gui.xml")));
    EXPECT_EQ(AttributeOf(Path("panel_gui.xml"), "knob", "x"), "400");
    EXPECT_EQ(AttributeOf(Path("panel_gui.xml"), "knob", "y"), "200");
    EXPECT_EQ(AttributeOf(Path("panel_gui.xml"), "knob", "w"), "30");
    EXPECT_NE(ReadText(Path("panel_gui.xml")).find("kept"), std::string::npos);
    // Written beside and renamed: nothing else is left in the folder.
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(mFolder))
        files.push_back(entry.path().filename().string());
    std::sort(files.begin(), files.end());
    EXPECT_THAT(files, ElementsAre("gui_xml", "panel_gui.xml"));
}

TEST_F(SavedBoundsTest, AComponentOfAnIncludedFileIsSavedIntoThatFile)
{
    BuildPanel();
    const std::string before = ReadText(Path("panel_gui.xml"));
    Component("inner").setBounds(100, 7, 10, 10);
    ASSERT_TRUE(mBuilder->SaveComponentBoundsInFile(&Component("inner"), Path("panel_gui.xml")));
    EXPECT_EQ(AttributeOf(Path("gui_xml/inc.xml"), "inner", "x"), "400");
    EXPECT_EQ(AttributeOf(Path("gui_xml/inc.xml"), "inner", "y"), "28");
    EXPECT_EQ(ReadText(Path("panel_gui.xml")), before);

    SmartComponent stranger("nobody");
    EXPECT_FALSE(mBuilder->SaveComponentBoundsInFile(&stranger, Path("panel_gui.xml")));
}

// The files are read again as they are at the time of the save.
TEST_F(SavedBoundsTest, OnlyTheFirstElementAndTheCoordinatesItHasAreRewritten)
{
    BuildPanel();
    Write("panel_gui.xml", "<rootnode><components><xmlfile_component title=\"gone\" filename=\"gui_xml/none.xml\"/>"
                           "<xmlfile_component title=\"inc\" filename=\"gui_xml/inc.xml\"/></components></rootnode>");
    Write("gui_xml/inc.xml", "<rootnode><components><label title=\"inner\" x=\"1\" w=\"3\"/>"
                             "<group><label title=\"inner\" x=\"2\" y=\"2\"/></group></components></rootnode>");
    LogCapture log;
    Component("inner").setBounds(100, 7, 10, 10);
    ASSERT_TRUE(mBuilder->SaveComponentBoundsInFile(&Component("inner"), Path("panel_gui.xml")));
    EXPECT_TRUE(log.Has("gui", "error", "Could not get xml file: gui_xml/none.xml"));
    EXPECT_EQ(ReadText(Path("gui_xml/inc.xml")).find("y=\"28\""), std::string::npos);
    EXPECT_NE(ReadText(Path("gui_xml/inc.xml")).find("x=\"2\" y=\"2\""), std::string::npos);
    EXPECT_EQ(AttributeOf(Path("gui_xml/inc.xml"), "inner", "x"), "400");
    EXPECT_EQ(AttributeOf(Path("gui_xml/inc.xml"), "inner", "y"), "-");
}

TEST_F(SavedBoundsTest, AFileWithoutRootnodeIsAnErrorTheSaveButtonLogs)
{
    BuildPanel();
    Write("panel_gui.xml", "<other/>");
    LogCapture log;
    try
    {
        mBuilder->SaveComponentBoundsInFile(&Component("knob"), Path("panel_gui.xml"));
        ADD_FAILURE() << "no exception";
    }
    catch (const Brevoni::CException& inError)
    {
        EXPECT_EQ(TestSupport::MessageOf(inError), "Node (rootnode) required not defined ");
    }
    EXPECT_TRUE(log.Has("gui", "error", " Error on opening XML document " + Path("panel_gui.xml"),
                        "Brevoni::JuceBrevoniLib::DeclarativeUI::UIBuilder::SaveBoundsInFile"));

    // The view's save command runs from a click: it logs and goes on.
    BaseView view("view");
    view.SetBuilder(mBuilder.get());
    EXPECT_FALSE(view.SaveSelectedComponentBounds());
    EXPECT_TRUE(log.Has("gui", "error",
                        "Could not save the current component's position since no current component is set",
                        "Brevoni::JuceBrevoniLib::DeclarativeUI::BaseView::SaveSelectedComponentBounds"));
    view.ShowRebuildButtons(true);
    const juce::Time now = juce::Time::getCurrentTime();
    const juce::MouseEvent altClick(juce::Desktop::getInstance().getMainMouseSource(), {1.0f, 1.0f},
                                    juce::ModifierKeys::altModifier, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &Component("knob"),
                                    &Component("knob"), now, {1.0f, 1.0f}, now, 1, false);
    view.GetComponentMover()->OnComponentMouseDown(&Component("knob"), altClick);
    EXPECT_NO_THROW(EXPECT_FALSE(view.SaveSelectedComponentBounds()));
    EXPECT_EQ(ReadText(Path("panel_gui.xml")), "<other/>");
    view.SetBuilder(nullptr);
}

TEST_F(SavedBoundsTest, TheLayoutToolsListenToEveryNamedComponentWhileShown)
{
    BuildPanel();
    BaseView view("view");
    view.SetBuilder(mBuilder.get());
    view.ShowRebuildButtons(true);
    SmartComponentMover* mover = view.GetComponentMover();
    ASSERT_NE(mover, nullptr);
    ASSERT_NE(view.GetDebugToolbar(), nullptr);
    EXPECT_NE(view.GetDebugToolbar()->GetChild("Save_Button", false), nullptr);
    EXPECT_NE(view.GetDebugToolbar()->GetChild("Rebuild_Button", false), nullptr);
    EXPECT_EQ(view.GetDebugToolbarHeight(), 30);
    Component("knob").setBounds(100, 50, 30, 30);
    const juce::Time now = juce::Time::getCurrentTime();
    const juce::MouseEvent altClick(juce::Desktop::getInstance().getMainMouseSource(), {1.0f, 1.0f},
                                    juce::ModifierKeys::altModifier, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &Component("knob"),
                                    &Component("knob"), now, {1.0f, 1.0f}, now, 1, false);
    Component("knob").mouseDown(altClick);
    EXPECT_EQ(mover->GetSelectedComponent(), &Component("knob"));
    ASSERT_TRUE(view.SaveSelectedComponentBounds());
    EXPECT_EQ(AttributeOf(Path("panel_gui.xml"), "knob", "x"), "400");

    view.ShowRebuildButtons(false);
    EXPECT_EQ(view.GetComponentMover(), nullptr);
    EXPECT_EQ(view.GetDebugToolbarHeight(), 0);
    // No listener is left behind on the components.
    Component("knob").mouseDown(altClick);
}
