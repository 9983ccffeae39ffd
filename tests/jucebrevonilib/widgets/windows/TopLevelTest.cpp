// Pop-up panels over the view: the transparent panel below them, centring, Escape
// and outside clicks, kept proportions, and the window's title bar and close button.
#include "BuilderTestSupport.h"

#include "common/DescriptionTestSupport.h"

#include "widgets/windows/AWindow.h"
#include "widgets/buttons/Button.h"

#include "basictools/CException.h"

#include <gtest/gtest.h>

using namespace Brevoni::JuceBrevoniLib;
using namespace Brevoni::JuceBrevoniLib::DeclarativeUI;

namespace
{
juce::MouseEvent MouseAt(juce::Component& ioComponent, juce::Point<float> inPosition)
{
    const juce::Time now = juce::Time::getCurrentTime();
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), inPosition, {}, 0.0f, 0.0f, 0.0f, 0.0f,
                            0.0f, &ioComponent, &ioComponent, now, inPosition, now, 1, false);
}

class TopLevelTest : public TestSupport::BuilderTest
{
protected:
    bool LoggedOnGui(const std::string& inEnd) const
    {
        for (const TestSupport::LogCapture::Entry& entry : mLog.mEntries)
            if (entry.mChannel == "gui" && entry.mMessage.size() >= inEnd.size()
                && entry.mMessage.compare(entry.mMessage.size() - inEnd.size(), inEnd.size(), inEnd) == 0)
                return true;
        return false;
    }

    TestSupport::LogCapture mLog;
};
} // namespace

TEST_F(TopLevelTest, ACentredPopupCoversItsParentAndClosesOnPlainEscape)
{
    ASSERT_TRUE(BuildInHost(R"(<toplevel title="T" x="10" y="10" w="301" h="100" close-on-escape="1"/>)"))
        << mBuilder->GetLastError();
    auto& popup = *Component<ATopLevelComponent>("T");
    SmartComponent& panel = popup.GetTransparentPanel();
    EXPECT_EQ(panel.getParentComponent(), Component<SmartComponent>("host"));
    EXPECT_FALSE(panel.isVisible());

    popup.SwitchToVisible("");
    EXPECT_EQ(popup.getPosition(), juce::Point<int>(250, 200));
    EXPECT_TRUE(panel.isVisible());
    EXPECT_EQ(panel.getWidth(), 800);
    EXPECT_EQ(panel.getHeight(), 500);
    for (const juce::ModifierKeys modifiers : {juce::ModifierKeys::shiftModifier, juce::ModifierKeys::ctrlModifier,
                                               juce::ModifierKeys::altModifier})
    {
        EXPECT_FALSE(popup.keyPressed(juce::KeyPress(juce::KeyPress::escapeKey, modifiers, 0)));
        EXPECT_TRUE(popup.isVisible());
    }
    EXPECT_FALSE(popup.keyPressed(juce::KeyPress('a')));
    EXPECT_TRUE(popup.keyPressed(juce::KeyPress(juce::KeyPress::escapeKey)));
    EXPECT_FALSE(popup.isVisible());
    EXPECT_FALSE(panel.isVisible());
}

TEST_F(TopLevelTest, AClickOnTheTransparentPanelIsLoggedAndClosesOnlyWhenAskedTo)
{
    const std::pair<const char*, bool> cases[] = {{"0", true}, {"1", false}};
    for (const auto& [closeOnClick, staysOpen] : cases)
    {
        ASSERT_TRUE(BuildInHost(std::string(R"(<toplevel title="T" x="10" y="10" w="100" h="100" close-on-click=")")
                               + closeOnClick + R"(" darkening-parent="1"/>)"))
            << mBuilder->GetLastError();
        auto& popup = *Component<ATopLevelComponent>("T");
        popup.SwitchToVisible("");
        mLog.mEntries.clear();
        SmartComponent& panel = popup.GetTransparentPanel();
        // Reported as soon as the button goes down.
        panel.mouseDown(MouseAt(panel, {700.0f, 20.0f}));
        EXPECT_TRUE(LoggedOnGui("Click on transparent panel T_TransparentPanel")) << closeOnClick;
        EXPECT_EQ(popup.isVisible(), staysOpen) << closeOnClick;
        EXPECT_EQ(panel.createComponentSnapshot(panel.getLocalBounds()).getPixelAt(700, 20),
                  juce::Colour(0x7F000000u));
    }
}

TEST_F(TopLevelTest, NothingShowsBeforeLoadingAndTheRatioIsKeptWithinTheParent)
{
    ATopLevelComponent alone("Alone", TopLevelFlags());
    alone.setVisible(false);
    int shown = 0;
    SignalSlotEntry entry;
    ASSERT_TRUE(alone.GetSignal("SwitchToVisible", entry));
    boost::any_cast<boost::signals2::signal<void()>*>(entry.mValue)->connect([&shown] { ++shown; });
    alone.SwitchToVisible("");
    EXPECT_FALSE(alone.isVisible());
    EXPECT_EQ(shown, 0);

    ASSERT_TRUE(BuildInHost(R"(<toplevel title="T" x="0" y="0" w="400" h="300" resize-on-new-res-only="1"/>)"))
        << mBuilder->GetLastError();
    auto& popup = *Component<ATopLevelComponent>("T");
    popup.setSize(800, 300);
    EXPECT_EQ(popup.getWidth(), 800);
    EXPECT_EQ(popup.getHeight(), 500);
    popup.setSize(200, 300);
    EXPECT_EQ(popup.getHeight(), 150);
}

TEST_F(TopLevelTest, APopupNeedsASmartParentAndAWindowATitle)
{
    juce::Component plain;
    ATopLevelComponent popup("T", false, true, false, false, true);
    plain.addChildComponent(popup);
    try
    {
        popup.UpdateAfterChildrenLoading();
        ADD_FAILURE() << "a plain parent accepted";
    }
    catch (const Brevoni::CException& inError)
    {
        EXPECT_EQ(std::string(inError.what()).rfind("The parent component of toplevel T should be a smartcomponent", 0),
                  0u)
            << inError.what();
    }
    EXPECT_FALSE(BuildInHost(R"(<window title="W" x="0" y="0" w="300" h="200"/>)"));
    EXPECT_EQ(Failure(), "W: Attribute (window-title) required not defined");
    EXPECT_FALSE(BuildInHost(R"(<toplevel title="T" x="0" y="0" w="30" h="20" close-on-click="yes"/>)"));
}

TEST_F(TopLevelTest, AWindowHasACloseButtonOverItsTitleBarAndAnOptionalSeparator)
{
    const std::pair<const char*, bool> cases[] = {{"0x00FF0000", false}, {"0xFFFF0000", true}};
    for (const auto& [separator, drawn] : cases)
    {
        ASSERT_TRUE(BuildInHost(std::string(R"(<window title="W" x="0" y="0" w="300" h="200" window-title="Mix")"
                                           R"( title-bg-color="0xFF000000" title-separator-color=")")
                               + separator + R"("/>)"))
            << mBuilder->GetLastError();
        auto& window = *Component<AWindow>("W");
        Button& close = *window.GetCloseButton();
        EXPECT_EQ(close.getName(), "W_Close");
        EXPECT_EQ(close.getBounds(), juce::Rectangle<int>(300 - 33, -7, 40, 40));
        EXPECT_EQ(close.GetText(), "\xEE\xA4\x85");
        const juce::Image picture = window.createComponentSnapshot(window.getLocalBounds());
        EXPECT_EQ(picture.getPixelAt(150, 26) == juce::Colour(0xFFFF0000u), drawn) << separator;
        EXPECT_EQ(picture.getPixelAt(40, 10), juce::Colour(0xFF000000u)) << separator;

        window.SwitchToVisible("");
        ASSERT_TRUE(window.isVisible());
        // What the button tells its listeners when clicked.
        window.onSmartComponentClicked(&close, MouseAt(close, {2.0f, 2.0f}));
        EXPECT_FALSE(window.isVisible()) << separator;
        EXPECT_FALSE(window.GetTransparentPanel().isVisible());
    }
}
