// Confirmation buttons built by the edit controller's UI builder over a real
// parameter, pressed and confirmed through the window's peer, with what the host
// hears recorded.
#include "BuiltPanelTestSupport.h"
#include "jucebrevonilib/InjectedMouse.h"

#include "dialogs/ConfirmationButton.h"
#include "dialogs/MessagePopup.h"
#include "widgets/buttons/Button.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

namespace Brevoni::WrapperLib::Testing
{
namespace
{
using JuceBrevoniLib::ConfirmationButton;
using JuceBrevoniLib::MessagePopup;
using testing::HasSubstr;

const std::string kMessagePopup =
    R"(<message-popup title="MessagePopup" x="100" y="40" w="300" h="250" hide="1">
         <button title="MessagePopup Title" x="20" y="16" w="260" h="32" monostable="1" bg-color="0xFF404040"/>
         <smartcomponent title="MessagePopup Message" x="20" y="60" w="260" h="80" text-multiline="1"/>
         <button title="MessagePopup Buttons 1" x="20" y="198" w="80" h="32" monostable="1" bg-color="0xFF404040"/>
         <button title="MessagePopup Buttons 2" x="110" y="198" w="80" h="32" monostable="1" bg-color="0xFF404040"/>
         <button title="MessagePopup Buttons 3" x="200" y="198" w="80" h="32" monostable="1" bg-color="0xFF404040"/>
       </message-popup>)";

Description SwitchInstrument()
{
    Description description;
    description.mVst = "<param name=\"Switch\" defaultvalnorm=\"0\"/>";
    // MIDI learn is off, so that presses reach the button.
    const std::string learn = "<param name=\"MIDI Assign\" ";
    description.mMandatory.replace(description.mMandatory.find(learn), learn.size(), learn + "defaultvalnorm=\"0\" ");
    return description;
}

class ConfirmationButtonTest : public BuiltPanelTest
{
protected:
    ConfirmationButtonTest() : BuiltPanelTest(SwitchInstrument(), "confirmation_gui.xml") {}

    bool BuildButton(const std::string& inAttributes, bool inWithPopup = true)
    {
        return Build(R"(<confirmationbutton title="Reset" x="0" y="0" w="80" h="30" bg-color="0xFF202020" )"
                     R"(param="Switch" )"
                     + inAttributes + "/>" + (inWithPopup ? kMessagePopup : std::string()));
    }

    void ClickOn(juce::Component& inComponent)
    {
        const juce::Point<int> centre = mView.getLocalPoint(&inComponent, inComponent.getLocalBounds().getCentre());
        mMouse.Pause();
        mMouse.Click(float(centre.x), float(centre.y));
    }

    MessagePopup& Popup() { return Get<MessagePopup>("MessagePopup"); }
    ConfirmationButton& Confirm() { return Get<ConfirmationButton>("Reset"); }

    TestSupport::InjectedMouse mMouse{mView};
};
} // namespace

TEST_F(ConfirmationButtonTest, OnlyOkPerformsThePressAndWritesTheParameterOnce)
{
    ASSERT_TRUE(BuildButton(R"(info-text="Reset all settings?")")) << mBuilder->GetLastError();
    const uint32_t id = Id("Switch");
    mEdits.Take();

    ClickOn(Confirm());
    ASSERT_TRUE(Popup().isVisible());
    EXPECT_EQ(Popup().GetTitle()->GetText(), "Warning");
    EXPECT_EQ(Popup().GetMessage()->GetText(), "Reset all settings?");
    EXPECT_EQ(Popup().GetButton(0)->GetText(), "Ok");
    EXPECT_EQ(Popup().GetButton(1)->GetText(), "Cancel");
    EXPECT_FALSE(Confirm().GetToggleState()) << "the press waits for the answer";
    EXPECT_TRUE(mEdits.Take().empty());

    ClickOn(*Popup().GetButton(1));
    EXPECT_FALSE(Popup().isVisible());
    EXPECT_FALSE(Confirm().GetToggleState());
    EXPECT_TRUE(mEdits.Take().empty());
    EXPECT_EQ(FloatOf(id), 0.0f);

    ClickOn(Confirm());
    ASSERT_TRUE(Popup().isVisible());
    ClickOn(*Popup().GetButton(0));
    EXPECT_FALSE(Popup().isVisible());
    EXPECT_TRUE(Confirm().GetToggleState());
    EXPECT_THAT(mEdits.Take(), testing::ElementsAreArray(EditCallRecorder::Gesture(id, 1.0)));
    EXPECT_EQ(FloatOf(id), 1.0f);

    // Confirmed again, the toggle goes back off.
    ClickOn(Confirm());
    ClickOn(*Popup().GetButton(0));
    EXPECT_FALSE(Confirm().GetToggleState());
    EXPECT_THAT(mEdits.Take(), testing::ElementsAreArray(EditCallRecorder::Gesture(id, 0.0)));
}

TEST_F(ConfirmationButtonTest, ADisabledButtonAsksNothingAndNoTextAsksWithAnEmptyMessage)
{
    ASSERT_TRUE(BuildButton("")) << mBuilder->GetLastError();
    Confirm().setEnabled(false);
    ClickOn(Confirm());
    EXPECT_FALSE(Popup().isVisible());

    Confirm().setEnabled(true);
    ClickOn(Confirm());
    ASSERT_TRUE(Popup().isVisible());
    EXPECT_EQ(Popup().GetTitle()->GetText(), "Warning");
    EXPECT_EQ(Popup().GetMessage()->GetText(), "");
    EXPECT_TRUE(mEdits.Take().empty());
}

TEST_F(ConfirmationButtonTest, APanelWithoutTheMessagePopupFailsToBuild)
{
    EXPECT_FALSE(BuildButton("", false));
    EXPECT_THAT(mBuilder->GetLastError(), HasSubstr("Mandatory component MessagePopup not found"));
}
} // namespace Brevoni::WrapperLib::Testing
