#include "ActionPanelTest.h"

#include "VST3/DescriptionFiles.h"
#include "DeclarativeUI/builder/ComponentRegistry.h"
#include "DeclarativeUI/smart/ISmartComponentListener.h"

#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

namespace Brevoni::WrapperLib::Testing
{
namespace
{
constexpr uint32_t kStrictNames = 2u;
const std::filesystem::path kInstrument = std::filesystem::path(TARSINE_PANEL_SUPPORT_DIR) / "fixtures/instrument.xml";

std::string ReadFile(const std::filesystem::path& inPath)
{
    std::ifstream file(inPath);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

void ResetStores()
{
    ProcessorDescriptors::DestroyInstance();
    InstrumentParamDescArray::DestroyInstance();
}
} // namespace

ActionPanelTest::ActionPanelTest()
    : ActionPanelTest(kInstrument)
{
}

ActionPanelTest::ActionPanelTest(const std::filesystem::path& inInstrument)
    : mRoot(TestSupport::UniqueTempPath("tarsine-actions-"))
    , mResources(mRoot / "resources")
{
    std::filesystem::create_directories(mResources);
    ResetStores();
    Resources::DestroyInstance();
    mDataRoot = std::make_unique<TestSupport::ScopedDataRoot>();
    Resources::GetInstance()->SetResourcesFolder(mResources.string());
    WriteResource("log.conf", "gui notice\nparameters notice\n");
    testing::internal::CaptureStdout();
    CLog::GetInstance()->Configure((mResources / "log.conf").string(), std::string());
    testing::internal::GetCapturedStdout();

    // The controller reads the description named after the module it runs in.
    const std::string module = DescriptionFiles::GetModuleName();
    WriteResource(module + ".xml", ReadFile(inInstrument));
    WriteResource(module + "_gui.xml", "<?xml version=\"1.0\"?><rootnode><database/></rootnode>");
    mController = owned(new PanelController());
    EXPECT_EQ(mController->initialize(nullptr), Steinberg::kResultOk) << testing::PrintToString(mLog.GetLines());
    mController->setComponentHandler(&mHandler);
    mLock.emplace();
}

ActionPanelTest::~ActionPanelTest()
{
    if (mPanel != nullptr && mPanel->isOnDesktop())
        mPanel->removeFromDesktop();
    mBuilder.reset();
    mPanel.reset();
    mLock.reset();
    if (mController)
        mController->terminate();
    mController = nullptr;
    std::error_code error;
    std::filesystem::remove_all(mRoot, error);
    ResetStores();
}

void ActionPanelTest::WriteResource(const std::string& inName, const std::string& inText)
{
    std::filesystem::create_directories((mResources / inName).parent_path());
    std::ofstream(mResources / inName) << inText;
}

bool ActionPanelTest::Build(const std::string& inComponents, const std::string& inActions)
{
    const std::filesystem::path path = mRoot / ("fragment" + std::to_string(mNbBuilds) + "_gui.xml");
    std::ofstream(path) << "<rootnode><components x=\"0\" y=\"0\" w=\"400\" h=\"300\">" << inComponents
                        << "</components><actions>" << inActions << "</actions></rootnode>";
    return BuildFile(path);
}

bool ActionPanelTest::BuildFile(const std::filesystem::path& inPath)
{
    ++mNbBuilds;
    if (mPanel != nullptr && mPanel->isOnDesktop())
        mPanel->removeFromDesktop();
    mBuilder.reset();
    mPanel = std::make_unique<JuceBrevoniLib::DeclarativeUI::SmartComponent>("View Component");
    mPanel->setSize(400, 300);
    mBuilder = std::make_unique<VozedUIBuilder>(mController->GetPresetManager(), mController.get(), mPanel.get(), 0,
                                                *mController, mController->mParamDescProxy,
                                                &mController->GetParamMappingMgr());
    mBuilder->SetFlags(kStrictNames);
    JuceBrevoniLib::DeclarativeUI::ComponentRegistry::GetInstance().Register(
        "slot_probe", [](JuceBrevoniLib::DeclarativeUI::ComponentCreation& ioCreation)
                          -> JuceBrevoniLib::DeclarativeUI::SmartComponent* { return new SlotProbe(ioCreation.mTitle); });
    PrepareBuilder(*mBuilder);
    return mBuilder->BuildUI(inPath.string(), "Tarsine", false);
}

const std::string& ActionPanelTest::BuildError() const
{
    return mBuilder->GetLastError();
}

JuceBrevoniLib::DeclarativeUI::SmartComponent& ActionPanelTest::Component(const std::string& inTitle) const
{
    JuceBrevoniLib::DeclarativeUI::SmartComponent* component = mBuilder->GetComponent(inTitle);
    if (component == nullptr)
        throw std::runtime_error("no component " + inTitle);
    return *component;
}

SlotProbe& ActionPanelTest::Probe(const std::string& inTitle) const
{
    auto* probe = dynamic_cast<SlotProbe*>(&Component(inTitle));
    if (probe == nullptr)
        throw std::runtime_error(inTitle + " is not a slot probe");
    return *probe;
}

JuceBrevoniLib::DeclarativeUI::ISmartComponentListener& ActionPanelTest::Action(const std::string& inTitle) const
{
    JuceBrevoniLib::DeclarativeUI::ISmartComponentListener* action = mBuilder->GetAction(inTitle);
    if (action == nullptr)
        throw std::runtime_error("no action " + inTitle);
    return *action;
}

bool ActionPanelTest::Logged(const std::string& inChannel, const std::string& inText) const
{
    const std::string channel = "| " + inChannel + " ";
    for (const std::string& line : mLog.GetLines())
        if (line.find(channel) != std::string::npos && line.find(inText) != std::string::npos)
            return true;
    return false;
}

uint32_t ActionPanelTest::Id(const std::string& inName) const
{
    uint32_t index = 0;
    if (!mController->mParamDescProxy.GetDescriptorIndexFromName(0, inName, index))
        throw std::runtime_error("no parameter " + inName);
    return ParamIds::MakeParamId(0, ParamIds::WithoutInternalFlag(index), ParamIds::IsInternalParam(index));
}

float ActionPanelTest::Value(const std::string& inName) const
{
    return mController->GetParamInterface(Id(inName)).GetValue()->GetFloat();
}

std::vector<uint8_t> ActionPanelTest::Data(const std::string& inName) const
{
    const void* data = nullptr;
    int32_t size = 0;
    mController->GetParamInterface(Id(inName)).GetValue()->GetData(data, size);
    const auto* bytes = static_cast<const uint8_t*>(data);
    return bytes != nullptr ? std::vector<uint8_t>(bytes, bytes + size) : std::vector<uint8_t>{};
}

void ActionPanelTest::SetFromHost(const std::string& inName, float inValue)
{
    mController->SetParamFromX(kSourceHost, Id(inName), ParamValue(inValue));
}

void ActionPanelTest::SetDataFromProcessor(const std::string& inName, const std::vector<uint8_t>& inBytes)
{
    ParamValue value;
    value.SetData(inBytes.data(), inBytes.size());
    mController->SetParamFromX(kSourceInternal, Id(inName), value);
}

void ActionPanelTest::FinishAction()
{
    ASSERT_TRUE(DeliverPosted(mLock)) << "the message thread did not answer";
}

std::string ActionPanelTest::GestureFault(const std::vector<std::string>& inCalls)
{
    // Per parameter: 0 before its gesture, 1 inside it, 2 once it ended.
    std::map<std::string, int> phases;
    std::map<std::string, int> edits;
    std::string fault;
    for (const std::string& call : inCalls)
    {
        std::istringstream words(call);
        std::string kind;
        std::string id;
        words >> kind >> id;
        int& phase = phases[id];
        if ((kind == "begin" && phase != 0) || (kind == "end" && phase != 1) || (kind == "perform" && phase != 1))
            fault += call + " out of its gesture; ";
        phase = kind == "begin" ? 1 : kind == "end" ? 2 : phase;
        edits[id] += kind == "perform" ? 1 : 0;
    }
    for (const auto& [id, phase] : phases)
        if (phase != 2 || edits[id] == 0)
            fault += id + " without a whole gesture of edits; ";
    if (fault.empty())
        return fault;
    for (const std::string& call : inCalls)
        fault += "\n" + call;
    return fault;
}

void ActionPanelTest::ShowWindow()
{
    mPanel->addToDesktop(0);
    mPanel->setVisible(true);
    mPeer = mPanel->getPeer();
    ASSERT_NE(mPeer, nullptr);
    mMouseTime = juce::Time::currentTimeMillis();
}

void ActionPanelTest::SendMouse(float inX, float inY, juce::ModifierKeys inModifiers)
{
    ASSERT_NE(mPeer, nullptr) << "ShowWindow first";
    mPeer->handleMouseEvent(juce::MouseInputSource::InputSourceType::mouse, {inX, inY}, inModifiers,
                            juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                            mMouseTime);
    // Made-up times far enough apart that no two presses make a double click.
    mMouseTime += 1000;
}

namespace
{
juce::ModifierKeys ButtonModifier(bool inRight)
{
    return inRight ? juce::ModifierKeys::rightButtonModifier : juce::ModifierKeys::leftButtonModifier;
}
} // namespace

void ActionPanelTest::MouseDown(float inX, float inY, Button inButton)
{
    SendMouse(inX, inY, {});
    SendMouse(inX, inY, ButtonModifier(inButton == Button::Right));
}

void ActionPanelTest::MouseDrag(float inX, float inY, Button inButton)
{
    SendMouse(inX, inY, ButtonModifier(inButton == Button::Right));
}

void ActionPanelTest::MouseUp(float inX, float inY)
{
    SendMouse(inX, inY, {});
}
} // namespace Brevoni::WrapperLib::Testing
