// Renamable toggles: shortened labels, the child buttons' places, editing through the
// keys and drags from a distance.
#include "BuilderTestSupport.h"
#include "DisplayFocusLock.h"
#include "InjectedMouse.h"
#include "PeerKeys.h"

#include "PresetBrowser/toolbar/EditableButton.h"
#include "widgets/text/TextBox.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace Brevoni::JuceBrevoniLib;

namespace
{
class EditableButtonTest : public TestSupport::BuilderTest
{
protected:
    EditableButtonTest() { UseResources(TARSINE_RESOURCES_DIR); }

    EditableButton& BuildButton(const std::string& inAttributes)
    {
        EXPECT_TRUE(BuildText("<rootnode><components x=\"0\" y=\"0\" w=\"PW\" h=\"PH\"><editablebutton title=\"B\" "
                              "x=\"0\" y=\"0\" w=\"300\" h=\"40\" text=\"Old\" bg-color=\"0xFF202020\" "
                              + inAttributes + "/></components></rootnode>"))
            << Failure();
        auto* button = Component<EditableButton>("B");
        EXPECT_NE(button, nullptr);
        return *button;
    }

    void Type(const std::string& inText) { TestSupport::TypeText(mRoot, inText); }
    void Press(const juce::KeyPress& inKey) { TestSupport::PressKey(mRoot, inKey); }
    static void Settle() { TestSupport::Settle(); }
};

// A window that can carry drags, holding one draggable button.
class DragWindow : public juce::Component, public juce::DragAndDropContainer
{
public:
    DragWindow()
    {
        setSize(300, 100);
        mButton.setBounds(0, 0, 200, 40);
        mButton.SetDraggable(true, "preset row");
        mButton.SetBackgroundColour(juce::Colour(0xFF202020u));
        addAndMakeVisible(mButton);
    }
    ~DragWindow() override { removeChildComponent(&mButton); }

    EditableButton mButton{"Row", false};
};
} // namespace

TEST_F(EditableButtonTest, ALongLabelIsShortenedInTheMiddleOnCharacterBoundaries)
{
    struct Case
    {
        int mLimit;
        std::string mText;
        std::string mDrawn;
    };
    const std::vector<Case> cases{
        {10, "abcdefghij", "abcdefghij"},
        {10, "abcdefghijk", "abcdef...hijk"},
        {4, "abcdefgh", "...efgh"},
        {3, "abcdefgh", "abcdefgh"},
        {1, "abcdefgh", "abcdefgh"},
        // "é" is two bytes: the cut moves back into the head and forward into the tail.
        {6, "a\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", "a...\xC3\xA9\xC3\xA9"},
        {6, "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9" "a", "\xC3\xA9...\xC3\xA9" "a"},
        {0, std::string(300, 'x'), std::string(300, 'x')},
    };
    for (const Case& entry : cases)
    {
        EditableButton button("B", false);
        button.SetDisplayLimit(entry.mLimit);
        button.SetText(entry.mText);
        EXPECT_EQ(button.GetDisplayedLabel(), entry.mDrawn) << entry.mLimit << " " << entry.mText;
        EXPECT_EQ(button.GetText(), entry.mText) << entry.mLimit;
    }
}

TEST_F(EditableButtonTest, ChildButtonsSitInTheirPlacesOnAFortyPixelButton)
{
    EditableButton& button = BuildButton("");
    IconAttributes icon;
    icon.mIconFontFile = "Brevoni.ttf";
    button.SetIconAttributes(icon);
    button.CreateDeleteButton("x");
    button.SetEditButton(std::make_unique<Button>("B edit", false));
    button.SetExpandButton(std::make_unique<Button>("B expand", true));
    button.SetRightElement(std::make_unique<DeclarativeUI::SmartComponent>("B right"));

    EXPECT_EQ(button.GetExpandButton()->getBounds(), juce::Rectangle<int>(2, 5, 30, 30));
    EXPECT_EQ(button.GetDeleteButton()->getBounds(), juce::Rectangle<int>(262, 5, 30, 30));
    EXPECT_EQ(button.GetEditButton()->getBounds(), juce::Rectangle<int>(224, 5, 30, 30));
    EXPECT_EQ(button.GetRightElement()->getBounds(), juce::Rectangle<int>(160, 5, 60, 30));
    EXPECT_EQ(button.GetDeleteButton()->getName(), "B delete");
    // A second delete button is never made.
    Button* first = button.GetDeleteButton();
    button.CreateDeleteButton("y");
    EXPECT_EQ(button.GetDeleteButton(), first);
}

TEST_F(EditableButtonTest, ReturnRenamesAndRestoresWhileEscapeAndFocusLossLeaveTheButtonOff)
{
    TestSupport::DisplayFocusLock focusLock;
    struct Case
    {
        const char* mEnd;
        std::string mLabel;
        bool mState;
    };
    for (const Case& entry : {Case{"return", "Dark", true}, Case{"escape", "Old", false}, Case{"focus", "Old", false}})
    {
        EditableButton& button = BuildButton("editable=\"1\"");
        button.SetRestoreState(true);
        TestSupport::InjectedMouse mouse(mRoot);
        mouse.Click(100, 20);
        Settle();
        ASSERT_NE(button.GetTextBox(), nullptr) << entry.mEnd;
        EXPECT_TRUE(button.GetTextBox()->isVisible()) << entry.mEnd;
        EXPECT_TRUE(button.GetToggleState()) << entry.mEnd;
        Type("Dark");
        if (std::string(entry.mEnd) == "return")
            Press(juce::KeyPress(juce::KeyPress::returnKey));
        else if (std::string(entry.mEnd) == "escape")
            Press(juce::KeyPress(juce::KeyPress::escapeKey));
        else
        {
            button.GetTextBox()->GetEditor().giveAwayKeyboardFocus();
            Settle();
        }
        EXPECT_EQ(button.GetText(), entry.mLabel) << entry.mEnd;
        EXPECT_EQ(button.GetToggleState(), entry.mState) << entry.mEnd;
        EXPECT_FALSE(button.GetTextBox()->isVisible()) << entry.mEnd;
        EXPECT_EQ(button.GetTextBox()->GetText(), "") << entry.mEnd;
    }
}

TEST_F(EditableButtonTest, ADragStartsFromSevenPixelsAndItsReleaseNeitherTogglesNorEdits)
{
    for (const int distance : {6, 7})
    {
        DragWindow window;
        TestSupport::InjectedMouse mouse(window);
        mouse.Down(20, 20);
        mouse.Drag(20.0f + static_cast<float>(distance), 20);
        EXPECT_EQ(window.isDragAndDropActive(), distance >= 7) << distance;
        mouse.Up(20.0f + static_cast<float>(distance), 20);
        Settle();
        EXPECT_EQ(window.mButton.GetToggleState(), distance < 7) << distance;
    }
}
