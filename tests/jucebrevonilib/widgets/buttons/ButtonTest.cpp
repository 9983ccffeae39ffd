// Push and toggle buttons built from descriptions by the real builder, pressed
// through the window's peer.
#include "BuilderTestSupport.h"
#include "InjectedMouse.h"

#include "look/AFont.h"
#include "DeclarativeUI/signals/SignalSlotEntry.h"
#include "widgets/buttons/Button.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <utility>
#include <memory>
#include <string>
#include <vector>

using namespace Brevoni::JuceBrevoniLib;
using namespace Brevoni::JuceBrevoniLib::DeclarativeUI;
using testing::ElementsAre;
using testing::HasSubstr;

namespace
{
// Everything a button tells, in the order it tells it: its signals and what its
// listener hears.
class ButtonJournal : public ISmartComponentListener
{
public:
    explicit ButtonJournal(Button& ioButton) : ISmartComponentListener("Journal"), mButton(ioButton)
    {
        for (const char* name : {"ToggleStateChanged", "ToggleStateChangedInverted", "ToggleStatus"})
            Connect<void(int)>(name,
                               [this, name](int inValue) { Add(std::string(name) + " " + std::to_string(inValue)); });
        for (const char* name : {"ToggleOn", "ToggleOff"})
            Connect<void()>(name, [this, name] { Add(name); });
        mButton.AddListener(this);
    }
    ~ButtonJournal() override { mButton.RemoveListener(this); }

    void onSmartComponentClicked(SmartComponent*, const juce::MouseEvent&) override
    {
        Add(std::string("clicked, state ") + (mButton.GetToggleState() ? "1" : "0"));
    }
    void OnButtonStateChanged(SmartComponent*) override { Add("listener"); }

    std::vector<std::string> Take() { return std::exchange(mEntries, {}); }

private:
    template <typename Signature>
    void Connect(const std::string& inName, std::function<Signature> inSlot)
    {
        SignalSlotEntry entry;
        ASSERT_TRUE(mButton.GetSignal(inName, entry)) << inName;
        (*boost::any_cast<boost::signals2::signal<Signature>*>(entry.mValue)).connect(inSlot);
    }
    void Add(const std::string& inEntry) { mEntries.push_back(inEntry); }

    Button& mButton;
    std::vector<std::string> mEntries;
};

// Slots are called the way a connection calls them.
template <typename Signature, typename... Args>
void CallSlot(Slots& ioOwner, const std::string& inName, Args... inArgs)
{
    SignalSlotEntry entry;
    ASSERT_TRUE(ioOwner.GetSlot(inName, entry)) << inName;
    boost::any_cast<std::function<Signature>>(entry.mValue)(inArgs...);
}

class ButtonTest : public TestSupport::BuilderTest
{
protected:
    bool BuildButtons(const std::string& inElements)
    {
        return BuildText("<rootnode><components x=\"0\" y=\"0\" w=\"PW\" h=\"PH\">" + inElements
                         + "</components></rootnode>");
    }

    Button& Get(const std::string& inTitle)
    {
        auto* button = Component<Button>(inTitle);
        EXPECT_NE(button, nullptr) << inTitle;
        return *button;
    }

    // Pixels of the component as it paints itself alone.
    static juce::Image Render(juce::Component& ioComponent)
    {
        juce::Image image(juce::Image::ARGB, ioComponent.getWidth(), ioComponent.getHeight(), true);
        juce::Graphics graphics(image);
        ioComponent.paintEntireComponent(graphics, true);
        return image;
    }

    void WriteImage(const std::string& inRelativePath, const juce::Image& inImage) const
    {
        juce::FileOutputStream stream{juce::File(mScratch.WriteFile(inRelativePath, ""))};
        ASSERT_TRUE(stream.openedOk());
        stream.truncate();
        juce::PNGImageFormat().writeImageToStream(inImage, stream);
    }

    TestSupport::ScratchFolder mScratch;
};
} // namespace

TEST_F(ButtonTest, APushButtonIsOnWhilePressedAndAToggleFlipsOnlyOnAReleaseOverIt)
{
    ASSERT_TRUE(BuildButtons("<button title=\"Mono\" x=\"0\" y=\"0\" w=\"100\" h=\"40\" bg-color=\"0xFF202020\" "
                             "monostable=\"1\"/>"
                             "<button title=\"Toggle\" x=\"0\" y=\"50\" w=\"100\" h=\"40\" "
                             "bg-color=\"0xFF202020\"/>"))
        << mBuilder->GetLastError();
    ButtonJournal mono(Get("Mono"));
    ButtonJournal toggle(Get("Toggle"));
    TestSupport::InjectedMouse mouse(mRoot);

    // The push button reports its click at the press, already on.
    mouse.Down(50, 20);
    EXPECT_THAT(mono.Take(), ElementsAre("ToggleStateChanged 1", "ToggleStateChangedInverted 0", "ToggleOn", "listener",
                                         "ToggleStatus 1", "clicked, state 1"));
    mouse.Drag(300, 200);
    mouse.Up(300, 200);
    EXPECT_THAT(mono.Take(), ElementsAre("ToggleStateChanged 0", "ToggleStateChangedInverted 1", "ToggleOff",
                                         "listener", "ToggleStatus 0"));
    EXPECT_FALSE(Get("Mono").GetToggleState());

    mouse.Pause();
    mouse.Down(50, 70);
    mouse.Drag(300, 200);
    mouse.Up(300, 200);
    EXPECT_TRUE(toggle.Take().empty());
    EXPECT_FALSE(Get("Toggle").GetToggleState());

    // A click flips the toggle before its listeners hear of the click.
    mouse.Pause();
    mouse.Click(50, 70);
    EXPECT_THAT(toggle.Take(), ElementsAre("ToggleStateChanged 1", "ToggleStateChangedInverted 0", "ToggleOn",
                                           "listener", "ToggleStatus 1", "clicked, state 1"));
}

TEST_F(ButtonTest, ARightClickOnlyToggleIgnoresTheLeftButtonButReportsItsClick)
{
    ASSERT_TRUE(BuildButtons("<button title=\"R\" x=\"0\" y=\"0\" w=\"100\" h=\"40\" bg-color=\"0xFF202020\" "
                             "right-click-only=\"1\"/>"))
        << mBuilder->GetLastError();
    ButtonJournal journal(Get("R"));
    TestSupport::InjectedMouse mouse(mRoot);

    mouse.Click(50, 20);
    EXPECT_THAT(journal.Take(), ElementsAre("clicked, state 0"));
    mouse.Pause();
    mouse.RightClick(50, 20);
    EXPECT_THAT(journal.Take(), ElementsAre("ToggleStateChanged 1", "ToggleStateChangedInverted 0", "ToggleOn",
                                            "listener", "ToggleStatus 1", "clicked, state 1"));
}

TEST_F(ButtonTest, SlotsSetTheStateAndTellOnlyRealChanges)
{
    ASSERT_TRUE(BuildButtons("<button title=\"B\" x=\"0\" y=\"0\" w=\"100\" h=\"40\" text=\"Play\" "
                             "text-active=\"Stop\"/>"))
        << mBuilder->GetLastError();
    Button& button = Get("B");
    ButtonJournal journal(button);

    CallSlot<void()>(button, "SwitchOn");
    EXPECT_THAT(journal.Take(), ElementsAre("ToggleStateChanged 1", "ToggleStateChangedInverted 0", "ToggleOn",
                                            "listener", "ToggleStatus 1"));
    EXPECT_EQ(button.GetText(), "Stop");
    CallSlot<void()>(button, "SwitchOn");
    EXPECT_THAT(journal.Take(), ElementsAre("ToggleStatus 1"));

    CallSlot<void(double)>(button, "ChangeToggleStateBasedOnMiddle", 0.5);
    EXPECT_FALSE(button.GetToggleState());
    EXPECT_EQ(button.GetText(), "Play");
    CallSlot<void(double)>(button, "ChangeToggleStateBasedOnMiddle", 0.51);
    EXPECT_TRUE(button.GetToggleState());

    // A text set while off waits for the off state.
    CallSlot<void(const std::string&)>(button, "SetTextInactive", std::string("Rec"));
    EXPECT_EQ(button.GetText(), "Stop");
    CallSlot<void()>(button, "InverseToggleState");
    EXPECT_EQ(button.GetText(), "Rec");
}

TEST_F(ButtonTest, StateImagesComeFromOneBaseAndTheirTransparentPixelsAreNoHit)
{
    UseResources(mScratch.Folder());
    // Each image its own colour; the left half of the off image is see-through.
    mScratch.WritePng("btn/playOn.png", 20, 10, juce::Colours::red);
    mScratch.WritePng("btn/playHoverOn.png", 20, 10, juce::Colours::green);
    mScratch.WritePng("btn/playHoverOff.png", 20, 10, juce::Colours::blue);
    juce::Image off(juce::Image::ARGB, 20, 10, true);
    off.clear({10, 0, 10, 10}, juce::Colours::yellow);
    WriteImage("btn/playOff.png", off);
    mScratch.WritePng("btn/stopOn.png", 20, 10, juce::Colours::red);
    mScratch.WritePng("btn/stopOff.png", 20, 10, juce::Colours::yellow);

    ASSERT_TRUE(BuildButtons("<button title=\"Play\" x=\"0\" y=\"0\" w=\"20\" h=\"10\" img-path=\"btn/play\"/>"
                             "<button title=\"Solid\" x=\"0\" y=\"20\" w=\"20\" h=\"10\" "
                             "img-path=\"btn/play\" alpha-hit-test=\"0\"/>"
                             "<button title=\"Stop\" x=\"0\" y=\"40\" w=\"20\" h=\"10\" img-path=\"btn/stop\" "
                             "no-hover-img=\"1\"/>"))
        << mBuilder->GetLastError();
    Button& play = Get("Play");
    const std::vector<std::pair<std::string, juce::Colour>> images{{"img-on", juce::Colours::red},
                                                                   {"img-hover-on", juce::Colours::green},
                                                                   {"img-hover-off", juce::Colours::blue},
                                                                   {"img-off", juce::Colours::yellow}};
    for (const auto& [key, colour] : images)
    {
        ASSERT_NE(play.GetImage(key), nullptr) << key;
        EXPECT_EQ(play.GetImage(key)->getPixelAt(15, 5), colour) << key;
    }
    EXPECT_EQ(Get("Stop").GetImage("img-hover-on")->getPixelAt(5, 5), juce::Colours::red);

    EXPECT_FALSE(play.hitTest(2, 5));
    EXPECT_TRUE(play.hitTest(15, 5));
    EXPECT_TRUE(Get("Solid").hitTest(2, 5));
    // On, the opaque on image is hit everywhere.
    play.SetToggleState(true);
    EXPECT_TRUE(play.hitTest(2, 5));

    // Without its hover images the base is refused.
    EXPECT_FALSE(BuildButtons("<button title=\"Stop\" x=\"0\" y=\"0\" w=\"20\" h=\"10\" img-path=\"btn/stop\"/>"));
    EXPECT_THAT(mBuilder->GetLastError(), HasSubstr("Can't find image for button Stop"));
}

TEST_F(ButtonTest, ADisabledButtonShowsItsDisabledLookAndIgnoresPresses)
{
    UseResources(mScratch.Folder());
    mScratch.WritePng("btn/onOn.png", 20, 10, juce::Colours::red);
    mScratch.WritePng("btn/onOff.png", 20, 10, juce::Colours::red);
    mScratch.WritePng("btn/grey.png", 20, 10, juce::Colours::green);
    ASSERT_TRUE(BuildButtons("<button title=\"Own\" x=\"0\" y=\"0\" w=\"20\" h=\"10\" img-path=\"btn/on\" "
                             "no-hover-img=\"1\" img-disable=\"btn/grey.png\" disable-color=\"0x00000000\" "
                             "disable=\"1\"/>"
                             "<button title=\"Tinted\" x=\"0\" y=\"20\" w=\"20\" h=\"10\" img-path=\"btn/on\" "
                             "no-hover-img=\"1\" disable-color=\"0xFF0000FF\" disable=\"1\"/>"))
        << mBuilder->GetLastError();
    EXPECT_EQ(Render(Get("Own")).getPixelAt(10, 5), juce::Colours::green);
    EXPECT_EQ(Render(Get("Tinted")).getPixelAt(10, 5), juce::Colour(0xFF0000FFu));

    ButtonJournal journal(Get("Tinted"));
    TestSupport::InjectedMouse mouse(mRoot);
    mouse.Click(10, 25);
    EXPECT_FALSE(Get("Tinted").GetToggleState());
    EXPECT_TRUE(journal.Take().empty());
}

TEST_F(ButtonTest, TheIconSitsRightAlignedInItsBoxBeforeTheText)
{
    UseResources(TARSINE_RESOURCES_DIR);
    // A glyph whose advance rounds up to 20 pixels.
    const std::string glyph = "\xef\x80\x87";
    const juce::Font reference = AFont::GetInstance()->GetFont("fontawesome-webfont.ttf").withHeight(100.0f);
    const float advance = reference.getStringWidthFloat(juce::String::fromUTF8(glyph.c_str()));
    ASSERT_GT(advance, 0.0f);
    const std::string size = std::to_string(19.5f * 100.0f / advance);

    ASSERT_TRUE(BuildButtons("<icon-button title=\"I\" x=\"0\" y=\"0\" w=\"100\" h=\"30\" text=\"Ab\" "
                             "text-justify=\"l\" text-color=\"0xFFFFFFFF\" bg-color=\"0x00000000\" "
                             "icon-fontsize=\""
                             + size + "\" icon-text=\"" + glyph + "\"/>"
                             "<icon-button title=\"M\" x=\"0\" y=\"40\" w=\"100\" h=\"30\" text=\"Ab\" "
                             "icon-margin=\"4\" icon-fontsize=\""
                             + size + "\" icon-text=\"" + glyph + "\"/>"))
        << mBuilder->GetLastError();
    Button& button = Get("I");
    const IconAttributes& icon = button.GetIcon();
    EXPECT_NEAR(icon.mX, 0.0f, 1e-6f);
    EXPECT_NEAR(icon.mW, 0.28f, 1e-5f);
    // A margin given in pixels is a fraction of the width once laid out.
    EXPECT_NEAR(Get("M").GetIcon().mMarginBefore, 0.04f, 1e-6f);
    EXPECT_NEAR(Get("M").GetIcon().mW, 0.24f, 1e-5f);

    // Ink columns: the glyph ends at 28 and starts after 8; the text starts at 36.
    const juce::Image pixels = Render(button);
    std::vector<int> inked;
    for (int x = 0; x < pixels.getWidth(); ++x)
        for (int y = 0; y < pixels.getHeight(); ++y)
            if (pixels.getPixelAt(x, y).getAlpha() > 64)
            {
                inked.push_back(x);
                break;
            }
    ASSERT_FALSE(inked.empty());
    const auto inRange = [&](int inFrom, int inTo) {
        return std::count_if(inked.begin(), inked.end(), [&](int inX) { return inX >= inFrom && inX <= inTo; });
    };
    EXPECT_EQ(inRange(0, 7), 0);
    EXPECT_GT(inRange(8, 28), 0);
    EXPECT_EQ(inRange(29, 35), 0);
    EXPECT_GT(inRange(36, 99), 0);
}

TEST_F(ButtonTest, BadAttributesStopTheBuildWithTheirMessage)
{
    struct Case
    {
        std::string mElement;
        std::string mMessage;
    };
    const std::vector<Case> cases{
        {"<button title=\"B\" x=\"0\" y=\"0\" w=\"10\" h=\"10\" text-color-active=\"0x00FFFFFF\"/>",
         "Cannot use transparentwhite colour for attribute text-color-active on component buttonas it is the default "
         "value"},
        {"<button title=\"B\" x=\"0\" y=\"0\" w=\"10\" h=\"10\" hover-active-color=\"0x00FFFFFF\"/>",
         "Cannot use transparentwhite colour for attribute hover-active-color on component buttonas it is the default "
         "value"},
        {"<icon-button title=\"I\" x=\"0\" y=\"0\" w=\"10\" h=\"10\" icon-x=\"2\" icon-margin=\"3\"/>",
         "icon-button: icon-[x/y/w/h] incompatible with icon-margin, vertical-icon and text-before-icon."},
        {"<icon-button title=\"I\" x=\"0\" y=\"0\" w=\"10\" h=\"10\" icon-margin=\"3\" "
         "icon-margin-after=\"2\"/>",
         "icon-button: Can't set icon-margin if icon-margin-before or icon-margin-after is set."},
        {"<button title=\"B\" x=\"0\" y=\"0\" w=\"10\" h=\"10\" monostable=\"yes\"/>", "monostable"},
    };
    for (const Case& test : cases)
    {
        EXPECT_FALSE(BuildButtons(test.mElement)) << test.mElement;
        EXPECT_THAT(mBuilder->GetLastError(), HasSubstr(test.mMessage)) << test.mElement;
    }
}
