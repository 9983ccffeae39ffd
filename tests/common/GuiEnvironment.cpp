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
    }

    void TearDown() override
    {
        mJuceGui.reset();
        juce::JUCEApplicationBase::createInstance = nullptr;
    }

private:
    std::unique_ptr<juce::ScopedJuceInitialiser_GUI> mJuceGui;
};

[[maybe_unused]] testing::Environment* const sGuiEnvironment = testing::AddGlobalTestEnvironment(new GuiEnvironment);
} // namespace
