#pragma once

// Sliders built by the edit controller's real UI builder from description text, bound
// through the real GUI parameter controllers to an in-process edit controller whose
// component handler records every edit, shown in a window of their own that gets its
// mouse events through its peer.

#include "EditorTestSupport.h"
#include "editcontroller/PanelControllerTestSupport.h"

#include "GUI/VozedUIBuilder.h"

#include "DeclarativeUI/builder/ComponentRegistry.h"
#include "DeclarativeUI/builder/ElementNameHash.h"
#include "DeclarativeUI/smart/IParameterController.h"
#include "DeclarativeUI/smart/MidiAssignable.h"
#include "DeclarativeUI/builder/ParametersAttributes.h"
#include "widgets/sliders/SoftImageKnob.h"
#include "widgets/sliders/SoftKnob.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Brevoni::WrapperLib::Testing
{
// What the host was asked, in order.
struct Edit
{
    std::string mKind;
    Steinberg::Vst::ParamID mId = 0;
    double mValue = 0.0;
};

class EditRecorder : public GestureHandler
{
public:
    Steinberg::tresult PLUGIN_API beginEdit(Steinberg::Vst::ParamID inId) override
    {
        mEdits.push_back({"begin", inId, 0.0});
        return Steinberg::kResultOk;
    }
    Steinberg::tresult PLUGIN_API performEdit(Steinberg::Vst::ParamID inId, Steinberg::Vst::ParamValue inValue) override
    {
        mEdits.push_back({"perform", inId, inValue});
        return Steinberg::kResultOk;
    }
    Steinberg::tresult PLUGIN_API endEdit(Steinberg::Vst::ParamID inId) override
    {
        mEdits.push_back({"end", inId, 0.0});
        return Steinberg::kResultOk;
    }

    std::vector<std::string> Kinds() const
    {
        std::vector<std::string> kinds;
        for (const Edit& edit : mEdits)
            kinds.push_back(edit.mKind);
        return kinds;
    }
    std::vector<double> Performed() const
    {
        std::vector<double> values;
        for (const Edit& edit : mEdits)
            if (edit.mKind == "perform")
                values.push_back(edit.mValue);
        return values;
    }

    std::vector<Edit> mEdits;
};

// Mouse and wheel events through a window's peer, with keyboard modifiers held as
// the windowing system reports them. Every event is 10 ms after the previous one.
class PeerMouse
{
public:
    explicit PeerMouse(juce::Component& ioWindow) : mWindow(ioWindow)
    {
        mWindow.addToDesktop(0);
        mWindow.setVisible(true);
        mPeer = mWindow.getPeer();
        EXPECT_NE(mPeer, nullptr);
    }
    ~PeerMouse()
    {
        juce::ModifierKeys::currentModifiers = {};
        mWindow.removeFromDesktop();
    }
    PeerMouse(const PeerMouse&) = delete;
    PeerMouse& operator=(const PeerMouse&) = delete;

    void Hold(int inKeys) { mKeys = inKeys; }
    void Move(float inX, float inY) { Send(inX, inY, 0); }
    void Down(float inX, float inY, int inButton = juce::ModifierKeys::leftButtonModifier)
    {
        mButton = inButton;
        Send(inX, inY, mButton);
    }
    void Drag(float inX, float inY) { Send(inX, inY, mButton); }
    void Up(float inX, float inY)
    {
        mButton = 0;
        Send(inX, inY, 0);
    }
    void DoubleClick(float inX, float inY)
    {
        for (int click = 0; click < 2; ++click)
        {
            Down(inX, inY);
            Up(inX, inY);
        }
    }
    // A drag straight up (negative inPixels: down) in steps of at most 10 pixels.
    void DragUp(float inX, float inY, float inPixels)
    {
        Down(inX, inY);
        DragOn(inX, inY, inPixels);
    }
    void DragOn(float inX, float inFromY, float inPixels)
    {
        const int steps = std::max(1, static_cast<int>(std::ceil(std::abs(inPixels) / 10.0f)));
        for (int step = 1; step <= steps; ++step)
            Drag(inX, inFromY - inPixels * static_cast<float>(step) / static_cast<float>(steps));
    }
    void Wheel(float inX, float inY, float inDeltaY)
    {
        juce::MouseWheelDetails wheel{};
        wheel.deltaY = inDeltaY;
        juce::ModifierKeys::currentModifiers = juce::ModifierKeys(mKeys);
        mPeer->handleMouseWheel(juce::MouseInputSource::InputSourceType::mouse, {inX, inY}, mTime, wheel);
        mTime += 10;
    }
    void Pause() { mTime += 1000; }

private:
    void Send(float inX, float inY, int inButtons)
    {
        if (mPeer == nullptr)
            return;
        // Keyboard modifiers reach mouse events through the global state, as the
        // windowing system's key events leave them.
        juce::ModifierKeys::currentModifiers = juce::ModifierKeys(mKeys | inButtons);
        mPeer->handleMouseEvent(juce::MouseInputSource::InputSourceType::mouse, {inX, inY},
                                juce::ModifierKeys(mKeys | inButtons), juce::MouseInputSource::defaultPressure,
                                juce::MouseInputSource::defaultOrientation, mTime);
        mTime += 10;
    }

    juce::Component& mWindow;
    juce::ComponentPeer* mPeer = nullptr;
    int mKeys = 0;
    int mButton = 0;
    juce::int64 mTime = juce::Time::currentTimeMillis();
};

// The item children of a discrete parameter.
inline std::string Items(const std::vector<std::string>& inNames)
{
    std::string items;
    for (const std::string& name : inNames)
        items += "<item text=\"" + name + "\"/>";
    return items;
}

inline Description SliderInstrument()
{
    Description description;
    description.mVst = "<param name=\"Cutoff\" defaultvalnorm=\"0.25\" resetable=\"1\"/>"
                       "<param name=\"Shape\"><item text=\"Saw\"/><item text=\"Square\"/><item text=\"Noise\"/></param>"
                       "<param name=\"Level\" defaultvalnorm=\"0.5\" resetable=\"1\"/>"
                       "<param name=\"Rising\">" + Items({"1", "2", "4", "8"}) + "</param>"
                       "<param name=\"Falling\">" + Items({"8", "4", "2", "1"}) + "</param>"
                       "<param name=\"Mixed\">" + Items({"2", "1", "4"}) + "</param>"
                       "<param name=\"Switch\">" + Items({"Off", "On"}) + "</param>"
                       "<param name=\"Digits\">" + Items({"-7", "12", "5", "0", "123"}) + "</param>"
                       "<param name=\"Drive\" defaultvalnorm=\"0.5\" resetable=\"1\" resetvalnorm=\"0.25\"/>";
    return description;
}

// Makes the element's slider as the slider factory will: common attributes, the
// view with its learn overlays, then the view's own attributes.
template <typename View>
JuceBrevoniLib::DeclarativeUI::SmartComponent* CreateSliderView(JuceBrevoniLib::DeclarativeUI::ComponentCreation& ioCreation)
{
    using namespace JuceBrevoniLib;
    auto& ioBuilder = dynamic_cast<VozedUIBuilder&>(ioCreation.mBuilder);
    XMLNode& inElement = ioCreation.mElement;
    const std::string& inTitle = ioCreation.mTitle;
    UIBuildContext& context = ioBuilder.GetContext();
    const DeclarativeUI::ParametersAttributes parameters
        = DeclarativeUI::GetParametersAttributes(inElement, inTitle, context);
    ISliderAttribute record;
    ISlider::GetSliderAttribute(inElement, context, record);
    // The main parameter first, then those of the child entries.
    std::vector<uint32_t> ids{parameters.mId};
    for (const uint32_t id : parameters.mIds)
        if (id != parameters.mId)
            ids.push_back(id);
    auto view = std::make_unique<View>(inTitle, record, &ioBuilder, ids);
    MidiAssignable::Init(*view, ioBuilder.GetMidiAssignmentManager(), view.get());
    view->ReadViewAttributes(inElement, context);
    return view.release();
}

// The knob's centre in the window.
constexpr float kKnobX = 150.0f;
constexpr float kKnobY = 500.0f;

class SliderTest : public PanelControllerTest
{
protected:
    explicit SliderTest(const Description& inDescription = SliderInstrument())
        : mPanel(MakeGuiController(inDescription))
    {
        mPanel.setComponentHandler(&mEdits);
        // Drags stay inside the window, as an unbounded drag keeps the pointer on the screen.
        mView.setBounds(300, 100, 400, 800);
    }
    ~SliderTest() override
    {
        // The controller lets go of its handler when it terminates, after this.
        mPanel.setComponentHandler(&mHandler);
        mMouse.reset();
        mBuilder.reset();
        DeleteChildren();
        DestroyInterfaceSingletons();
        RestoreRegistry();
    }

    // The controller finds its description under this program's name.
    PanelController& MakeGuiController(const Description& inDescription)
    {
        Write("wrapperlib_gui_tests.xml", inDescription.Text());
        Write("wrapperlib_gui_tests_gui.xml", "<?xml version=\"1.0\"?><rootnode><database/></rootnode>");
        return MakeController(inDescription);
    }

    // A 100 x 100 "softbar" on "Level" with each case's attributes fails to build,
    // and the builder's error holds the case's message.
    void ExpectSoftbarBuildFailures(const std::vector<std::pair<std::string, std::string>>& inCases)
    {
        for (const auto& [attributes, message] : inCases)
        {
            EXPECT_FALSE(Build("<softbar title=\"S\" x=\"100\" y=\"450\" w=\"100\" h=\"100\" param=\"Level\" "
                               + attributes + "/>"))
                << attributes;
            EXPECT_NE(mBuilder->GetLastError().find(message), std::string::npos)
                << attributes << ": " << mBuilder->GetLastError();
        }
    }

    // Builds the components given as text, after the shared ones (the help
    // displays) and the predefined styles; false with the builder's error.
    bool Build(const std::string& inComponents, const std::string& inShared = "", const std::string& inStyles = "")
    {
        mBuilder = std::make_unique<VozedUIBuilder>(mPanel.GetPresetManager(), &mPanel, &mView, 0, mPanel,
                                                    mPanel.mParamDescProxy, &mPanel.GetParamMappingMgr());
        mBuilder->SetFlags(mBuildFlags);
        if (mWithTestViews)
        {
            Register("softknob", CreateSliderView<JuceBrevoniLib::SoftKnob>);
            Register("softimageknob", CreateSliderView<JuceBrevoniLib::SoftImageKnob>);
        }
        for (const auto& [name, creator] : mCreators)
            Register(name, creator);
        const std::filesystem::path path = mRoot / "fragment_gui.xml";
        std::ofstream(path) << "<rootnode><predefined-styles>" << inStyles
                            << "</predefined-styles><sharedcomponents>" << inShared
                            << "</sharedcomponents><components x=\"0\" y=\"0\" w=\"PW\" h=\"PH\">" << inComponents
                            << "</components></rootnode>";
        return mBuilder->BuildUI(path.string(), "", false);
    }

    // A knob of 100 x 100 pixels at (100, 450) in the window.
    JuceBrevoniLib::SoftKnob& Knob(const std::string& inAttributes, const std::string& inElement = "softknob")
    {
        EXPECT_TRUE(Build("<" + inElement + " title=\"Knob\" x=\"100\" y=\"450\" w=\"100\" h=\"100\" "
                          + inAttributes + "/>"))
            << mBuilder->GetLastError();
        auto* knob = dynamic_cast<JuceBrevoniLib::SoftKnob*>(mBuilder->GetComponent("Knob"));
        if (knob == nullptr)
            throw std::runtime_error("no knob built: " + mBuilder->GetLastError());
        return *knob;
    }

    PeerMouse& Mouse()
    {
        if (mMouse == nullptr)
            mMouse = std::make_unique<PeerMouse>(mView);
        return *mMouse;
    }

    // A picture for the sliders to find, under the resources folder.
    void Save(const juce::Image& inPicture, const std::string& inName)
    {
        const std::filesystem::path path = mResources / inName;
        std::filesystem::create_directories(path.parent_path());
        juce::FileOutputStream out(juce::File(path.string()));
        ASSERT_TRUE(out.openedOk());
        ASSERT_TRUE(juce::PNGImageFormat().writeImageToStream(inPicture, out));
    }

    // A press at the knob's centre with inButton and inKeys held, a drag of inPixels
    // straight up (down when negative), and the release.
    void PressDragRelease(float inPixels, int inKeys = 0, int inButton = juce::ModifierKeys::leftButtonModifier)
    {
        Mouse().Hold(inKeys);
        Mouse().Down(kKnobX, kKnobY, inButton);
        Mouse().DragOn(kKnobX, kKnobY, inPixels);
        Mouse().Up(kKnobX, kKnobY - inPixels);
        Mouse().Hold(0);
        Mouse().Pause();
    }

    void SetValue(const std::string& inName, float inValue)
    {
        mPanel.SetParamFromX(kSourceHost, Id(inName), ParamValue(inValue));
        mEdits.mEdits.clear();
    }

    // The registry is the process's: what a test registers is taken back after it, so
    // that later tests see the builder's own creators.
    void Register(const std::string& inName, JuceBrevoniLib::DeclarativeUI::ComponentCreator inCreator)
    {
        auto& registry = JuceBrevoniLib::DeclarativeUI::ComponentRegistry::GetInstance();
        mReplaced.emplace(inName, registry.Find(JuceBrevoniLib::DeclarativeUI::HashElementName(inName)));
        registry.Register(inName, std::move(inCreator));
    }

    void RestoreRegistry()
    {
        auto& registry = JuceBrevoniLib::DeclarativeUI::ComponentRegistry::GetInstance();
        // An empty creator is as good as none.
        for (const auto& [name, creator] : mReplaced)
            registry.Register(name, creator);
    }

    void DeleteChildren()
    {
        std::vector<std::string> names;
        for (const auto& entry : mView.GetChildren())
            names.push_back(entry.mName);
        for (const std::string& name : names)
            delete mView.RemoveChild(name);
    }

    PanelController& mPanel;
    EditRecorder mEdits;
    JuceBrevoniLib::DeclarativeUI::SmartComponent mView{"View Component"};
    std::unique_ptr<VozedUIBuilder> mBuilder;
    std::unique_ptr<PeerMouse> mMouse;
    // Further elements a test builds.
    std::map<std::string, JuceBrevoniLib::DeclarativeUI::ComponentCreator> mCreators;
    // Strict parameter names; 4 adds the record of the components in use.
    std::uint32_t mBuildFlags = 2u;
    // Off: the slider elements reach the builder's slider factory.
    bool mWithTestViews = true;
    // What the registry answered before the test registered its own, by name.
    std::map<std::string, JuceBrevoniLib::DeclarativeUI::ComponentCreator> mReplaced;
    const juce::MessageManagerLock mLock;
};

} // namespace Brevoni::WrapperLib::Testing
