// The notice strip of the editor at the panel's 75% size (900 pixels wide): a long
// sentence wraps on lines of its own at the 100% text size, never cut, and a click on
// it shows its details under it, a second click hides them. Read from the window's
// own pixels.
#include "GuiTestSupport.h"
#include "InjectedMouse.h"

#include "widgets/status/NoticeBar.h"

#include <gtest/gtest.h>

namespace
{
using Brevoni::UserNotices;
using Brevoni::JuceBrevoniLib::NoticeBar;

constexpr int kWidth = 900;
constexpr int kHeight = 600;

class NoticeBarTest : public TestSupport::InterfaceTest
{
protected:
    NoticeBarTest()
    {
        // Other tests of the process may have left notices of their own.
        for (const UserNotices::Notice& notice : UserNotices::GetInstance()->GetNotices())
            UserNotices::GetInstance()->Dismiss(notice.mId);
        mPanel.setSize(kWidth, kHeight);
        mPanel.addChildComponent(mBar);
        mPanel.setOpaque(true);
    }
    ~NoticeBarTest() override { UserNotices::GetInstance()->Withdraw(kKey); }

    // Rows of the window, from the bottom, the strip's colour covers.
    int StripHeight()
    {
        const juce::Image shot = mPanel.createComponentSnapshot(mPanel.getLocalBounds());
        int rows = 0;
        while (rows < kHeight && shot.getPixelAt(2, kHeight - 1 - rows) == juce::Colour(NoticeBar::kBackgroundColour))
            ++rows;
        return rows;
    }

    // Rows of the strip with the text's light pixels on them.
    int InkedRows()
    {
        const juce::Image shot = mPanel.createComponentSnapshot(mPanel.getLocalBounds());
        int rows = 0;
        for (int y = kHeight - mBar.getHeight(); y < kHeight; ++y)
            for (int x = 0; x < kWidth - NoticeBar::kLineHeight; ++x)
                if (shot.getPixelAt(x, y).getBrightness() > 0.6f)
                {
                    ++rows;
                    break;
                }
        return rows;
    }

    static constexpr const char* kKey = "notice-bar-test";
    juce::Component mPanel;
    NoticeBar mBar;
};
} // namespace

TEST_F(NoticeBarTest, ALongNoticeWrapsAtFullTextSizeAndShowsItsDetailsOnAClick)
{
    const std::string sentence = "Your MIDI assignments could not be read in full: what could be read is in use, "
                                 "and every controller you learnt before is still listed where it was. The old "
                                 "file is kept as plugin.prefmidi.xml.damaged beside the new one.";
    const std::string details = "A copy of the damaged file /home/musician/.local/share/Brevoni/tarsine_vst3/tmp/"
                                "plugin.prefmidi.xml is kept beside it as plugin.prefmidi.xml.damaged (it does not "
                                "parse: expected <).";
    UserNotices::GetInstance()->Post(kKey, sentence, details);
    TestSupport::InjectedMouse mouse(mPanel);
    ASSERT_TRUE(RunUntil([this] { return mBar.isVisible(); }));

    const int wrapped = StripHeight();
    // One line of the 15-pixel text more than a one-line strip.
    EXPECT_GE(wrapped, NoticeBar::kLineHeight + 15) << "wrapped on two lines or more";
    EXPECT_EQ(wrapped, mBar.getHeight());
    // The 100% text: 15 pixels high, whose ink covers more than ten rows a line.
    const int inked = InkedRows();
    EXPECT_GE(inked, 20);

    mouse.Click(100.0f, float(kHeight - wrapped / 2));
    ASSERT_TRUE(RunUntil([&] { return StripHeight() > wrapped; }));
    EXPECT_GT(InkedRows(), inked) << "the details shown";
    EXPECT_LE(mBar.getHeight(), kHeight / 2);

    mouse.Pause();
    mouse.Click(100.0f, float(kHeight - mBar.getHeight() + 4));
    EXPECT_TRUE(RunUntil([&] { return StripHeight() == wrapped; })) << "hidden again";

    // The cross still dismisses it.
    mouse.Pause();
    mouse.Click(float(kWidth - NoticeBar::kLineHeight / 2), float(kHeight - wrapped + NoticeBar::kLineHeight / 2));
    EXPECT_TRUE(RunUntil([this] { return !mBar.isVisible(); }));
}
