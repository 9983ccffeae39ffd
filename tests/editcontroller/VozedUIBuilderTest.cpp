// The edit controller's UI builder: parameter names of its slot in a description,
// the controllers of the widgets it builds, their rebinding and the parameter dump.
#include "PanelControllerTestSupport.h"

#include "DeclarativeUI/smart/IParameterController.h"
#include "DeclarativeUI/smart/SmartComponent.h"
#include "GUI/VozedUIBuilder.h"
#include "widgets/displays/CpuMeter.h"

#include <gmock/gmock.h>

#include <cstdlib>
#include <optional>
#include <sstream>

namespace Brevoni::WrapperLib::Testing
{
namespace
{
using JuceBrevoniLib::CpuMeter;
using JuceBrevoniLib::DeclarativeUI::SmartComponent;
using testing::HasSubstr;
using testing::Not;

const std::string kFixtures = std::string(TARSINE_TEST_SOURCE_DIR) + "/../jucebrevonilib/fixtures/uibuilder/";
constexpr uint32_t kStrictNames = 2u;

Description BuilderInstrument()
{
    Description description;
    description.mVst = "<param name=\"Cutoff\" defaultvalnorm=\"0.5\"/>"
                       "<param name=\"Shape\"><item text=\"Saw\"/><item text=\"Square\"/></param>"
                       "<param name=\"Resonance\" defaultvalnorm=\"0.2\"/>";
    return description;
}

// The HOME of the process pointed at a folder of the test's own, for the Desktop.
class ScopedHome
{
public:
    explicit ScopedHome(const std::filesystem::path& inHome)
    {
        for (const char* name : {"HOME", "XDG_CONFIG_HOME"})
        {
            const char* previous = std::getenv(name);
            mPrevious.emplace_back(name, previous != nullptr ? std::optional<std::string>(previous) : std::nullopt);
        }
        setenv("HOME", inHome.c_str(), 1);
        setenv("XDG_CONFIG_HOME", (inHome / ".config").c_str(), 1);
    }
    ~ScopedHome()
    {
        for (const auto& [name, value] : mPrevious)
            value ? setenv(name.c_str(), value->c_str(), 1) : unsetenv(name.c_str());
    }
    ScopedHome(const ScopedHome&) = delete;
    ScopedHome& operator=(const ScopedHome&) = delete;

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> mPrevious;
};

class VozedUIBuilderTest : public PanelControllerTest
{
protected:
    VozedUIBuilderTest() : mPanel(MakeController(BuilderInstrument())) {}

    std::unique_ptr<VozedUIBuilder> MakeBuilder(uint32_t inSlot)
    {
        auto builder = std::make_unique<VozedUIBuilder>(mPanel.GetPresetManager(), &mPanel, &mView, inSlot, mPanel,
                                                        mPanel.mParamDescProxy, &mPanel.GetParamMappingMgr());
        builder->SetFlags(kStrictNames);
        return builder;
    }

    // A part instrument of parameters P0 ... P7 on slot 1, with live parameters.
    void LoadPartInstrument()
    {
        Description part;
        for (int index = 0; index < 8; ++index)
            part.mVst += "<param name=\"P" + std::to_string(index) + "\"/>";
        Write("part.xml", part.Text());
        constexpr int32_t kInstrument = 1;
        ContentLoader loader(kInstrument, {});
        ASSERT_EQ(MultiThreadLoader::LoadFile(loader, (mResources / "part.xml").string(), nullptr),
                  ContentLoader::kReadOk);
        mPanel.CreateAndAddAllParameters(1, kInstrument);
    }

    CpuMeter& Meter(VozedUIBuilder& inBuilder, const std::string& inTitle)
    {
        auto* meter = dynamic_cast<CpuMeter*>(inBuilder.GetComponent(inTitle));
        EXPECT_NE(meter, nullptr) << inTitle;
        return *meter;
    }

    PanelController& mPanel;
    // Children go with the root; the builder goes first.
    SmartComponent mView{"View Component"};
    const juce::MessageManagerLock mLock;
};
} // namespace

TEST_F(VozedUIBuilderTest, NamesResolveToTheParametersOfTheBuildersSlot)
{
    LoadPartInstrument();
    auto builder = MakeBuilder(1);
    bool internal = false;
    EXPECT_EQ(builder->GetParamIdFromName("Knob", "P5", internal), 60005);
    EXPECT_FALSE(internal);
    EXPECT_EQ(static_cast<uint32_t>(builder->GetParamIdFromName("Knob", "CurrentParamIdSelectedForMidiCCAssignment",
                                                                internal)),
              2147543650u);
    EXPECT_TRUE(internal);

    // The widgets of a description get controllers of those parameters.
    ASSERT_TRUE(builder->BuildUI(kFixtures + "part_slot_gui.xml", "Tarsine", false)) << builder->GetLastError();
    EXPECT_EQ(Meter(*builder, "Level").GetParameter(60005).GetParamId(), 60005u);
    EXPECT_EQ(Meter(*builder, "Learn").GetParameter(2147543650u).GetDescriptorName(),
              "CurrentParamIdSelectedForMidiCCAssignment");

    // Without strict names an unknown name is -1 and the flag is left as it was.
    builder->SetFlags(0);
    internal = true;
    EXPECT_EQ(builder->GetParamIdFromName("Knob", "Cutoff", internal), -1);
    EXPECT_TRUE(internal);
}

TEST_F(VozedUIBuilderTest, ASelectorOutsideThePanelRootIsRefusedByTheSelectorItself)
{
    auto builder = MakeBuilder(0);
    Write("selector_gui.xml", "<rootnode><components x=\"0\" y=\"0\" w=\"100\" h=\"100\"><param-selector "
                              "title=\"Sel\" param=\"Knob1\" x=\"0\" y=\"0\" w=\"20\" h=\"20\"/></components></rootnode>");
    EXPECT_FALSE(builder->BuildUI((mResources / "selector_gui.xml").string(), "Tarsine", false));
    EXPECT_THAT(builder->GetLastError(), HasSubstr("[ParamSelector] RootComponent should be a VozedViewComp"));
}

TEST_F(VozedUIBuilderTest, AStrictBuildRefusesAnUnknownParameterName)
{
    auto builder = MakeBuilder(0);
    EXPECT_FALSE(builder->BuildUI(kFixtures + "misspelt_param_gui.xml", "Tarsine", false));
    EXPECT_THAT(builder->GetLastError(),
                HasSubstr("Vst Parameter (name:Cutof,idx:4294967295) not defined for component Knob1"));
    bool internal = true;
    EXPECT_THROW(builder->GetParamIdFromName("Knob2", "Cutof", internal), CException);
    try
    {
        builder->GetParamIdFromName("Knob2", "Cutof", internal);
    }
    catch (const CException& inError)
    {
        EXPECT_THAT(inError.what(), HasSubstr("Internal Parameter (name:Cutof,idx:4294967295) not defined for "
                                              "component Knob2"));
    }
}

TEST_F(VozedUIBuilderTest, BuiltWidgetsFollowTheirParameterAndARebindMovesThem)
{
    auto builder = MakeBuilder(0);
    ASSERT_TRUE(builder->BuildUI(kFixtures + "bound_gui.xml", "Tarsine", false)) << builder->GetLastError();

    CpuMeter& meter = Meter(*builder, "Knob1");
    const uint32_t cutoff = Id("Cutoff");
    const uint32_t resonance = Id("Resonance");
    mPanel.SetParamFromX(kSourceHost, cutoff, ParamValue(0.8f));
    EXPECT_EQ(meter.GetLevel(), 8);

    // A rebind to the parameter it has keeps one registration: the widget still
    // follows its parameter, once per change.
    meter.SetParamIdForIndex(0, cutoff);
    mPanel.SetParamFromX(kSourceHost, cutoff, ParamValue(0.3f));
    EXPECT_EQ(meter.GetLevel(), 3);
    EXPECT_THAT(mLog.GetLines(), Not(testing::Contains(HasSubstr("ChangeRegisteredController"))));

    meter.SetParamIdForIndex(0, resonance);
    EXPECT_EQ(meter.GetParameter(resonance).GetDescriptorName(), "Resonance");
    mPanel.SetParamFromX(kSourceHost, cutoff, ParamValue(0.9f));
    EXPECT_EQ(meter.GetLevel(), 3);
    mPanel.SetParamFromX(kSourceHost, resonance, ParamValue(0.6f));
    EXPECT_EQ(meter.GetLevel(), 6);

    // A null controller is left alone.
    builder->ChangeParameterId(nullptr, cutoff);
}

TEST_F(VozedUIBuilderTest, TheDumpListsTheSlotsParametersAndTheControllerHelpersOnlyWhenAsked)
{
    const ScopedHome home(mRoot);
    const std::filesystem::path desktop = mRoot / "Desktop";
    std::filesystem::create_directories(desktop);
    auto builder = MakeBuilder(0);
    const auto readDump = [&] {
        std::ifstream file(desktop / "param.txt");
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    };

    builder->DumpParameters(false);
    const std::string without = readDump();
    EXPECT_THAT(without, HasSubstr("Param: Cutoff               - Id:0      - Val: 0.5   \n"));
    EXPECT_THAT(without, HasSubstr("Param: Shape                - Id:1      - Val: 0     \n ---- Saw\n ---- Square\n"));
    EXPECT_THAT(without, HasSubstr("Param: MIDI Assign          - Id:2147483649"));
    EXPECT_THAT(without, Not(HasSubstr("MIDI CC helper ")));
    EXPECT_TRUE(mLog.Contains("Parameters Infos"));
    EXPECT_TRUE(mLog.Contains("Parameters Infos Done"));

    builder->DumpParameters(true);
    const std::string with = readDump();
    EXPECT_THAT(with, HasSubstr("Param: MIDI CC helper 0 [1]"));
    EXPECT_THAT(with, HasSubstr("Param: MIDI CC helper 129 [16]"));
    EXPECT_THAT(with, HasSubstr("Param: Cutoff "));
}
} // namespace Brevoni::WrapperLib::Testing
