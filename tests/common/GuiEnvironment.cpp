#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace
{
// Interface tests need JUCE's interface and message loop as the plug-in and the
// updater have them.
// JUCE treats a process with an application factory as a program: it then handles
// X errors itself (without a window manager some window properties are refused),
// where otherwise Xlib would end the process. The factory is never called. Tests
// delete their own singletons before the interface stops.
class GuiEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        juce::JUCEApplicationBase::createInstance = []() -> juce::JUCEApplicationBase* { return nullptr; };
        mJuceGui = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
        ParkPointer();
    }

    void TearDown() override
    {
        mJuceGui.reset();
        juce::JUCEApplicationBase::createInstance = nullptr;
    }

private:
    // The suite's binaries share one display, whose pointer X starts in its
    // middle: over the windows tests open at its top left corner. Another test's
    // window mapped or unmapped there sends the windows beneath crossing events
    // at that real pointer, which move a test's injected mouse off what it is
    // hovering. In the display's far corner it is outside every test's window.
    static void ParkPointer()
    {
        if (const juce::Displays::Display* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay())
            juce::Desktop::setMousePosition(display->totalArea.getBottomRight() - juce::Point<int>(1, 1));
    }

    std::unique_ptr<juce::ScopedJuceInitialiser_GUI> mJuceGui;
};

[[maybe_unused]] testing::Environment* const sGuiEnvironment = testing::AddGlobalTestEnvironment(new GuiEnvironment);
} // namespace
