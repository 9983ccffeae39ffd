#pragma once

// What reaches the host from the plug-in while its editor is used: every gesture begin,
// parameter change (with its value) and gesture end, in the order they arrive, as lines
//   host event: begin NAME
//   host event: edit NAME VALUE
//   host event: end NAME
// among the script's markers ("host event: mark TEXT"). NAME is the parameter's name as
// the host shows it. When the plug-in asks the host to read every value again, JUCE's
// hosting tells its listeners of each parameter's value in turn, as it does of an edit:
// that run is one line, "host event: reread".

#include <juce_audio_processors/juce_audio_processors.h>

#include <mutex>
#include <string>
#include <vector>

namespace TarsineTestHost
{
class HostEditRecorder : public juce::AudioProcessorListener
{
public:
    explicit HostEditRecorder(juce::AudioProcessor& ioProcessor);
    ~HostEditRecorder() override;
    HostEditRecorder(const HostEditRecorder&) = delete;
    HostEditRecorder& operator=(const HostEditRecorder&) = delete;

    void Mark(const std::string& inText);
    // On the message thread: the parameters are named there.
    std::string GetLines() const;
    // Whether a gesture on the parameter of that name has ended; on the message thread.
    bool HasHeardEnd(const std::string& inName) const;

    void audioProcessorParameterChanged(juce::AudioProcessor* inProcessor, int inIndex, float inValue) override;
    void audioProcessorChanged(juce::AudioProcessor*, const ChangeDetails& inDetails) override;
    void audioProcessorParameterChangeGestureBegin(juce::AudioProcessor* inProcessor, int inIndex) override;
    void audioProcessorParameterChangeGestureEnd(juce::AudioProcessor* inProcessor, int inIndex) override;

private:
    struct Event
    {
        std::string mKind;
        int mIndex = -1;
        float mValue = 0.0f;
        std::string mText;
    };

    void Add(Event inEvent);
    void CollapseReread();
    std::string NameOf(int inIndex) const;

    juce::AudioProcessor& mProcessor;
    mutable std::mutex mMutex;
    std::vector<Event> mEvents;
};
} // namespace TarsineTestHost
