#pragma once

// The panel tests' stage: the test instrument in an initialised edit controller
// with a recording host handler, and fragments of a UI description built by the
// controller's own builder, so that every widget and action reads and writes the
// live parameters through the real parameter controllers. The panel's root can be
// put in a window of its own and receive mouse events through its peer. Every test
// gets its own resources folder, data root and log.

#include "RecordingHostHandler.h"
#include "SignalRecorder.h"
#include "SlotProbe.h"

#include "editcontroller/PanelControllerTestSupport.h"

#include "DeclarativeUI/smart/SmartComponent.h"
#include "GUI/VozedUIBuilder.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Brevoni::WrapperLib::Testing
{
class ActionPanelTest : public testing::Test
{
protected:
    enum class Button
    {
        Left,
        Right
    };

    ActionPanelTest();
    // Over another instrument description than the shared test instrument.
    explicit ActionPanelTest(const std::filesystem::path& inInstrument);
    ~ActionPanelTest() override;

    // Builds the components (inside a 400 x 300 panel) and the actions of a
    // description; false when the build fails, with the reason in BuildError().
    bool Build(const std::string& inComponents, const std::string& inActions);
    // A whole description file, fixtures included; its name ends in "_gui.xml".
    bool BuildFile(const std::filesystem::path& inPath);
    // A description of the fixtures folder of the test binary's room.
    bool BuildFixture(const std::string& inName)
    {
        return BuildFile(std::filesystem::path(TARSINE_TEST_SOURCE_DIR) / "fixtures" / inName);
    }
    const std::string& BuildError() const;
    PanelController& Controller() const { return *mController; }
    // The builder of the last build, for actions a test makes by hand after it.
    VozedUIBuilder& Builder() const { return *mBuilder; }

    JuceBrevoniLib::DeclarativeUI::SmartComponent& Component(const std::string& inTitle) const;
    SlotProbe& Probe(const std::string& inTitle) const;
    JuceBrevoniLib::DeclarativeUI::ISmartComponentListener& Action(const std::string& inTitle) const;
    template <typename Registry>
    Registry& ActionAs(const std::string& inTitle) const
    {
        auto* action = dynamic_cast<Registry*>(&Action(inTitle));
        if (action == nullptr)
            throw std::runtime_error("action " + inTitle + " is not of the type asked for");
        return *action;
    }

    // Whether a line with that text was logged on that channel.
    bool Logged(const std::string& inChannel, const std::string& inText) const;

    // The test instrument's parameters by name.
    uint32_t Id(const std::string& inName) const;
    float Value(const std::string& inName) const;
    std::vector<uint8_t> Data(const std::string& inName) const;
    // Changes that come from outside the panel: the host's automation, the processor's data.
    void SetFromHost(const std::string& inName, float inValue);
    void SetDataFromProcessor(const std::string& inName, const std::vector<uint8_t>& inBytes);

    // Lets the controller's message thread take what was posted meanwhile: an action's
    // gestures end once the action is over.
    void FinishAction();
    // Empty when every parameter the host was asked to perform came in one gesture of
    // its own: one begin, its edits, one end; else what was wrong, with the calls.
    static std::string GestureFault(const std::vector<std::string>& inCalls);

    // The panel's root in a window of its own, then mouse events through its peer at
    // panel coordinates; a drag and an up continue the press of the same button.
    void ShowWindow();
    void MouseDown(float inX, float inY, Button inButton);
    void MouseDrag(float inX, float inY, Button inButton);
    void MouseUp(float inX, float inY);

    // Called on every new builder before it builds, for fixtures that build another
    // kind of view than the instrument's own.
    virtual void PrepareBuilder(VozedUIBuilder& /*ioBuilder*/) {}

    std::filesystem::path mRoot;
    std::filesystem::path mResources;
    LogCapture mLog;
    RecordingHostHandler mHandler;

private:
    void WriteResource(const std::string& inName, const std::string& inText);
    void SendMouse(float inX, float inY, juce::ModifierKeys inModifiers);

    std::unique_ptr<TestSupport::ScopedDataRoot> mDataRoot;
    Steinberg::IPtr<PanelController> mController;
    // The builder's components hang under the root; the builder goes first.
    std::unique_ptr<JuceBrevoniLib::DeclarativeUI::SmartComponent> mPanel;
    std::unique_ptr<VozedUIBuilder> mBuilder;
    int mNbBuilds = 0;
    juce::ComponentPeer* mPeer = nullptr;
    juce::int64 mMouseTime = 0;
    // The controller runs a message thread of its own; the test works as if on it
    // while it holds this lock.
    std::optional<juce::MessageManagerLock> mLock;
};
} // namespace Brevoni::WrapperLib::Testing
