// The "logger_output" element: every line the logger writes, from whatever thread,
// shows in the view in order, each coloured by the highest level it names; the view
// is the logger's sink while it lives and never removes another view's.
#include "DisplayTestSupport.h"

#include "widgets/windows/LoggerOutputView.h"

#include "basictools/CLog.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace Brevoni::WrapperLib::Testing
{
namespace
{
using JuceBrevoniLib::LoggerOutputView;
using testing::ElementsAreArray;

const juce::Colour kBlue(0xFF0000FFu);
const juce::Colour kBlack(0xFF000000u);
const juce::Colour kOrange(0xFFFFA500u);
const juce::Colour kRed(0xFFFF0000u);
const juce::Colour kPurple(0xFF800080u);

bool PumpUntil(const std::function<bool()>& inDone, int inTimeoutMs = 60000)
{
    for (int waited = 0; waited < inTimeoutMs && !inDone(); waited += 5)
        juce::MessageManager::getInstance()->runDispatchLoopUntil(5);
    return inDone();
}

// The colour the view's editor gives each line of inText, tokenised from the top.
std::vector<juce::Colour> LineColours(LoggerOutputView& ioView, const juce::String& inText)
{
    juce::CodeDocument document;
    document.replaceAllContent(inText);
    juce::CodeDocument::Iterator source(document);
    LoggerOutputView::CodeTok tokeniser;
    std::vector<juce::Colour> colours;
    while (source.getPosition() < document.getNumCharacters())
        colours.push_back(ioView.GetEditor().getColourForTokenType(tokeniser.readNextToken(source)));
    return colours;
}

class LoggerOutputViewTest : public DisplayTest
{
protected:
    ~LoggerOutputViewTest() override { CLog::GetInstance()->mOutput = nullptr; }

    LoggerOutputView& MakeView(const std::string& inTitle = "Log")
    {
        return Make<LoggerOutputView>("<logger_output title=\"" + inTitle + "\" x=\"0\" y=\"0\" w=\"300\" h=\"200\"/>",
                                      inTitle);
    }

    static void Log(int inLevel, const std::string& inMessage) { CLog::GetInstance()->Log("gui", inLevel, inMessage); }

    static bool Shows(LoggerOutputView& inView, const std::string& inText)
    {
        return inView.GetDocument().getAllContent().contains(juce::String(inText));
    }
};

TEST_F(LoggerOutputViewTest, BuiltFromItsElementItIsTheLoggersSinkAndFillsItself)
{
    LoggerOutputView& view = MakeView();
    EXPECT_EQ(CLog::GetInstance()->mOutput.Get(), &view);
    EXPECT_EQ(view.GetEditor().getBounds(), juce::Rectangle<int>(0, 0, 300, 200));
    view.setSize(220, 90);
    EXPECT_EQ(view.GetEditor().getBounds(), juce::Rectangle<int>(0, 0, 220, 90));

    Log(CLog::kWarning, "first line\nits continuation");
    Log(CLog::kInfo, "an info line");
    ASSERT_TRUE(PumpUntil([&] { return Shows(view, "an info line"); }));
    const juce::String shown = view.GetDocument().getAllContent();
    EXPECT_TRUE(shown.startsWith("[LOG] ")) << shown;
    EXPECT_EQ(shown.indexOf("first line"), shown.indexOf("| warning | first line") + 12) << shown;
    EXPECT_TRUE(shown.endsWith("an info line\n")) << shown;
    // The build logged before; the last three lines are this test's.
    const std::vector<juce::Colour> colours = LineColours(view, shown);
    ASSERT_GE(colours.size(), 3u);
    EXPECT_THAT(std::vector<juce::Colour>(colours.end() - 3, colours.end()),
                ElementsAreArray({kOrange, kOrange, kBlack}));

    // Lines go at the end wherever the reader left the caret.
    view.GetEditor().moveCaretToTop(false);
    Log(CLog::kError, "appended");
    ASSERT_TRUE(PumpUntil([&] { return Shows(view, "appended"); }));
    EXPECT_TRUE(view.GetDocument().getAllContent().startsWith(shown)) << view.GetDocument().getAllContent();
    EXPECT_TRUE(view.GetDocument().getAllContent().endsWith("appended\n"));
}

TEST_F(LoggerOutputViewTest, EachLineTakesTheHighestLevelItNames)
{
    LoggerOutputView& view = MakeView();
    const struct
    {
        const char* mText;
        std::vector<juce::Colour> mColours;
    } cases[] = {
        {"| warning | careful\nno level named here\n", {kOrange, kOrange}},
        {"| debug | the error was handled\n", {kRed}},
        {"| notice | information only\n", {kBlack}},
        {"| debug | a trace\n| except | thrown\n| assert | broken\n", {kBlue, kPurple, kRed}},
        {"no level yet\n", {kBlue}},
    };
    for (const auto& c : cases)
        EXPECT_THAT(LineColours(view, c.mText), ElementsAreArray(c.mColours)) << c.mText;
}

TEST_F(LoggerOutputViewTest, LinesFromAnotherThreadAndTheMessageThreadAllAppearInOrder)
{
    LoggerOutputView& view = MakeView();
    constexpr int kLines = 1000;
    std::atomic<bool> writerDone{false};
    std::thread writer([&] {
        for (int line = 0; line < kLines; ++line)
            Log(CLog::kNotice, "background " + std::to_string(line));
        writerDone = true;
    });
    // The message thread logs too while the writer runs, as a panel does.
    int ownLines = 0;
    while (!writerDone || ownLines < 50)
    {
        Log(CLog::kNotice, "message thread " + std::to_string(ownLines++));
        juce::MessageManager::getInstance()->runDispatchLoopUntil(1);
    }
    writer.join();
    const std::string last = "message thread " + std::to_string(ownLines - 1) + "\n";
    ASSERT_TRUE(PumpUntil([&] { return Shows(view, "background 999\n") && Shows(view, last); }));

    juce::StringArray lines;
    lines.addLines(view.GetDocument().getAllContent());
    std::vector<int> background;
    std::vector<int> own;
    for (const juce::String& line : lines)
    {
        if (line.contains("| background "))
            background.push_back(line.fromLastOccurrenceOf(" ", false, false).getIntValue());
        else if (line.contains("| message thread "))
            own.push_back(line.fromLastOccurrenceOf(" ", false, false).getIntValue());
    }
    ASSERT_EQ(background.size(), std::size_t(kLines));
    ASSERT_EQ(own.size(), std::size_t(ownLines));
    for (int line = 0; line < kLines; ++line)
        EXPECT_EQ(background[std::size_t(line)], line);
    for (int line = 0; line < ownLines; ++line)
        EXPECT_EQ(own[std::size_t(line)], line);
}

TEST_F(LoggerOutputViewTest, DestroyingAViewThatIsNotTheSinkLeavesTheSinkInPlace)
{
    // The later of two views is the sink.
    ASSERT_TRUE(Rebuild("<logger_output title=\"Older\" x=\"0\" y=\"0\" w=\"100\" h=\"100\"/>"
                        "<logger_output title=\"Newer\" x=\"100\" y=\"0\" w=\"100\" h=\"100\"/>"))
        << mBuilder->GetLastError();
    auto& newer = Get<LoggerOutputView>("Newer");
    EXPECT_EQ(CLog::GetInstance()->mOutput.Get(), &newer);
    delete mView.RemoveChild("Older");
    {
        LoggerOutputView neverInstalled("Other");
    }
    EXPECT_EQ(CLog::GetInstance()->mOutput.Get(), &newer);
    Log(CLog::kNotice, "still shown");
    EXPECT_TRUE(PumpUntil([&] { return Shows(newer, "still shown"); }));

    delete mView.RemoveChild("Newer");
    EXPECT_EQ(CLog::GetInstance()->mOutput.Get(), nullptr);
}
} // namespace
} // namespace Brevoni::WrapperLib::Testing
