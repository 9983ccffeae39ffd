// Text boxes built from descriptions by the real builder, typed into and clicked
// through the window's peer.
#include "BuilderTestSupport.h"
#include "DisplayFocusLock.h"
#include "InjectedMouse.h"
#include "PeerKeys.h"

#include "DeclarativeUI/signals/SignalSlotEntry.h"
#include "widgets/text/TextBox.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using namespace Brevoni::JuceBrevoniLib;
using namespace Brevoni::JuceBrevoniLib::DeclarativeUI;
using testing::ElementsAre;
using testing::HasSubstr;

namespace
{
// What a box tells its listeners and through its signals, in order.
class TextBoxJournal : public ISmartComponentListener
{
public:
    explicit TextBoxJournal(TextBox& ioBox) : ISmartComponentListener("Journal"), mBox(ioBox)
    {
        Connect<void(const std::string&)>("TextChanged",
                                          [this](const std::string& inText) { Add("signal " + inText); });
        Connect<void()>("ReturnKeyPressed", [this] { Add("return signal"); });
        Connect<void()>("EscapeKeyPressed", [this] { Add("escape signal"); });
        mBox.AddListener(this);
    }
    ~TextBoxJournal() override { mBox.RemoveListener(this); }

    void onSmartComponentClicked(SmartComponent*, const juce::MouseEvent&) override {}
    void OnTextValueChanged(SmartComponent*) override { Add("changed " + mBox.GetText()); }
    void OnTextEditionEnded(SmartComponent*, bool inValidated) override
    {
        Add(inValidated ? "ended validated" : "ended cancelled");
    }
    void OnTextReturnKeyPressed(SmartComponent*) override { Add("return"); }

    std::vector<std::string> Take() { return std::exchange(mEntries, {}); }

private:
    template <typename Signature>
    void Connect(const std::string& inName, std::function<Signature> inSlot)
    {
        SignalSlotEntry entry;
        ASSERT_TRUE(mBox.GetSignal(inName, entry)) << inName;
        (*boost::any_cast<boost::signals2::signal<Signature>*>(entry.mValue)).connect(inSlot);
    }
    void Add(const std::string& inEntry) { mEntries.push_back(inEntry); }

    TextBox& mBox;
    std::vector<std::string> mEntries;
};

template <typename Signature, typename... Args>
void CallSlot(Slots& ioOwner, const std::string& inName, Args... inArgs)
{
    SignalSlotEntry entry;
    ASSERT_TRUE(ioOwner.GetSlot(inName, entry)) << inName;
    boost::any_cast<std::function<Signature>>(entry.mValue)(inArgs...);
}

class TextBoxTest : public TestSupport::BuilderTest
{
protected:
    TestSupport::DisplayFocusLock mFocusLock;

    bool BuildBoxes(const std::string& inElements)
    {
        return BuildText("<rootnode><components x=\"0\" y=\"0\" w=\"PW\" h=\"PH\">" + inElements
                         + "</components></rootnode>");
    }

    TextBox& Get(const std::string& inTitle)
    {
        auto* box = Component<TextBox>(inTitle);
        EXPECT_NE(box, nullptr) << inTitle;
        return *box;
    }

    void Type(const std::string& inText) { TestSupport::TypeText(mRoot, inText); }
    void Press(const juce::KeyPress& inKey) { TestSupport::PressKey(mRoot, inKey); }
    static void Settle() { TestSupport::Settle(); }
};
} // namespace

TEST_F(TextBoxTest, EachDataTypeFiltersAndNormalisesWhatItIsGiven)
{
    ASSERT_TRUE(BuildBoxes("<textbox title=\"String\" x=\"0\" y=\"0\" w=\"100\" h=\"20\" max-length=\"0\"/>"
                           "<textbox title=\"Short\" x=\"0\" y=\"20\" w=\"100\" h=\"20\" max-length=\"3\"/>"
                           "<textbox title=\"File\" x=\"0\" y=\"40\" w=\"100\" h=\"20\" data-type=\"filename\"/>"
                           "<textbox title=\"Limited\" x=\"0\" y=\"60\" w=\"100\" h=\"20\" "
                           "data-type=\"limited-string\"/>"
                           "<textbox title=\"Dec\" x=\"0\" y=\"80\" w=\"100\" h=\"20\" data-type=\"dec\"/>"
                           "<textbox title=\"Hex\" x=\"0\" y=\"100\" w=\"100\" h=\"20\" data-type=\"hex\"/>"))
        << mBuilder->GetLastError();
    const std::string longText(300, 'x');
    struct Case
    {
        const char* mBox;
        std::string mGiven;
        std::string mExpected;
        std::string mLogged;
    };
    const std::vector<Case> cases{
        {"String", longText, longText, ""},
        {"Short", "abcdef", "abc", ""},
        {"File", "a/b:c", "abc", ""},
        {"File", "x\\*?\"<>|y", "xy", ""},
        {"File", "na\tme\n", "name", ""},
        {"File", "..", "", ""},
        {"File", "..a", "..a", ""},
        {"Limited", "Bass #1 (soft)!", "Bass 1 (soft)", ""},
        {"Dec", "12abc", "12", ""},
        {"Dec", " -5", "-5", ""},
        {"Dec", "abc", "", "the text entered in textbox is non decimal : abc"},
        {"Dec", "99999999999", "-1", "the integer entered in textbox is too big : 99999999999."},
        {"Hex", "ff", "0xff", ""},
        {"Hex", "0xFF", "0xff", ""},
        {"Hex", "zz", "", "the text entered in textbox is non hexadecimal : zz"},
        {"Hex", "FFFFFFFF", "0xffffffff", "the integer entered in textbox is too big : FFFFFFFF."},
    };
    for (const Case& entry : cases)
    {
        TestSupport::LogCapture log;
        TextBox& box = Get(entry.mBox);
        CallSlot<void(const std::string&)>(box, "SetTextBoxText", entry.mGiven);
        EXPECT_EQ(box.GetText(), entry.mExpected) << entry.mBox << " " << entry.mGiven;
        EXPECT_EQ(box.GetEditor().getText().toStdString(), entry.mExpected) << entry.mBox << " " << entry.mGiven;
        std::string logged;
        for (const auto& line : log.mEntries)
            if (line.mChannel == "gui" && line.mMessage.find("textbox") != std::string::npos)
                logged += line.mMessage;
        if (entry.mLogged.empty())
            EXPECT_EQ(logged, "") << entry.mBox << " " << entry.mGiven;
        else
            EXPECT_THAT(logged, HasSubstr(entry.mLogged)) << entry.mBox << " " << entry.mGiven;
    }
}

TEST_F(TextBoxTest, ReturnValidatesEscapeRestoresAndAPressElsewhereCommitsOnce)
{
    ASSERT_TRUE(BuildBoxes("<textbox title=\"Name\" x=\"0\" y=\"0\" w=\"200\" h=\"20\" editable=\"1\" "
                           "immediate-text-update=\"0\"/>"))
        << mBuilder->GetLastError();
    TextBox& box = Get("Name");
    TextBoxJournal journal(box);
    TestSupport::InjectedMouse mouse(mRoot);

    mouse.Click(150, 10);
    Settle();
    ASSERT_TRUE(box.IsEditorOpen());
    Type("ab");
    // Without immediate update the box keeps its text while the user types.
    EXPECT_EQ(box.GetText(), "");
    EXPECT_TRUE(journal.Take().empty());
    Press(juce::KeyPress(juce::KeyPress::returnKey));
    EXPECT_THAT(journal.Take(),
                ElementsAre("changed ab", "signal ab", "return signal", "ended validated", "return"));
    EXPECT_FALSE(box.IsEditorOpen());

    mouse.Pause();
    mouse.Click(150, 10);
    Settle();
    Type("cd");
    Press(juce::KeyPress(juce::KeyPress::escapeKey));
    EXPECT_EQ(box.GetText(), "ab");
    EXPECT_EQ(box.GetEditor().getText(), "ab");
    EXPECT_THAT(journal.Take(), ElementsAre("changed ab", "escape signal", "ended cancelled"));

    mouse.Pause();
    mouse.Click(150, 10);
    Settle();
    Type("x");
    mouse.Pause();
    mouse.Click(300, 250);
    Settle();
    EXPECT_EQ(box.GetText(), "abx");
    EXPECT_FALSE(box.IsEditorOpen());
    EXPECT_THAT(journal.Take(), ElementsAre("changed abx", "signal abx", "ended validated"));
}

TEST_F(TextBoxTest, ImmediateUpdateAppliesEveryKeystrokeAndReturnCanStartANewLine)
{
    ASSERT_TRUE(BuildBoxes("<textbox title=\"Live\" x=\"0\" y=\"0\" w=\"200\" h=\"20\" editable=\"1\" "
                           "data-type=\"dec\"/>"
                           "<textbox title=\"Notes\" x=\"0\" y=\"40\" w=\"200\" h=\"60\" editable=\"1\" "
                           "multiline=\"1\" return-starts-new-line=\"1\"/>"))
        << mBuilder->GetLastError();
    TextBox& live = Get("Live");
    TextBoxJournal journal(live);
    TestSupport::InjectedMouse mouse(mRoot);

    mouse.Click(150, 10);
    Settle();
    Type("1a2");
    EXPECT_THAT(journal.Take(), ElementsAre("changed 1", "signal 1", "changed 12", "signal 12"));

    TextBox& notes = Get("Notes");
    TextBoxJournal notesJournal(notes);
    mouse.Pause();
    mouse.Click(150, 50);
    Settle();
    Type("a");
    Press(juce::KeyPress(juce::KeyPress::returnKey));
    Type("b");
    EXPECT_EQ(notes.GetText(), "a\nb");
    EXPECT_TRUE(notes.IsEditorOpen());
    EXPECT_THAT(notesJournal.Take(), testing::Not(testing::Contains("ended validated")));
}

TEST_F(TextBoxTest, AClosedBoxShowsItsTextThroughItsDrawableAndEllipsizesOnlyTheEditor)
{
    ASSERT_TRUE(BuildBoxes("<textbox title=\"Cut\" x=\"0\" y=\"0\" w=\"60\" h=\"20\" ellipsize=\"1\" "
                           "editable=\"1\"/>"
                           "<textbox title=\"Hidden\" x=\"0\" y=\"40\" w=\"200\" h=\"20\" editable=\"1\" "
                           "hide-editor-if-not-focused=\"1\" empty-text=\"Search\"/>"))
        << mBuilder->GetLastError();
    TextBox& cut = Get("Cut");
    const std::string name = "A rather long preset name";
    CallSlot<void(const std::string&)>(cut, "SetTextBoxText", name);
    EXPECT_EQ(cut.GetText(), name);
    const std::string shown = cut.GetEditor().getText().toStdString();
    ASSERT_GT(shown.size(), 3u);
    EXPECT_LT(shown.size(), name.size());
    EXPECT_EQ(shown.substr(shown.size() - 3), "...");
    EXPECT_EQ(name.rfind(shown.substr(0, shown.size() - 3), 0), 0u);

    TextBox& hidden = Get("Hidden");
    EXPECT_TRUE(hidden.GetEditor().isVisible());
    EXPECT_EQ(hidden.GetEditor().getTextToShowWhenEmpty(), "Search");
    CallSlot<void(const std::string&)>(hidden, "SetTextBoxText", std::string("Pad"));
    EXPECT_FALSE(hidden.GetEditor().isVisible());
    CallSlot<void(int)>(hidden, "OpenEditor", 1);
    EXPECT_TRUE(hidden.GetEditor().isVisible());
    CallSlot<void(int)>(hidden, "OpenEditor", 0);
    EXPECT_FALSE(hidden.GetEditor().isVisible());
}

TEST_F(TextBoxTest, AReadOnlyBoxIgnoresClicksAndSetEditableZeroCommitsTheEdit)
{
    ASSERT_TRUE(BuildBoxes("<textbox title=\"Fixed\" x=\"0\" y=\"0\" w=\"200\" h=\"20\"/>"
                           "<textbox title=\"Edit\" x=\"0\" y=\"40\" w=\"200\" h=\"20\" editable=\"1\" "
                           "immediate-text-update=\"0\"/>"))
        << mBuilder->GetLastError();
    TestSupport::InjectedMouse mouse(mRoot);
    TextBox& fixed = Get("Fixed");
    mouse.Click(150, 10);
    mouse.Pause();
    mouse.Click(150, 10);
    Settle();
    EXPECT_FALSE(fixed.IsEditorOpen());
    CallSlot<void(const std::string&)>(fixed, "SetTextBoxText", std::string("Shown"));
    EXPECT_EQ(fixed.GetEditor().getText(), "Shown");

    TextBox& edit = Get("Edit");
    mouse.Pause();
    mouse.Click(150, 50);
    Settle();
    Type("kept");
    CallSlot<void(int)>(edit, "SetEditable", 0);
    Settle();
    EXPECT_EQ(edit.GetText(), "kept");
    EXPECT_FALSE(edit.IsEditorOpen());
    EXPECT_FALSE(edit.GetEditor().isEnabled());
}

// A read-only box closes its editor while it is built, before its panel is on the
// screen: that must not try to take the keyboard focus, which JUCE refuses there.
TEST_F(TextBoxTest, ABoxBuiltBeforeItsPanelIsShownDoesNotReachForTheFocus)
{
    testing::internal::CaptureStderr();
    const bool built = BuildBoxes("<textbox title=\"Fixed\" x=\"0\" y=\"0\" w=\"200\" h=\"20\"/>");
    const std::string printed = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(built) << mBuilder->GetLastError();
    EXPECT_EQ(printed.find("JUCE Assertion failure"), std::string::npos) << printed;
}

TEST_F(TextBoxTest, BadAttributesStopTheBuildWithTheirMessage)
{
    const std::vector<std::pair<std::string, std::string>> cases{
        {"data-type=\"int\"", "textbox: unknown data type 'int'"},
        {"password-char=\"ab\"", "textbox: password-char: must be only one unicode character."},
        {"focused-border-color=\"0x00FFFFFF\"",
         "Cannot use transparentwhite colour for attribute focused-border-color on component textbox as it is the "
         "default value"},
    };
    for (const auto& [attribute, message] : cases)
    {
        EXPECT_FALSE(BuildBoxes("<textbox title=\"B\" x=\"0\" y=\"0\" w=\"10\" h=\"10\" " + attribute + "/>"))
            << attribute;
        EXPECT_EQ(Failure(), message) << attribute;
    }
}
