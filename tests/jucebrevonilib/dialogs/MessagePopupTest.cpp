// The panel's message box: its reset state, buttons and check box, the clicks that
// close it, the height that follows the message, and what its description must hold.
#include "BuilderTestSupport.h"
#include "InjectedMouse.h"

#include "common/DescriptionTestSupport.h"

#include "dialogs/MessagePopup.h"
#include "widgets/buttons/Button.h"

#include "basictools/CException.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Brevoni::JuceBrevoniLib;
using namespace Brevoni::JuceBrevoniLib::DeclarativeUI;

namespace
{
// A 400 x 200 popup whose message is 50 high; the buttons' tops are at 160, the
// third's at 150.
std::string PopupDescription(const std::string& inName, const std::string& inChildren)
{
    return "<message-popup title=\"" + inName + R"(" x="0" y="0" w="400" h="200">)" + inChildren
           + "</message-popup>";
}

std::string Children(const std::string& inPrefix, const std::vector<int>& inButtons, bool inCheckbox)
{
    std::string children = "<button title=\"" + inPrefix + R"(MessagePopup Title" x="0" y="0" w="400" h="30"/>)"
                           + "<smartcomponent title=\"" + inPrefix
                           + R"(MessagePopup Message" x="0" y="40" w="400" h="50"/>)";
    for (const int button : inButtons)
        children += "<button title=\"" + inPrefix + "MessagePopup Buttons " + std::to_string(button) + "\" x=\""
                    + std::to_string(button * 100) + "\" y=\"" + (button == 3 ? "150" : "160")
                    + R"(" w="80" h="30" monostable="1" bg-color="ff404040"/>)";
    if (inCheckbox)
        children += "<button title=\"" + inPrefix
                    + R"(MessagePopup Checkbox" x="0" y="120" w="20" h="20" bg-color="ff808080"/>)"
                    + "<smartcomponent title=\"" + inPrefix
                    + R"(MessagePopup Checkbox Text" x="30" y="120" w="200" h="20"/>)";
    return children;
}

class MessagePopupTest : public TestSupport::BuilderTest
{
protected:
    MessagePopup& Popup(const std::string& inName = "MessagePopup") const
    {
        return *Component<MessagePopup>(inName);
    }

    // Opened the way owners open it.
    void Ask(MessagePopup& ioPopup, bool inWithCheckbox)
    {
        ioPopup.Reset();
        ioPopup.SetTitle("Delete");
        ioPopup.SetMessage("Delete the preset?");
        ioPopup.SetButton(0, "Yes", [this] { mCalls.push_back("yes"); }, true);
        ioPopup.SetButton(1, "No", [this] { mCalls.push_back("no"); }, true);
        if (inWithCheckbox)
            ioPopup.SetCheckbox("Don't ask again", [this] { mCalls.push_back("box"); }, {0});
        ioPopup.SwitchToVisible("");
    }

    // A click through the window system, once the built panel is on the desktop.
    void ClickAt(juce::Point<int> inPosition)
    {
        if (mMouse == nullptr)
            mMouse = std::make_unique<TestSupport::InjectedMouse>(mRoot);
        mMouse->Pause();
        mMouse->Click(float(inPosition.x), float(inPosition.y));
    }

    void Click(juce::Component& inComponent)
    {
        ClickAt(mRoot.getLocalPoint(&inComponent, inComponent.getLocalBounds().getCentre()));
    }

    // On the darkened panel, beside the centred popup.
    void ClickOutside() { ClickAt({10, 10}); }

    std::vector<std::string> mCalls;
    TestSupport::LogCapture mLog;
    std::unique_ptr<TestSupport::InjectedMouse> mMouse;
};
} // namespace

TEST_F(MessagePopupTest, TheShippedPopupResetsToOneOkButtonUnderAnInfoTitle)
{
    UseResources(TARSINE_RESOURCES_DIR);
    mRoot.setSize(1200, 760);
    ASSERT_TRUE(BuildText(R"(<rootnode><components x="0" y="0" w="1200" h="760">
        <xmlfile_component title="popup" filename="gui_xml/message-popup.xml"/></components></rootnode>)"))
        << mBuilder->GetLastError();
    MessagePopup& popup = Popup();
    EXPECT_FALSE(popup.isVisible());
    EXPECT_EQ(popup.GetPrefix(), "");
    EXPECT_EQ(popup.GetTitle()->GetText(), "Info");
    EXPECT_EQ(popup.GetTitle()->GetIcon().mIconText, "\xEE\xA4\x8E");
    EXPECT_TRUE(popup.GetButton(0)->isVisible());
    EXPECT_EQ(popup.GetButton(0)->GetText(), "Ok");
    EXPECT_FALSE(popup.GetButton(1)->isVisible());
    EXPECT_FALSE(popup.GetButton(2)->isVisible());
    EXPECT_FALSE(popup.GetCheckbox()->isVisible());
    EXPECT_FALSE(popup.GetCheckboxText()->isVisible());
    EXPECT_EQ(popup.GetTransparentPanel().GetBackgroundColour(), juce::Colour(0x7F000000u));

    popup.SwitchToVisible("");
    EXPECT_TRUE(popup.isVisible());
    EXPECT_TRUE(popup.GetTransparentPanel().isVisible());
    EXPECT_FALSE(popup.keyPressed(juce::KeyPress(juce::KeyPress::escapeKey)));
    EXPECT_TRUE(popup.isVisible());
    Click(*popup.GetButton(0));
    EXPECT_FALSE(popup.isVisible());
    EXPECT_FALSE(popup.GetTransparentPanel().isVisible());
}

TEST_F(MessagePopupTest, AButtonRunsItsCallbackThenTheTickedCheckboxsThenCloses)
{
    struct ClickCase
    {
        const char* mWhat;
        bool mTick;
        int mButton; // -1: the darkened panel
        std::vector<std::string> mCalls;
    };
    const ClickCase cases[] = {
        {"ticked, tied button", true, 0, {"yes", "box"}},
        {"ticked, other button", true, 1, {"no"}},
        {"unticked", false, 0, {"yes"}},
        {"panel", true, -1, {}},
    };
    ASSERT_TRUE(BuildInHost(PopupDescription("Ask MessagePopup", Children("Ask ", {1, 2, 3}, true))))
        << mBuilder->GetLastError();
    MessagePopup& popup = Popup("Ask MessagePopup");
    EXPECT_EQ(popup.GetPrefix(), "Ask ");
    for (const ClickCase& click : cases)
    {
        mCalls.clear();
        Ask(popup, true);
        EXPECT_EQ(popup.GetTitle()->GetText(), "Delete") << click.mWhat;
        EXPECT_TRUE(popup.GetButton(1)->isVisible());
        EXPECT_FALSE(popup.GetButton(2)->isVisible());
        EXPECT_EQ(popup.GetCheckboxText()->GetText(), "Don't ask again");
        EXPECT_FALSE(popup.GetCheckbox()->GetToggleState());
        if (click.mTick)
            Click(*popup.GetCheckbox());
        EXPECT_TRUE(popup.isVisible()) << click.mWhat;
        if (click.mButton < 0)
            ClickOutside();
        else
            Click(*popup.GetButton(click.mButton));
        EXPECT_EQ(mCalls, click.mCalls) << click.mWhat;
        EXPECT_FALSE(popup.isVisible()) << click.mWhat;
    }

    // A button asked to stay hidden stays so, though it was switched visible on the way.
    popup.Reset();
    popup.SetButton(1, "Later", [] {}, false);
    EXPECT_FALSE(popup.GetButton(1)->isVisible());
    EXPECT_EQ(popup.GetButton(1)->GetText(), "Later");
    EXPECT_THROW(popup.SetButton(3, "Four", [] {}, true), std::out_of_range);
    EXPECT_THROW(popup.SetButton(-1, "None", [] {}, true), std::out_of_range);
}

TEST_F(MessagePopupTest, TheMessageSetsTheHeightAndTheButtonsMoveWithTheBottom)
{
    // Button 2 absent: each present button keeps its own distance from the bottom.
    ASSERT_TRUE(BuildInHost(PopupDescription("MessagePopup", Children("", {1, 3}, false))))
        << mBuilder->GetLastError();
    MessagePopup& popup = Popup();
    SmartComponent& message = *popup.GetMessage();
    // One line of a 36-pixel font measures 36.
    message.SetFont(juce::Font(36.0f));

    popup.SetMessage("Saved.");
    EXPECT_EQ(message.getHeight(), 58);
    EXPECT_EQ(popup.getHeight(), 208);
    EXPECT_EQ(popup.GetButton(0)->getY(), 168);
    EXPECT_EQ(popup.GetButton(2)->getY(), 158);
    EXPECT_NEAR(message.GetScaledFont().getHeight(), 36.0f, 0.01f);

    // An empty message keeps 15 % of the chrome.
    popup.SetMessage("");
    EXPECT_EQ(message.getHeight(), 22);
    EXPECT_EQ(popup.getHeight(), 172);
    EXPECT_EQ(popup.GetButton(0)->getY(), 132);

    // Longer texts wrap to the message's width and take more lines.
    popup.SetMessage(std::string(60, 'w') + " " + std::string(60, 'w'));
    EXPECT_GT(message.getHeight(), 58);
    EXPECT_EQ(popup.getHeight(), 150 + message.getHeight());

    // The new proportions hold on later layouts of the popup.
    const int height = popup.getHeight();
    popup.setSize(800, height);
    EXPECT_NEAR(popup.getHeight(), std::min(2 * height, 500), 1);
}

TEST_F(MessagePopupTest, APopupWithoutWidthKeepsNoProportions)
{
    ASSERT_TRUE(BuildInHost(PopupDescription("MessagePopup", Children("", {1}, false)))) << mBuilder->GetLastError();
    MessagePopup& popup = Popup();
    popup.setSize(0, popup.getHeight());
    popup.SetMessage("Hello");
    const int height = popup.getHeight();
    popup.setSize(300, height);
    EXPECT_EQ(popup.getHeight(), height);
}

TEST_F(MessagePopupTest, NamesAndMandatoryChildrenAreChecked)
{
    struct NameCase
    {
        const char* mName;
        const char* mPrefix;
    };
    for (const NameCase& name : {NameCase{"MessagePopup", ""}, NameCase{"Save MessagePopup", "Save "},
                                 NameCase{"MessagePopup MessagePopup", "MessagePopup "}})
        EXPECT_EQ(MessagePopup(name.mName, true).GetPrefix(), name.mPrefix);
    try
    {
        MessagePopup wrong("Popup", true);
        ADD_FAILURE() << "a popup name without the word accepted";
    }
    catch (const Brevoni::CException& inError)
    {
        EXPECT_NE(std::string(inError.what())
                      .find("Popup title must have the format \"<some optional string> MessagePopup\""),
                  std::string::npos)
            << inError.what();
    }

    const std::string title = R"(<button title="MessagePopup Title" x="0" y="0" w="400" h="30"/>)";
    const std::string message = R"(<smartcomponent title="MessagePopup Message" x="0" y="40" w="400" h="50"/>)";
    for (const std::string& children : {title, message})
    {
        EXPECT_FALSE(BuildInHost(PopupDescription("MessagePopup", children)));
        EXPECT_EQ(Failure(), "Missing mandatory button in MessagePopup");
    }

    ASSERT_TRUE(BuildInHost(PopupDescription("MessagePopup", title + message))) << mBuilder->GetLastError();
    MessagePopup& bare = Popup();
    bare.SetCheckbox("Remember", [] {}, {0});
    EXPECT_TRUE(mLog.Has("gui", "warning", "Trying to use a checkbox in a popup that does not have it.",
                         "Brevoni::JuceBrevoniLib::MessagePopup::SetCheckbox"));
    bare.SetButton(0, "Ok", [] {}, true);
    bare.SwitchToVisible("");
    ClickOutside();
    EXPECT_FALSE(bare.isVisible());
}
