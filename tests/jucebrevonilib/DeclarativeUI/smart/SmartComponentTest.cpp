#include "DeclarativeUI/signals/SignalConnector.h"
#include "DeclarativeUI/smart/SmartComponent.h"
#include "DeclarativeUI/smart/SmartComponentMouseGroup.h"
#include "DeclarativeUI/painting/ViewCompImageCache.h"
#include "GuiTestSupport.h"
#include "common/DescriptionTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

using namespace Brevoni::JuceBrevoniLib;
using namespace Brevoni::JuceBrevoniLib::DeclarativeUI;
using TestSupport::LogCapture;
using TestSupport::MessageOf;

namespace
{
// Records the calls of its slots, so that wired signals can be checked in order.
struct Recorder : Slots
{
    std::vector<std::string> mCalls;

    Recorder()
    {
        for (const char* name : {"IsVisible", "IsNotVisible", "SwitchToVisible", "SwitchToNotVisible"})
            RegisterSlot<void()>(std::string("On") + name, [this, name] { mCalls.push_back(name); });
        RegisterSlot<void(int)>("OnVisibilityChanged",
                                [this](int inValue) { mCalls.push_back("VisibilityChanged(" + std::to_string(inValue) + ")"); });
        RegisterSlot<void()>("OnMouseEnterVoid", [this] { mCalls.push_back("Enter"); });
        RegisterSlot<void()>("OnMouseExitVoid", [this] { mCalls.push_back("Exit"); });
        RegisterSlot<void(int)>("OnDraggedY", [this](int inY) { mCalls.push_back("DraggedY(" + std::to_string(inY) + ")"); });
    }

    void Listen(Signals& inEmitter, const std::vector<std::string>& inSignals)
    {
        for (const std::string& signal : inSignals)
            EXPECT_TRUE(SignalConnector(&inEmitter, this).Connect(signal, "On" + signal)) << signal;
    }
};

struct CountingListener : ISmartComponentListener
{
    explicit CountingListener(bool inAllowVisibility = true)
        : ISmartComponentListener("counter"), mAllowVisibility(inAllowVisibility)
    {
    }
    void onSmartComponentClicked(SmartComponent*, const juce::MouseEvent&) override { ++mClicks; }
    void OnComponentMouseDown(SmartComponent*, const juce::MouseEvent&) override { ++mDowns; }
    bool OnComponentVisibilityChanging(SmartComponent*, bool) override
    {
        ++mAsked;
        return mAllowVisibility;
    }
    void OnComponentResized(SmartComponent*) override { ++mResized; }
    void OnComponentDeleted(SmartComponent*) override { ++mDeleted; }

    bool mAllowVisibility;
    int mClicks = 0;
    int mDowns = 0;
    int mAsked = 0;
    int mResized = 0;
    int mDeleted = 0;
};

template <typename Signature, typename... Args>
void CallSlot(SmartComponent& ioComponent, const std::string& inName, Args... inArgs)
{
    SignalSlotEntry entry;
    ASSERT_TRUE(ioComponent.GetSlot(inName, entry)) << inName;
    boost::any_cast<std::function<Signature>>(entry.mValue)(inArgs...);
}

// A smart child placed in its parent as the builder does it.
SmartComponent& AddPlacedChild(SmartComponent& ioParent, const std::string& inName, juce::Rectangle<int> inBounds,
                               std::int32_t inMode)
{
    auto* child = new SmartComponent(inName);
    child->SetPositionMode(inMode);
    ioParent.addAndMakeVisible(child);
    child->setBounds(inBounds);
    child->InheritViewImageCache();
    ioParent.AddChild(child);
    return *child;
}

juce::MouseEvent EventOn(SmartComponent& ioComponent, float inX, float inY)
{
    const juce::Time now = juce::Time::getCurrentTime();
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), {inX, inY}, {}, 0.0f, 0.0f, 0.0f,
                            0.0f, 0.0f, &ioComponent, &ioComponent, now, {inX, inY}, now, 1, false);
}

class SmartComponentTest : public TestSupport::InterfaceTest
{
protected:
    SmartComponentTest() : mFixture("smartcomponent.xml") {}

    Brevoni::XMLNode* Case(const std::string& inName) const { return mFixture.GetCase(inName); }

    // Reads a case as the attributes of a new child of mParent, recorded as the builder does.
    SmartComponent& Read(const std::string& inCase)
    {
        auto* child = new SmartComponent(inCase);
        mParent.addAndMakeVisible(child);
        child->GetSmartComponentAttribute(Case(inCase), mContext);
        mParent.AddChild(child);
        return *child;
    }

    std::string ReadError(const std::string& inCase)
    {
        SmartComponent lone(inCase);
        mParent.addChildComponent(lone);
        try
        {
            lone.GetSmartComponentAttribute(Case(inCase), mContext);
        }
        catch (const std::exception& error)
        {
            mParent.removeChildComponent(&lone);
            return MessageOf(error);
        }
        mParent.removeChildComponent(&lone);
        ADD_FAILURE() << inCase << " was accepted";
        return {};
    }

    TestSupport::FixtureDocument mFixture;
    Brevoni::UIBuildContext mContext;
    SmartComponent mParent{"Parent"};
};
} // namespace

TEST_F(SmartComponentTest, ChildrenFollowTheirParentInEachPositionMode)
{
    ViewCompImageCache cache;
    cache.SetScale(3.0);
    cache.SetViewScale(2.0);
    mParent.SetViewImageCache(&cache);
    mParent.setSize(100, 50);
    SmartComponent& proportional = AddPlacedChild(mParent, "proportional", {10, 5, 20, 10}, kPositionProportional);
    SmartComponent& scaled = AddPlacedChild(mParent, "scaled", {1, 2, 3, 4}, kPositionScaled);
    SmartComponent& viewScaled = AddPlacedChild(mParent, "view", {5, 7, 11, 9}, kPositionViewScale);
    SmartComponent& fixed = AddPlacedChild(mParent, "fixed", {1, 1, 2, 2}, kPositionFixed);
    EXPECT_EQ(mParent.GetLastChildName(), "fixed");

    mParent.setSize(200, 100);
    EXPECT_EQ(proportional.getBounds(), juce::Rectangle<int>(20, 10, 40, 20));
    EXPECT_EQ(scaled.getBounds(), juce::Rectangle<int>(3, 6, 9, 12));
    // Halves are stored truncated: 5 becomes 2, placed at 2 x 2 + 0.5.
    EXPECT_EQ(viewScaled.getBounds(), juce::Rectangle<int>(4, 6, 10, 8));
    EXPECT_EQ(fixed.getBounds(), juce::Rectangle<int>(1, 1, 2, 2));

    EXPECT_EQ(mParent.GetChild("view", false), &viewScaled);
    LogCapture log;
    EXPECT_EQ(mParent.GetChild("nobody", true), nullptr);
    EXPECT_TRUE(log.Has("gui", "info", "Child nobody not found for component Parent - recursive search : 1"));
    std::unique_ptr<SmartComponent> removed(mParent.RemoveChild("fixed"));
    EXPECT_EQ(removed.get(), &fixed);
    mParent.removeChildComponent(&fixed);
}

TEST_F(SmartComponentTest, AChildOfAParentWithoutSizeStoresZeroFractions)
{
    SmartComponent& child = AddPlacedChild(mParent, "child", {3, 4, 5, 6}, kPositionProportional);
    for (double fraction : mParent.GetChildren().front().mProportional)
        EXPECT_EQ(fraction, 0.0);
    mParent.setSize(100, 100);
    EXPECT_EQ(child.getBounds(), juce::Rectangle<int>(0, 0, 0, 0));
}

TEST_F(SmartComponentTest, VisibilitySwitchesFireTheirSignals)
{
    SmartComponent component("panel");
    Recorder recorder;
    recorder.Listen(component, {"IsVisible", "IsNotVisible", "SwitchToVisible", "SwitchToNotVisible",
                                "VisibilityChanged"});
    component.setVisible(true);

    component.SwitchToVisible("");
    EXPECT_EQ(recorder.mCalls, (std::vector<std::string>{"IsVisible", "VisibilityChanged(1)"}));
    recorder.mCalls.clear();
    component.SwitchToNotVisible("");
    EXPECT_EQ(recorder.mCalls,
              (std::vector<std::string>{"IsNotVisible", "VisibilityChanged(0)", "SwitchToNotVisible"}));
    recorder.mCalls.clear();
    component.SwitchToVisible("");
    EXPECT_EQ(recorder.mCalls, (std::vector<std::string>{"IsVisible", "VisibilityChanged(1)", "SwitchToVisible"}));

    // A veto keeps the component shown, records the request and still fires the signals.
    CountingListener veto(false);
    CountingListener other;
    component.AddListener(&veto);
    component.AddListener(&other);
    recorder.mCalls.clear();
    component.SwitchToNotVisible("");
    EXPECT_TRUE(component.isVisible());
    EXPECT_FALSE(component.GetRequestedVisible());
    EXPECT_EQ(veto.mAsked + other.mAsked, 2);
    EXPECT_EQ(recorder.mCalls,
              (std::vector<std::string>{"IsNotVisible", "VisibilityChanged(0)", "SwitchToNotVisible"}));
    component.RemoveListener(&veto);
    component.RemoveListener(&other);
}

TEST_F(SmartComponentTest, BuiltInSlotsActOnTheComponent)
{
    SmartComponent component("panel");
    component.setVisible(true);
    CallSlot<void()>(component, "OpenOrCloseVoid");
    EXPECT_FALSE(component.isVisible());
    CallSlot<void()>(component, "OpenOrCloseVoid");
    EXPECT_TRUE(component.isVisible());

    for (const auto& [value, enabled] : std::vector<std::pair<int, bool>>{{0, true}, {1, false}, {-1, true}})
    {
        CallSlot<void(int)>(component, "SetDisabled", value);
        EXPECT_EQ(component.isEnabled(), enabled) << value;
    }

    component.setBounds(3, 4, 10, 10);
    CallSlot<void(int)>(component, "SetHeight", 25);
    EXPECT_EQ(component.getBounds(), juce::Rectangle<int>(3, 4, 10, 25));

    boost::signals2::signal<void(const std::string&)> texts;
    struct : Signals
    {
    } emitter;
    emitter.RegisterSignal("Text", &texts);
    ASSERT_TRUE(SignalConnector(&emitter, &component).Connect("Text", "SetTextUpperCase"));
    texts("hello");
    EXPECT_EQ(component.GetText(), "HELLO");
    EXPECT_FALSE(component.GetSlot("NoSuchSlot", *std::make_unique<SignalSlotEntry>()));
    EXPECT_FALSE(component.RegisterSlotByName("NoSuchSlot"));
}

TEST_F(SmartComponentTest, ListenersHearMouseEventsAndDeletion)
{
    CountingListener listener;
    Recorder recorder;
    {
        SmartComponent component("button");
        component.setSize(20, 20);
        recorder.Listen(component, {});
        ASSERT_TRUE(SignalConnector(&component, &recorder).Connect("ComponentDraggedY", "OnDraggedY"));
        LogCapture log;
        component.AddListener(&listener);
        component.AddListener(&listener);
        component.RemoveListener(&listener);
        component.RemoveListener(&listener);
        EXPECT_EQ(std::count_if(log.mEntries.begin(), log.mEntries.end(),
                                [](const LogCapture::Entry& inEntry) { return inEntry.mMessage.rfind("Remove", 0) == 0; }),
                  1);
        component.AddListener(&listener);

        component.mouseDown(EventOn(component, 2, 3));
        component.mouseUp(EventOn(component, 2, 3));
        EXPECT_EQ(listener.mDowns, 1);
        EXPECT_EQ(listener.mClicks, 1);
        EXPECT_TRUE(log.Has("gui_event", "info", "Down Component button (x:2,y:3)(w:20,h:20) on component button"));

        // A disabled component logs and fires its drag signal but tells no listener.
        component.setEnabled(false);
        component.mouseDown(EventOn(component, 2, 3));
        component.mouseUp(EventOn(component, 2, 3));
        component.mouseDrag(EventOn(component, 2, 7));
        EXPECT_EQ(listener.mDowns, 1);
        EXPECT_EQ(listener.mClicks, 1);
        EXPECT_EQ(recorder.mCalls, (std::vector<std::string>{"DraggedY(7)"}));

        component.setSize(30, 30);
        EXPECT_EQ(listener.mResized, 1);
    }
    EXPECT_EQ(listener.mDeleted, 1);
}

// A listener may leave during its own call, as a tour ending in its own click does, or
// take another with it; the walk goes on over the ones still listening.
TEST_F(SmartComponentTest, AListenerMayRemoveItselfOrAnotherDuringItsCall)
{
    struct Leaving : CountingListener
    {
        void OnComponentMouseDown(SmartComponent* inComponent, const juce::MouseEvent& inEvent) override
        {
            CountingListener::OnComponentMouseDown(inComponent, inEvent);
            inComponent->RemoveListener(this);
            for (CountingListener* other : mTaken)
                inComponent->RemoveListener(other);
        }
        std::vector<CountingListener*> mTaken;
    };
    SmartComponent component("button");
    component.setSize(20, 20);
    std::array<Leaving, 4> listeners;
    for (Leaving& listener : listeners)
    {
        for (Leaving& other : listeners)
            if (&other != &listener)
                listener.mTaken.push_back(&other);
        component.AddListener(&listener);
    }
    component.mouseDown(EventOn(component, 2, 3));
    EXPECT_EQ(std::count_if(listeners.begin(), listeners.end(), [](const Leaving& inListener) { return inListener.mDowns == 1; }), 1);
    component.mouseDown(EventOn(component, 2, 3));
    for (const Leaving& listener : listeners)
        EXPECT_LE(listener.mDowns, 1);
}

TEST_F(SmartComponentTest, AGroupIsEnteredOnceWhileTheMouseMovesAmongItsChildren)
{
    SmartComponentMouseGroup group("group");
    group.setBounds(100, 100, 100, 100);
    AddPlacedChild(group, "inner", {20, 20, 40, 40}, kPositionProportional);
    Recorder recorder;
    recorder.Listen(group, {"MouseEnterVoid", "MouseExitVoid"});
    group.addToDesktop(0);
    group.setVisible(true);
    juce::ComponentPeer* peer = group.getPeer();
    ASSERT_NE(peer, nullptr);

    const auto moveTo = [&](float inX, float inY) {
        peer->handleMouseEvent(juce::MouseInputSource::InputSourceType::mouse, {inX, inY}, {},
                               juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                               juce::Time::currentTimeMillis());
        juce::MessageManager::getInstance()->runDispatchLoopUntil(20);
    };
    moveTo(5, 5);
    moveTo(30, 30);
    moveTo(5, 5);
    EXPECT_EQ(recorder.mCalls, (std::vector<std::string>{"Enter"}));
    moveTo(30, 30);
    moveTo(-50, -50);
    EXPECT_EQ(recorder.mCalls, (std::vector<std::string>{"Enter", "Exit"}));
    group.removeFromDesktop();
}

TEST_F(SmartComponentTest, ADisabledComponentPaintsTheVeilOverItsBackground)
{
    mParent.setSize(200, 100);
    mParent.setVisible(true);
    SmartComponent& component = Read("veil");
    EXPECT_FALSE(component.isEnabled());
    juce::Image canvas = Canvas(20, 20);
    {
        juce::Graphics graphics(canvas);
        component.PaintComponent(graphics);
    }
    // The veil lands on a transparent canvas: premultiplied storage may round a step.
    const juce::Colour veil = canvas.getPixelAt(10, 10);
    EXPECT_EQ(veil.getAlpha(), 0xD4);
    EXPECT_NEAR(veil.getRed(), 0x55, 1);
    EXPECT_NEAR(veil.getBlue(), 0x55, 1);

    component.SetComponentImage(juce::Image(juce::Image::ARGB, 2, 2, true));
    juce::Image covered = Canvas(20, 20);
    {
        juce::Graphics graphics(covered);
        component.PaintComponent(graphics);
    }
    EXPECT_EQ(covered.getPixelAt(10, 10).getAlpha(), 0);
}

TEST_F(SmartComponentTest, GeometryComesFromSiblingsImagesCentresAndTheRemainingSpace)
{
    TestSupport::ScratchFolder resources;
    resources.WritePng("bitmap/wide.png", 200, 100);
    UseResources(resources.Folder());
    mParent.setSize(200, 100);

    Read("sibling");
    EXPECT_EQ(Read("after-sibling").getBounds(), juce::Rectangle<int>(60, 5, 30, 12));
    EXPECT_EQ(Read("scaled-width").getBounds(), juce::Rectangle<int>(0, 0, 100, 50));
    EXPECT_EQ(Read("image-size").getBounds(), juce::Rectangle<int>(0, 0, 200, 100));
    EXPECT_EQ(Read("centred").getX(), 80);
    EXPECT_EQ(Read("centred-ignored").getX(), 3);
    EXPECT_EQ(Read("fill").getBounds(), juce::Rectangle<int>(50, 20, 150, 80));
    EXPECT_EQ(Read("touching").getRight(), 200);
    EXPECT_EQ(Read("excluded").GetExcludedRegion(),
              juce::Rectangle<float>(20.0f / 50.0f, 10.0f / 30.0f, 10.0f / 50.0f, 10.0f / 30.0f));
    EXPECT_EQ(Read("popup-good").GetPopupPosition(), juce::Point<int>(10, 20));
    EXPECT_EQ(Read("desktop-scale").GetPositionMode(), kPositionViewScale);
    EXPECT_EQ(Read("graphics").GetExtraDrawables().size(), 2u);
}

TEST_F(SmartComponentTest, BadAttributesAreRefusedWithTheirMessages)
{
    TestSupport::ScratchFolder resources;
    resources.WritePng("bitmap/wide.png", 200, 100);
    UseResources(resources.Folder());
    mParent.setSize(200, 100);

    const std::vector<std::pair<std::string, std::string>> cases{
        {"popup-one", "Poupup position must be defined as a string \"x,y\" for component popup-one"},
        {"popup-letters", "x and y position for popup must be integers for component popup-letters"},
        {"both-scales", "both-scales: Can't use both 'using-scale' and 'using-desktop-scale'"},
        {"scale-off-alone", "Attribute empty for node case"},
        {"scale-without-image", "scale-without-image: 'scale' is available only when using an image to deduce the size."},
        {"scale-both", "scale-both: can't use 'scale' for both w and h."},
        {"missing-x", "missing-x: Attribute (x) required not defined"},
        {"too-wide", "Horizontal Bounds Failure: too-wide (x:151.000000,w:50.000000,right:201.000000) Parent : Parent (w:200)\n"},
        {"excluded-three", "Excluded region must explicit x, y, w & h coordinates for component excluded-three"},
        {"graphics-unknown", "Unknown drawable type : circle for drawable ring"},
    };
    for (const auto& [name, message] : cases)
        EXPECT_EQ(ReadError(name), message) << name;
}
