// Patch cables built by the edit controller's UI builder over real connection
// parameters, dragged and right-clicked through the window's peer. Three inputs
// ("Route 1" to "Route 3") choose among "None", "Osc", "Lfo" and "Env"; the four
// outputs stand for those values, "None" being the panel's none index 0.
#include "BuiltPanelTestSupport.h"
#include "jucebrevonilib/InjectedMouse.h"
#include "panel_support/SignalRecorder.h"

#include "widgets/cables/CableInput.h"
#include "widgets/cables/CableManager.h"
#include "widgets/cables/CableOutput.h"
#include "widgets/cables/StackableCableInput.h"
#include "widgets/cables/StackableCableOutput.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <tuple>
#include <vector>

namespace Brevoni::WrapperLib::Testing
{
namespace
{
using JuceBrevoniLib::CableDragMode;
using JuceBrevoniLib::CableInput;
using JuceBrevoniLib::CableManager;
using JuceBrevoniLib::CableOutput;
using JuceBrevoniLib::StackableCableInput;
using JuceBrevoniLib::StackableCableOutput;
using testing::ElementsAre;
using testing::HasSubstr;

const juce::Colour kLfoColour(0xFF20C040u);

Description CableInstrument()
{
    const std::string items = "<item text=\"None\"/><item text=\"Osc\"/><item text=\"Lfo\"/><item text=\"Env\"/>";
    Description description;
    for (int route = 1; route <= 3; ++route)
        description.mVst += "<param name=\"Route " + std::to_string(route) + "\">" + items + "</param>";
    description.mVst += "<param name=\"Level\"/>";
    const std::string learn = "<param name=\"MIDI Assign\" ";
    description.mMandatory.replace(description.mMandatory.find(learn), learn.size(), learn + "defaultvalnorm=\"0\" ");
    return description;
}

// Inputs at x 20, outputs at x 300, 20 x 20 each, 60 pixels apart from y 20. The
// outputs sit in a group of their own: the panel finds its sockets at any depth.
std::string Input(int inNumber, const std::string& inAttributes = "")
{
    return "<cableinput title=\"Cables In " + std::to_string(inNumber) + "\" x=\"20\" y=\""
           + std::to_string(20 + 60 * (inNumber - 1)) + "\" w=\"20\" h=\"20\" param=\"Route "
           + std::to_string(inNumber) + "\" " + inAttributes + "/>";
}

std::string Output(int inNumber, const std::string& inTarget, const std::string& inColour)
{
    return "<cableoutput title=\"Cables Out " + std::to_string(inNumber) + "\" x=\"0\" y=\""
           + std::to_string(20 + 60 * (inNumber - 1)) + "\" w=\"20\" h=\"20\" out-target=\"" + inTarget
           + "\" cable-color=\"" + inColour + "\"/>";
}

std::string Manager(const std::string& inAttributes, const std::string& inInside)
{
    return R"(<cablemanager title="Cables" x="0" y="0" w="400" h="300" nb-inputs="3" nb-outputs="4" none-index="0" )"
           + inAttributes + ">"
           + R"(<multiple_params param="Route 1"/><multiple_params param="Route 2"/><multiple_params param="Route 3"/>)"
           + inInside + "</cablemanager>";
}

std::string Outputs()
{
    return R"(<smartcomponent title="Jacks" x="300" y="0" w="40" h="300">)" + Output(1, "None", "0xFF000000")
           + Output(2, "Osc", "0xFFC02020") + Output(3, "Lfo", "0xFF20C040") + Output(4, "Env", "0xFF2040C0")
           + "</smartcomponent>";
}

std::string Sockets(const std::string& inFirstInputAttributes = "")
{
    return Input(1, inFirstInputAttributes) + Input(2) + Input(3) + Outputs();
}

struct MenuEntry
{
    std::string mText;
    int mId = 0;
    bool mEnabled = true;
    bool mTicked = false;
    bool operator==(const MenuEntry&) const = default;
    friend void PrintTo(const MenuEntry& inEntry, std::ostream* outStream)
    {
        *outStream << inEntry.mText << " " << inEntry.mId << (inEntry.mEnabled ? "" : " disabled")
                   << (inEntry.mTicked ? " ticked" : "");
    }
};

// The menu's entries in order, submenus' entries after theirs; separators as "-".
std::vector<MenuEntry> Entries(const juce::PopupMenu& inMenu)
{
    std::vector<MenuEntry> entries;
    juce::PopupMenu::MenuItemIterator items(inMenu, true);
    while (items.next())
    {
        const juce::PopupMenu::Item& item = items.getItem();
        entries.push_back({item.isSeparator ? "-" : item.text.toStdString(), item.itemID, item.isEnabled,
                           item.isTicked});
    }
    return entries;
}

class CableManagerTest : public BuiltPanelTest
{
protected:
    CableManagerTest() : BuiltPanelTest(CableInstrument(), "cables_gui.xml") {}

    bool BuildCables(const std::string& inAttributes = "", const std::string& inInside = Sockets())
    {
        return BuildAfresh(Manager(inAttributes, inInside));
    }

    CableManager& Cables() { return Get<CableManager>("Cables"); }
    CableInput& In(int inNumber) { return Get<CableInput>("Cables In " + std::to_string(inNumber)); }
    CableOutput& Out(int inNumber) { return Get<CableOutput>("Cables Out " + std::to_string(inNumber)); }

    // The value index the host wrote last for the route, from the normalised value.
    void Route(int inNumber, int inIndex) { SetFromHost("Route " + std::to_string(inNumber), float(inIndex) / 3.0f); }
    int Connection(int inNumber) { return Cables().GetConnection(std::size_t(inNumber - 1)); }

    bool AnyBorder()
    {
        bool shown = false;
        for (int number = 1; number <= 3; ++number)
            shown = shown || In(number).IsBorderShown();
        for (int number = 1; number <= 4; ++number)
            shown = shown || Out(number).IsBorderShown();
        return shown;
    }

    // The socket's centre in the window, where the mouse aims.
    static juce::Point<float> Centre(const juce::Component& inSocket, const juce::Component& inWindow)
    {
        return inWindow.getLocalPoint(&inSocket, inSocket.getLocalBounds().getCentre()).toFloat();
    }

    void DragBetween(juce::Point<float> inFrom, juce::Point<float> inTo)
    {
        mMouse.Pause();
        mMouse.Down(inFrom.x, inFrom.y);
        mMouse.Drag(inFrom.x + 5.0f, inFrom.y + 5.0f);
        mMouse.Drag((inFrom.x + inTo.x) / 2.0f, (inFrom.y + inTo.y) / 2.0f);
        mMouse.Drag(inTo.x, inTo.y);
        mMouse.Up(inTo.x, inTo.y);
    }

    TestSupport::InjectedMouse mMouse{mView};
};
} // namespace

TEST_F(CableManagerTest, SocketsReadTheirIndexesTargetsAndStacks)
{
    ASSERT_TRUE(BuildAfresh(
        Manager("", Sockets("none-index=\"0\" bypass-index=\"2\"")
                        + R"(<stackable_cableinput title="Free In" x="60" y="0" w="20" h="20" param="Level"/>)"
                          R"(<stackable_cableoutput title="Stack Out" x="60" y="40" w="20" h="20" out-target="$Lfo" stack-max="2.9"/>)"
                          R"(<cableoutput title="Named Out" x="60" y="80" w="20" h="20" out-target="$Lfo"/>)"),
        R"(<constants><string name="$Lfo" value="Lfo"/></constants>)"))
        << mBuilder->GetLastError();
    EXPECT_EQ(In(1).GetNoneIndex(), 0);
    EXPECT_EQ(In(1).GetBypassIndex(), 2);
    EXPECT_EQ(In(2).GetNoneIndex(), CableInput::kNoIndex);
    EXPECT_EQ(In(2).GetBypassIndex(), CableInput::kNoIndex);
    EXPECT_EQ(Out(3).GetCableColour(), kLfoColour);
    EXPECT_EQ(Get<CableOutput>("Named Out").GetTarget(), "Lfo");

    auto& stack = Get<StackableCableOutput>("Stack Out");
    EXPECT_EQ(stack.GetMaximum(), 2);
    EXPECT_EQ(stack.AddConnection(), 0);
    EXPECT_EQ(stack.AddConnection(), 1);
    EXPECT_FALSE(stack.CanAcceptConnection());
    EXPECT_EQ(stack.GetConnectionCount(), 2);

    auto& free = Get<StackableCableInput>("Free In");
    EXPECT_EQ(free.GetParamId(), Id("Level"));
    EXPECT_TRUE(free.CanAcceptConnection());
    EXPECT_EQ(free.AddConnection(), 0);
    EXPECT_FALSE(free.CanAcceptConnection());
    EXPECT_EQ(free.GetConnectionCount(), 1);
    free.RemoveConnection();
    EXPECT_TRUE(free.CanAcceptConnection());
}

TEST_F(CableManagerTest, AConnectedInputShowsACableFromItsCentreToItsOutputsCentreInThatOutputsColour)
{
    ASSERT_TRUE(BuildCables(R"(gravity="250" finger_active="0" cable_tension="2")")) << mBuilder->GetLastError();
    EXPECT_DOUBLE_EQ(Cables().GetPhysics().mGravity, 250.0);
    EXPECT_FALSE(Cables().GetPhysics().mFingerActive);
    EXPECT_DOUBLE_EQ(Cables().GetPhysics().mAirDamping, 0.04);
    const auto& cable = *Cables().GetCable(1);
    EXPECT_FALSE(cable.GetStyle().isVisible());

    Route(2, 2);
    ASSERT_TRUE(cable.GetStyle().isVisible());
    const juce::Point<float> from = Centre(In(2), Cables());
    const juce::Point<float> to = Centre(Out(3), Cables());
    EXPECT_NEAR(cable.GetPoints().front().mX, from.x, 1.0);
    EXPECT_NEAR(cable.GetPoints().front().mY, from.y, 1.0);
    EXPECT_NEAR(cable.GetPoints().back().mX, to.x, 1.0);
    EXPECT_NEAR(cable.GetPoints().back().mY, to.y, 1.0);
    EXPECT_EQ(cable.GetStyle().GetThickness(), 20);
    // The tube's darkest shade is a shade of the output's colour.
    const juce::Colour dark = cable.GetStyle().GetShade(0);
    EXPECT_GT(dark.getGreen(), dark.getRed());
    EXPECT_GT(dark.getGreen(), dark.getBlue());

    Route(2, 0);
    EXPECT_FALSE(cable.GetStyle().isVisible());
    EXPECT_FALSE(Cables().GetCable(0)->GetStyle().isVisible());
}

TEST_F(CableManagerTest, OutputMenusOfferTheInputSubmenusAndRemoveEveryConnectionOfTheirOutput)
{
    ASSERT_TRUE(BuildCables("", Sockets() + R"(<input-submenu title="Routes" display-order="0_2"/>)"))
        << mBuilder->GetLastError();
    EXPECT_THAT(Entries(Cables().CreateOutputMenu(2)),
                ElementsAre(MenuEntry{"Lfo", 0, true, false}, MenuEntry{"Routes", 0, true, false},
                            MenuEntry{"Route 1", 10, true, false}, MenuEntry{"Route 3", 12, true, false}));

    Route(1, 2);
    Route(3, 2);
    CallSlot<void(int, int)>(Cables(), "SetInputMenuItemEnabled", 1, 0);
    const std::vector<MenuEntry> entries = Entries(Cables().CreateOutputMenu(2));
    ASSERT_EQ(entries.size(), 6u);
    EXPECT_EQ(entries[3], (MenuEntry{"Route 3", 12, false, false}));
    EXPECT_EQ(entries[4].mText, "-");
    EXPECT_EQ(entries[5], (MenuEntry{"Remove Connections", 2, true, false}));
    // A submenu number past the last changes nothing.
    CallSlot<void(int, int)>(Cables(), "SetInputSubMenuEnabled", 1, 0);
    EXPECT_TRUE(Cables().GetInputSubMenus().front().mEnabled);

    Cables().ApplyOutputMenuChoice(2, CableManager::kRemoveItem);
    EXPECT_EQ(Connection(1), 0);
    EXPECT_EQ(Connection(3), 0);
    Cables().ApplyOutputMenuChoice(3, 11);
    EXPECT_EQ(Connection(2), 3);
}

TEST_F(CableManagerTest, InputMenusTickTheConnectionAndOfferRemovalOnlyWhenConnectedAndBypassOnlyWhenNot)
{
    ASSERT_TRUE(BuildCables("", Sockets("none-index=\"0\" bypass-index=\"3\"")
                                    + R"(<output-submenu title="Sources" display-order="1_2_3"/>)"))
        << mBuilder->GetLastError();
    CallSlot<void(int, int)>(Cables(), "SetOutputMenuItemEnabled", 2, 0);
    EXPECT_THAT(Entries(Cables().CreateInputMenu(0)),
                ElementsAre(MenuEntry{"Route 1", 0, true, false}, MenuEntry{"Sources", 0, true, false},
                            MenuEntry{"Osc", 11, true, false}, MenuEntry{"Lfo", 12, true, false},
                            MenuEntry{"Env", 13, false, false}, MenuEntry{"-", 0, true, false},
                            MenuEntry{"Bypass Default Connection", 1, true, false}));
    // The second input has no bypass index: nothing but the submenu.
    EXPECT_EQ(Entries(Cables().CreateInputMenu(1)).back().mText, "-");

    Cables().ApplyInputMenuChoice(0, 12);
    EXPECT_EQ(Connection(1), 2);
    EXPECT_THAT(Entries(Cables().CreateInputMenu(0)),
                ElementsAre(MenuEntry{"Route 1", 0, true, false}, MenuEntry{"Sources", 0, true, true},
                            MenuEntry{"Osc", 11, true, false}, MenuEntry{"Lfo", 12, true, true},
                            MenuEntry{"Env", 13, false, false}, MenuEntry{"-", 0, true, false},
                            MenuEntry{"Remove Connection", 2, true, false}));
    Cables().ApplyInputMenuChoice(0, CableManager::kRemoveItem);
    EXPECT_EQ(Connection(1), 0);
    Cables().ApplyInputMenuChoice(0, CableManager::kBypassItem);
    EXPECT_EQ(Connection(1), 3);
    // Without a none index of its own the input falls back to the panel's.
    Route(2, 1);
    Cables().ApplyInputMenuChoice(1, CableManager::kRemoveItem);
    EXPECT_EQ(Connection(2), 0);
}

TEST_F(CableManagerTest, ARightClickOpensTheMenuAsItsOwnWindowAndALeftClickDoesNot)
{
    ASSERT_TRUE(BuildCables()) << mBuilder->GetLastError();
    juce::Desktop& desktop = juce::Desktop::getInstance();
    const int windows = desktop.getNumComponents();
    const juce::Point<float> input = Centre(In(1), mView);
    mMouse.Pause();
    mMouse.Click(input.x, input.y);
    EXPECT_EQ(desktop.getNumComponents(), windows);
    mMouse.Pause();
    mMouse.RightClick(input.x, input.y);
    EXPECT_EQ(desktop.getNumComponents(), windows + 1);
    juce::PopupMenu::dismissAllActiveMenus();
    EXPECT_EQ(Connection(1), 0);
}

TEST_F(CableManagerTest, DraggingCableEndsConnectsMovesAndReplacesConnections)
{
    ASSERT_TRUE(BuildCables()) << mBuilder->GetLastError();
    const uint32_t route1 = Id("Route 1");
    SignalRecorder<void(int)> draggedY(Cables(), "ComponentDraggedY");

    // From an unconnected input to an output: the outputs are the candidates.
    mMouse.Pause();
    const juce::Point<float> input1 = Centre(In(1), mView);
    mMouse.Down(input1.x, input1.y);
    mMouse.Drag(input1.x + 40.0f, input1.y + 10.0f);
    EXPECT_EQ(Cables().GetDragMode(), CableDragMode::FromInput);
    EXPECT_TRUE(Out(3).IsBorderShown());
    EXPECT_FALSE(In(2).IsBorderShown());
    EXPECT_TRUE(Cables().GetDragCable().GetStyle().isVisible());
    EXPECT_NEAR(Cables().GetDragCable().GetPoints().back().mX, input1.x + 40.0f, 1.0);
    EXPECT_THAT(draggedY.Take(), ElementsAre(std::to_string(int(input1.y) + 10)));
    const juce::Point<float> lfo = Centre(Out(3), mView);
    mMouse.Drag(lfo.x, lfo.y);
    mMouse.Up(lfo.x, lfo.y);
    EXPECT_EQ(Connection(1), 2);
    EXPECT_THAT(mEdits.Take(), testing::ElementsAreArray(EditCallRecorder::Gesture(route1, 2.0 / 3.0)));
    EXPECT_FALSE(AnyBorder());
    EXPECT_EQ(Cables().GetDragMode(), CableDragMode::None);
    EXPECT_FALSE(Cables().GetDragCable().GetStyle().isVisible());
    EXPECT_TRUE(Cables().GetCable(0)->GetStyle().isVisible());

    // The connected end moved to another input carries the connection along.
    DragBetween(input1, Centre(In(2), mView));
    EXPECT_EQ(Connection(1), 0);
    EXPECT_EQ(Connection(2), 2);
    EXPECT_FALSE(AnyBorder());

    // Dropped on nothing, a connection taken from an input stays removed.
    DragBetween(Centre(In(2), mView), {150.0f, 280.0f});
    EXPECT_EQ(Connection(2), 0);
    EXPECT_FALSE(AnyBorder());

    // From an output onto a connected input: the output replaces the connection.
    Route(3, 1);
    DragBetween(Centre(Out(4), mView), Centre(In(3), mView));
    EXPECT_EQ(Connection(3), 3);
    EXPECT_FALSE(AnyBorder());
    EXPECT_EQ(Connection(1), 0);
}

TEST_F(CableManagerTest, HidingASocketDisconnectsWhatJoinsIt)
{
    ASSERT_TRUE(BuildCables()) << mBuilder->GetLastError();
    mMouse.Pause();
    Route(1, 2);
    Route(2, 2);
    Route(3, 3);
    Out(3).setVisible(false);
    EXPECT_EQ(Connection(1), 0);
    EXPECT_EQ(Connection(2), 0);
    EXPECT_EQ(Connection(3), 3);
    In(3).setVisible(false);
    EXPECT_EQ(Connection(3), 0);
    EXPECT_FALSE(Cables().GetCable(2)->GetStyle().isVisible());
}

TEST_F(CableManagerTest, BadDescriptionsFailTheBuildWithWhatIsWrong)
{
    const std::vector<std::tuple<std::string, std::string, std::string>> cases{
        {R"(nb-inputs="2")", Sockets(),
         "Cable Manager - The number of cable inputs does not match the number of parameters"},
        {"", Sockets() + R"(<input-submenu title="Routes" display-order="0_5"/>)",
         "display-order 0_5 attribute on component Cables out of order for indexParam 5"},
        {"", Sockets() + R"(<input-submenu title="Routes" display-order="0_x"/>)", "\"x\" is not a number"},
        {"", Sockets() + R"(<output-submenu title="Sources" display-order="1_2_3_0"/>)", "not well formed"},
        {"", Sockets() + R"(<output-submenu title="Sources" display-order="4"/>)", "out of order for indexParam 4"},
        {"", Input(1) + Input(2) + Outputs(), "Cable Manager - Cable input not found: Cables In 3"},
        {"", Input(1) + R"(<cableinput title="Cables In 2" x="20" y="80" w="20" h="20" param="Route 1"/>)" + Input(3)
                 + Outputs(),
         "Cable Manager - Cable input: Cables In 2 shares its parameter with Cables In 1"},
        {R"(nb-outputs="3")",
         Input(1) + Input(2) + Input(3) + R"(<smartcomponent title="Jacks" x="300" y="0" w="40" h="300">)"
             + Output(1, "Env", "0xFF000000") + Output(2, "Osc", "0xFFC02020") + Output(3, "Lfo", "0xFF20C040")
             + "</smartcomponent>",
         "Target : Env, for cable ouput: Cables Out 1 is at value index 3, past the 3 outputs"},
    };
    for (const auto& [attributes, inside, message] : cases)
    {
        std::string element = Manager(attributes, inside);
        if (attributes.find("nb-inputs") != std::string::npos)
            element.replace(element.find("nb-inputs=\"3\" "), 14, "");
        if (attributes.find("nb-outputs") != std::string::npos)
            element.replace(element.find("nb-outputs=\"4\" "), 15, "");
        EXPECT_FALSE(BuildAfresh(element)) << message;
        EXPECT_THAT(mBuilder->GetLastError(), HasSubstr(message));
    }
}
} // namespace Brevoni::WrapperLib::Testing
