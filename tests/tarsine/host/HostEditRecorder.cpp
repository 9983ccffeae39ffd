#include "HostEditRecorder.h"

#include <algorithm>
#include <sstream>

namespace TarsineTestHost
{
HostEditRecorder::HostEditRecorder(juce::AudioProcessor& ioProcessor) : mProcessor(ioProcessor)
{
    mProcessor.addListener(this);
}

HostEditRecorder::~HostEditRecorder()
{
    mProcessor.removeListener(this);
}

void HostEditRecorder::Mark(const std::string& inText)
{
    Add({"mark", -1, 0.0f, inText});
}

std::string HostEditRecorder::GetLines() const
{
    std::vector<Event> events;
    {
        const std::lock_guard<std::mutex> lock(mMutex);
        events = mEvents;
    }
    std::ostringstream lines;
    for (const Event& event : events)
    {
        lines << "host event: " << event.mKind << " " << (event.mIndex < 0 ? event.mText : NameOf(event.mIndex));
        if (event.mKind == "edit")
            lines << " " << juce::String(event.mValue, 6);
        lines << "\n";
        // Names can repeat (a hardware knob takes the title of what it drives): the
        // index line that follows tells the parameters apart.
        if (event.mIndex >= 0)
            lines << "host event index: " << event.mKind << " " << event.mIndex << "\n";
    }
    return lines.str();
}

bool HostEditRecorder::HasHeardEnd(const std::string& inName) const
{
    std::vector<Event> events;
    {
        const std::lock_guard<std::mutex> lock(mMutex);
        events = mEvents;
    }
    return std::any_of(events.begin(), events.end(),
                       [&](const Event& inEvent) { return inEvent.mKind == "end" && NameOf(inEvent.mIndex) == inName; });
}

// Changes the processor reports come from the audio thread: they are only noted there,
// and the plug-in is asked for names on the message thread.
void HostEditRecorder::audioProcessorParameterChanged(juce::AudioProcessor*, int inIndex, float inValue)
{
    Add({"edit", inIndex, inValue, {}});
}

void HostEditRecorder::audioProcessorParameterChangeGestureBegin(juce::AudioProcessor*, int inIndex)
{
    Add({"begin", inIndex, 0.0f, {}});
}

void HostEditRecorder::audioProcessorParameterChangeGestureEnd(juce::AudioProcessor*, int inIndex)
{
    Add({"end", inIndex, 0.0f, {}});
}

// JUCE's hosting reads the values again, every parameter in index order, and then
// tells of the changed program and parameter information.
void HostEditRecorder::audioProcessorChanged(juce::AudioProcessor*, const ChangeDetails& inDetails)
{
    if (inDetails.programChanged && inDetails.parameterInfoChanged)
        CollapseReread();
}

// The run of edits, one per parameter from the last down to the first, that the reread
// left at the end; events from other threads may lie among them.
void HostEditRecorder::CollapseReread()
{
    constexpr size_t kForeignAllowed = 256;
    const auto count = static_cast<int>(mProcessor.getParameters().size());
    const std::lock_guard<std::mutex> lock(mMutex);
    std::vector<size_t> run;
    size_t foreign = 0;
    int expected = count - 1;
    for (size_t i = mEvents.size(); i-- > 0 && expected >= 0 && foreign <= kForeignAllowed;)
    {
        if (mEvents[i].mKind == "edit" && mEvents[i].mIndex == expected)
        {
            run.push_back(i);
            --expected;
        }
        else
        {
            ++foreign;
        }
    }
    if (expected >= 0 || run.empty())
        return;
    const size_t first = run.back();
    for (size_t i : run)
        mEvents.erase(mEvents.begin() + static_cast<std::ptrdiff_t>(i));
    mEvents.insert(mEvents.begin() + static_cast<std::ptrdiff_t>(first), Event{"reread", -1, 0.0f, {}});
}

void HostEditRecorder::Add(Event inEvent)
{
    const std::lock_guard<std::mutex> lock(mMutex);
    mEvents.push_back(std::move(inEvent));
}

std::string HostEditRecorder::NameOf(int inIndex) const
{
    const auto& parameters = mProcessor.getParameters();
    if (inIndex >= parameters.size())
        return "#" + std::to_string(inIndex);
    return parameters[inIndex]->getName(64).toStdString();
}
} // namespace TarsineTestHost
