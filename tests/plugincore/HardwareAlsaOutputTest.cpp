#include "HardwareTestSupport.h"

#include <juce_audio_devices/juce_audio_devices.h>

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <random>
#include <string>
#include <vector>

namespace Brevoni::WrapperLib
{
namespace
{
using Testing::Frame;

constexpr const char* kSequencerDevice = "/dev/snd/seq";

// Collects the system-exclusive messages that reach a port, from JUCE's MIDI thread.
class SysExCollector : public juce::MidiInputCallback
{
public:
    void handleIncomingMidiMessage(juce::MidiInput*, const juce::MidiMessage& inMessage) override
    {
        if (!inMessage.isSysEx())
            return;
        const uint8_t* data = inMessage.getRawData();
        std::lock_guard<std::mutex> lock(mMutex);
        mFrames.emplace_back(data, data + inMessage.getRawDataSize());
        mArrived.notify_all();
    }

    // The frames once inCount have arrived, or whatever came within the time limit.
    std::vector<Frame> WaitFor(std::size_t inCount)
    {
        std::unique_lock<std::mutex> lock(mMutex);
        mArrived.wait_for(lock, std::chrono::seconds(5), [&] { return mFrames.size() >= inCount; });
        return mFrames;
    }

private:
    std::mutex mMutex;
    std::condition_variable mArrived;
    std::vector<Frame> mFrames;
};

// The manager on the system's own MIDI outputs: a port this test creates stands for
// the controller, found by name and opened through the ALSA sequencer like a device.
TEST(HardwareAlsaOutputTest, FramesReachARealSequencerPort)
{
    if (::access(kSequencerDevice, R_OK | W_OK) != 0)
        GTEST_SKIP() << "No ALSA sequencer on this machine (" << kSequencerDevice
                     << " missing or not accessible): load snd-seq (and snd-virmidi) to run this test.";

    std::random_device random;
    const std::string portName = "Tactal Loopback " + std::to_string(random() % 100000);
    SysExCollector collector;
    std::unique_ptr<juce::MidiInput> controllerSide = juce::MidiInput::createNewDevice(portName, &collector);
    if (controllerSide == nullptr)
        GTEST_SKIP() << "The ALSA sequencer refused a port for the test controller.";
    controllerSide->start();

    Testing::MidiTempFolder folder;
    Testing::FakeParams params;
    params.Add("Level", 7, 0.5f);
    const std::string path = folder.Write(
        "alsa.prefmidi.xml",
        "<rootnode><defaultcontroller name=\"Loopback\"/><controller name=\"Loopback\" midiname=\"" + portName
            + "\"><action type=\"set_led\" version=\"1\" init=\"1\" itemid=\"9\"/>"
              "<action type=\"set_value\" version=\"1\" param=\"Level\" itemid=\"5\"/></controller></rootnode>");

    OutputMidiManager manager(params.Lookup());
    ASSERT_TRUE(manager.LoadMIDIControllersFromFile(path, params.Resolver()));
    EXPECT_EQ(manager.DetectConnectedController(), "Loopback");
    ASSERT_TRUE(manager.IsOutputOpen());
    const ParamValue full(1.0f);
    manager.ParamChangedNotification(7, &full, 2);

    const std::vector<Frame> expected = {Testing::SysEx({0x02, 0x08, 0x03, 0x09, 0x7F, 0xF7}),
                                         Testing::SysEx({0x02, 0x02, 0x03, 0x05, 0x7F, 0xF7})};
    EXPECT_EQ(collector.WaitFor(expected.size()), expected);
    controllerSide->stop();
}
} // namespace
} // namespace Brevoni::WrapperLib
