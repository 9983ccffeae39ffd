// Dialog boxes in windows of their own: the button row and the editor rows, the
// results a modal dialog hands back, the non-modal close through the message queue,
// the values read back by editor name and the name check of the OK/Cancel dialog.
#include "BaselineSupport.h"
#include "BuilderTestSupport.h"

#include "common/DescriptionTestSupport.h"

#include "dialogs/BrevoniDialog.h"
#include "dialogs/OkCancelDialog.h"

#include "basictools/CException.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <optional>

using namespace Brevoni::JuceBrevoniLib;
using namespace Brevoni::JuceBrevoniLib::DeclarativeUI;

namespace
{
constexpr const char* kNoCheck = "";

class DialogTest : public TestSupport::BuilderTest
{
protected:
    BrevoniDialog& Dialog() const { return *Component<BrevoniDialog>("D"); }

    // Opens the dialog modally; the result arrives once the message loop ran.
    void Open(BrevoniDialog& ioDialog)
    {
        mResult.reset();
        ioDialog.RunModal([this](int inResult) { mResult = inResult; });
        ASSERT_NE(ioDialog.GetWindow(), nullptr);
        ASSERT_TRUE(ioDialog.GetWindow()->isCurrentlyModal(false));
    }

    bool Closed(BrevoniDialog& inDialog)
    {
        return RunUntil([&] { return mResult.has_value(); }) && inDialog.GetWindow() == nullptr;
    }

    static void Press(juce::TextEditor& ioEditor, int inKey) { ioEditor.keyPressed(juce::KeyPress(inKey)); }

    static void Type(juce::TextEditor& ioEditor, const juce::String& inText)
    {
        ioEditor.setText(inText, true);
        // Text changes reach the listeners through the message queue.
        juce::MessageManager::getInstance()->runDispatchLoopUntil(20);
    }

    std::optional<int> mResult;
    TestSupport::LogCapture mLog;
};

BrevoniDialog::ButtonCallback Answer(bool inAnswer, int& ioCalls)
{
    return [inAnswer, &ioCalls](BrevoniDialog&) {
        ++ioCalls;
        return inAnswer;
    };
}
} // namespace

TEST_F(DialogTest, TheButtonRowIsRightAlignedAndNarrowsWhenItDoesNotFit)
{
    struct RowCase
    {
        int mWidth;
        int mButtonWidth;
        std::array<int, 3> mX;
    };
    for (const RowCase& row : {RowCase{300, 80, {0, 100, 200}}, RowCase{280, 73, {1, 94, 187}}})
    {
        BrevoniDialog dialog("D", row.mWidth, 120, nullptr, false);
        int calls = 0;
        for (const char* text : {"A", "B", "C"})
            dialog.AddButton(text, Answer(true, calls));
        for (std::size_t i = 0; i < 3; ++i)
            EXPECT_EQ(dialog.GetButton(i).getBounds(), juce::Rectangle<int>(row.mX[i], 93, row.mButtonWidth, 22))
                << row.mWidth << " button " << i;
        EXPECT_EQ(dialog.GetButton(1).getButtonText(), "B");
    }

    OkCancelDialog confirm("C", "Sure?", [](BrevoniDialog&) { return true; }, "", "", nullptr, "");
    EXPECT_FALSE(confirm.GetButton(OkCancelDialog::kDismissButton).isVisible());
    EXPECT_EQ(confirm.GetButton(OkCancelDialog::kDismissButton).getBounds(), juce::Rectangle<int>(100, 173, 80, 22));
    EXPECT_EQ(confirm.GetButton(OkCancelDialog::kCancelButton).getBounds(), juce::Rectangle<int>(200, 173, 80, 22));
    EXPECT_EQ(confirm.GetButton(OkCancelDialog::kOkButton).getBounds(), juce::Rectangle<int>(300, 173, 80, 22));
    EXPECT_EQ(confirm.GetButton(OkCancelDialog::kCancelButton).getButtonText(), "Cancel");
    EXPECT_EQ(confirm.GetButton(OkCancelDialog::kOkButton).getButtonText(), "Ok");
    EXPECT_EQ(confirm.GetDescription().getText(), "Sure?");
}

TEST_F(DialogTest, AnEditorAddedUnderADescriptionOfRemainingHeightStaysAboveTheButtons)
{
    OkCancelDialog save("Save", "Please choose a new name \nfor this velocity curve",
                        [](BrevoniDialog&) { return true; }, "", "", nullptr, "");
    save.AddTextEditor("velcurve", "Name", "Curve 1", nullptr);
    const juce::Rectangle<int> editor = save.GetTextEditor(0).getBounds();
    EXPECT_EQ(editor.getX(), 100);
    EXPECT_EQ(editor.getWidth(), 200);
    EXPECT_EQ(editor.getHeight(), 25);
    EXPECT_LE(editor.getBottom(), save.GetButton(OkCancelDialog::kCancelButton).getY());
    EXPECT_EQ(editor.getY(), save.GetDescription().getBottom() + 5);
    EXPECT_EQ(save.GetEditLength(), 32);

    // An empty description keeps its height: the rows still start below it.
    BrevoniDialog plain("P", 400, 200, nullptr, false);
    plain.SetDescription("Text", 40);
    plain.SetDescription("", 40);
    plain.AddTextEditor("name", "Name", "", [](BrevoniDialog&) {});
    EXPECT_EQ(plain.GetDescription().getWidth(), 0);
    EXPECT_EQ(plain.GetTextEditor(0).getY(), 50);
}

TEST_F(DialogTest, AModalDialogHandsBackHowItWasClosed)
{
    struct CloseCase
    {
        const char* mHow;
        std::function<void(BrevoniDialog&)> mClose;
        int mResult;
        int mClosePressed;
    };
    const CloseCase cases[] = {
        {"close button", [](BrevoniDialog& inDialog) { inDialog.GetWindow()->closeButtonPressed(); }, -1, 1},
        {"Escape",
         [](BrevoniDialog& inDialog) {
             juce::Component& window = *inDialog.GetWindow();
             window.keyPressed(juce::KeyPress(juce::KeyPress::escapeKey));
         },
         0, 0},
        {"accepting button", [](BrevoniDialog& inDialog) { inDialog.GetButton(2).triggerClick(); }, 2, 0},
    };
    for (const CloseCase& close : cases)
    {
        ASSERT_TRUE(BuildInHost(R"(<dialog title="D" x="0" y="0" w="300" h="150" window-title="Choose")"
                                R"( darkening-parent="1"/>)"))
            << mBuilder->GetLastError();
        BrevoniDialog& dialog = Dialog();
        int calls = 0;
        dialog.AddButton("Zero", Answer(false, calls));
        dialog.AddButton("One", Answer(false, calls));
        dialog.AddButton("Two", Answer(true, calls));
        int closePressed = 0;
        SignalSlotEntry entry;
        ASSERT_TRUE(dialog.GetSignal("ButtonClosePressed", entry));
        boost::any_cast<boost::signals2::signal<void()>*>(entry.mValue)->connect([&closePressed] { ++closePressed; });

        Open(dialog);
        EXPECT_EQ(dialog.GetWindow()->getName(), "Choose") << close.mHow;
        EXPECT_EQ(dialog.GetWindow()->getBackgroundColour(), juce::Colour(0xFF27272Du));
        EXPECT_TRUE(dialog.GetTransparentPanel().isVisible());
        EXPECT_EQ(dialog.GetTransparentPanel().getBounds(), juce::Rectangle<int>(0, 0, 800, 500));
        EXPECT_EQ(dialog.GetTransparentPanel().GetBackgroundColour(), juce::Colour(0x7F000000u));
        close.mClose(dialog);
        ASSERT_TRUE(Closed(dialog)) << close.mHow;
        EXPECT_EQ(*mResult, close.mResult) << close.mHow;
        EXPECT_EQ(closePressed, close.mClosePressed) << close.mHow;
        EXPECT_FALSE(dialog.GetTransparentPanel().isVisible()) << close.mHow;
        EXPECT_FALSE(dialog.isVisible()) << close.mHow;
    }
}

TEST_F(DialogTest, AButtonThatRefusesKeepsTheModalDialogOpen)
{
    BrevoniDialog dialog("D", 300, 150, nullptr, false);
    int refusals = 0;
    dialog.AddButton("Refuse", Answer(false, refusals));
    Open(dialog);
    dialog.GetButton(0).triggerClick();
    ASSERT_TRUE(RunUntil([&] { return refusals == 1; }));
    juce::MessageManager::getInstance()->runDispatchLoopUntil(50);
    EXPECT_FALSE(mResult.has_value());
    ASSERT_NE(dialog.GetWindow(), nullptr);
    EXPECT_TRUE(dialog.GetWindow()->isCurrentlyModal(false));

    // Reopened after closing, it works as the first time.
    dialog.SwitchToNotVisible("");
    ASSERT_TRUE(Closed(dialog));
    Open(dialog);
    dialog.SwitchToNotVisible("");
    ASSERT_TRUE(Closed(dialog));
    EXPECT_EQ(*mResult, -1);
}

TEST_F(DialogTest, ANonModalDialogClosesOnlyWhenHiddenAndAfterThePostedMessage)
{
    ASSERT_TRUE(BuildInHost(R"(<dialog title="D" x="0" y="0" w="300" h="150" window-title="Edit" modal="0"/>)"))
        << mBuilder->GetLastError();
    BrevoniDialog& dialog = Dialog();
    int calls = 0;
    dialog.AddButton("Apply", Answer(true, calls));
    dialog.AddTextEditor("name", "Name", "first", [](BrevoniDialog&) {});
    int hidden = 0;
    SignalSlotEntry entry;
    ASSERT_TRUE(dialog.GetSignal("IsNotVisible", entry));
    boost::any_cast<boost::signals2::signal<void()>*>(entry.mValue)->connect([&hidden] { ++hidden; });

    dialog.SwitchToVisible("");
    juce::DialogWindow* window = dialog.GetWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->isCurrentlyModal(false));
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->isAlwaysOnTop());
    EXPECT_EQ(window->getBackgroundColour(), AColour::GetInstance()->GetColour("window-bg"));

    dialog.GetButton(0).triggerClick();
    ASSERT_TRUE(RunUntil([&] { return calls == 1; }));
    EXPECT_EQ(dialog.GetWindow(), window);

    dialog.GetTextEditor(0).setText("second");
    dialog.SwitchToNotVisible("");
    // Hidden at once, deleted only when the posted message is handled.
    EXPECT_EQ(dialog.GetWindow(), window);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(dialog.GetAttributeValue("name"), "second");
    EXPECT_EQ(hidden, 0);
    ASSERT_TRUE(RunUntil([&] { return dialog.GetWindow() == nullptr; }));
    EXPECT_EQ(hidden, 1);
}

TEST_F(DialogTest, ValuesExistOnlyOnceTheDialogClosed)
{
    BrevoniDialog dialog("Named", 300, 150, nullptr, false);
    dialog.AddTextEditor("x", "X", "typed", [](BrevoniDialog&) {});
    EXPECT_EQ(dialog.GetAttributeValue("x"), "");
    EXPECT_TRUE(mLog.Has("gui", "error", "Attribute x not found for dialog Named",
                         "Brevoni::JuceBrevoniLib::BrevoniDialog::GetAttributeValue"));
    Open(dialog);
    dialog.GetWindow()->closeButtonPressed();
    ASSERT_TRUE(Closed(dialog));
    EXPECT_EQ(dialog.GetAttributeValue("x"), "typed");
}

TEST_F(DialogTest, ADialogDestroyedWhileOpenClosesItsWindowWithoutCallingBack)
{
    const int windowsBefore = juce::Desktop::getInstance().getNumComponents();
    auto dialog = std::make_unique<BrevoniDialog>("D", 300, 150, nullptr, false);
    Open(*dialog);
    EXPECT_EQ(juce::Desktop::getInstance().getNumComponents(), windowsBefore + 1);
    dialog.reset();
    EXPECT_EQ(juce::Desktop::getInstance().getNumComponents(), windowsBefore);
    juce::MessageManager::getInstance()->runDispatchLoopUntil(50);
    EXPECT_FALSE(mResult.has_value());
    EXPECT_EQ(juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
}

TEST_F(DialogTest, OkAcceptsOnlyAValidNameAndShowsWhyNot)
{
    struct NameCase
    {
        juce::String mName;
        const char* mError;
    };
    const juce::String accented = juce::String::repeatedString(juce::String::fromUTF8("\xC3\xA9"), 17);
    const NameCase cases[] = {
        {"a/b", "Please use alphanumeric characters or any of ' _-.&(){}[]'"},
        {accented, "The name's length cannot exceed 32 characters"},
        {"My curve (2)", kNoCheck},
    };
    for (const NameCase& name : cases)
    {
        int accepted = 0;
        OkCancelDialog save("Save", "Please choose a name", Answer(true, accepted), "", "", nullptr, "");
        save.AddTextEditor("velcurve", "Name", "", nullptr);
        Open(save);
        juce::TextEditor& editor = save.GetTextEditor(0);
        Type(editor, name.mName);
        Press(editor, juce::KeyPress::returnKey);
        if (std::string(name.mError).empty())
        {
            ASSERT_TRUE(Closed(save)) << name.mName;
            EXPECT_EQ(*mResult, 2);
            EXPECT_EQ(accepted, 1);
            EXPECT_EQ(save.GetAttributeValue("velcurve"), name.mName.toStdString());
            continue;
        }
        juce::TextButton& ok = save.GetButton(OkCancelDialog::kOkButton);
        ASSERT_TRUE(RunUntil([&] { return !ok.isEnabled(); })) << name.mName;
        EXPECT_EQ(accepted, 0);
        juce::Label& description = save.GetDescription();
        EXPECT_EQ(description.getText(), name.mError);
        EXPECT_EQ(description.findColour(juce::Label::textColourId), juce::Colour(0xFFFF0000u));
        EXPECT_TRUE(description.getFont().isBold());
        EXPECT_EQ(description.getHeight(), 30);
        EXPECT_NE(save.GetWindow(), nullptr);

        // Clearing leaves "Ok" off; one character turns it on again.
        Type(editor, "");
        EXPECT_FALSE(ok.isEnabled());
        Type(editor, "b");
        EXPECT_TRUE(ok.isEnabled());
        save.SwitchToNotVisible("");
        ASSERT_TRUE(Closed(save));
    }
}

TEST_F(DialogTest, EscapeInTheEditorCancelsWithoutCheckingAndReturnOnNothingDoesNothing)
{
    int accepted = 0;
    OkCancelDialog save("Save", "Name?", Answer(true, accepted), "Save", "Keep", nullptr, "");
    EXPECT_EQ(save.GetButton(OkCancelDialog::kOkButton).getButtonText(), "Save");
    EXPECT_EQ(save.GetButton(OkCancelDialog::kCancelButton).getButtonText(), "Keep");
    save.AddTextEditor("name", "Name", "", nullptr);
    Open(save);
    juce::TextEditor& editor = save.GetTextEditor(0);
    Press(editor, juce::KeyPress::returnKey);
    juce::MessageManager::getInstance()->runDispatchLoopUntil(50);
    EXPECT_FALSE(mResult.has_value());
    EXPECT_EQ(save.GetDescription().getText(), "Name?");

    Type(editor, "a/b");
    Press(editor, juce::KeyPress::escapeKey);
    ASSERT_TRUE(Closed(save));
    EXPECT_EQ(*mResult, 1);
    EXPECT_EQ(accepted, 0);
    EXPECT_EQ(save.GetDescription().getText(), "Name?");
}

TEST_F(DialogTest, TheDescriptionsOfDialogsAreChecked)
{
    ASSERT_TRUE(BuildInHost(R"(<okcanceldialog title="D" x="0" y="0" w="400" h="200" window-title="Sure"
                               label="Delete it?"/>)"))
        << mBuilder->GetLastError();
    auto* confirm = Component<OkCancelDialog>("D");
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(confirm->GetWindowTitle(), "Sure");
    EXPECT_EQ(confirm->GetDescription().getText(), "Delete it?");
    EXPECT_TRUE(confirm->IsModal());

    ASSERT_TRUE(BuildInHost(R"(<dialog title="D" x="0" y="0" w="400" h="200" window-title="T" padding-w="50"
                               edit-length="12" modal="0" darkening-parent="0"/>)"))
        << mBuilder->GetLastError();
    EXPECT_FALSE(Dialog().IsModal());
    EXPECT_EQ(Dialog().GetEditLength(), 12);
    EXPECT_EQ(Dialog().GetTransparentPanel().GetBackgroundColour(), juce::Colour(0x00FFFFFFu));
    Dialog().AddTextEditor("e", "E", "", [](BrevoniDialog&) {});
    EXPECT_EQ(Dialog().GetTextEditor(0).getBounds().getX(), 50);
    EXPECT_EQ(Dialog().GetEditLength(), 32);

    for (const char* element : {"dialog", "okcanceldialog"})
    {
        EXPECT_FALSE(BuildInHost(std::string("<") + element + R"( title="D" x="0" y="0" w="400" h="200"/>)"));
        EXPECT_EQ(Failure(), "Attribute (window-title) required not defined") << element;
    }

    juce::Component plain;
    BrevoniDialog orphan("Orphan", 100, 100, nullptr, false);
    plain.addChildComponent(orphan);
    try
    {
        orphan.UpdateAfterChildrenLoading();
        ADD_FAILURE() << "a plain parent accepted";
    }
    catch (const Brevoni::CException& inError)
    {
        const std::string text = inError.what();
        EXPECT_NE(text.find("The parent component of toplevel Orphan should be a smartcomponent"), std::string::npos)
            << inError.what();
    }
}

TEST_F(DialogTest, TheNameDialogLooksAsRecorded)
{
    OkCancelDialog save("Save", "Please choose a new name \nfor this velocity curve",
                        [](BrevoniDialog&) { return true; }, "", "", nullptr, "");
    save.SetWindowTitle("Save current velocity curve");
    save.AddTextEditor("velcurve", "Name", "Curve 1", nullptr);
    Open(save);
    // Whether the editor got the keyboard focus depends on the display's other windows.
    save.GetTextEditor(0).giveAwayKeyboardFocus();
    save.GetTextEditor(0).setCaretPosition(0);
    juce::DialogWindow& window = *save.GetWindow();
    TestSupport::ExpectLikeBaseline(window.createComponentSnapshot(window.getLocalBounds(), true, 1.0f),
                                    "okcancel-dialog");
    save.SwitchToNotVisible("");
    ASSERT_TRUE(Closed(save));
}
