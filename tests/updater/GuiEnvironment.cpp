#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace
{
// The window tests need JUCE's interface and message loop, as the program has them.
class GuiEnvironment : public testing::Environment
{
public:
    void SetUp() override { mJuceGui = std::make_unique<juce::ScopedJuceInitialiser_GUI>(); }
    void TearDown() override { mJuceGui.reset(); }

private:
    std::unique_ptr<juce::ScopedJuceInitialiser_GUI> mJuceGui;
};

[[maybe_unused]] testing::Environment* const sGuiEnvironment = testing::AddGlobalTestEnvironment(new GuiEnvironment);
} // namespace
