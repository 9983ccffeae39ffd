#include "HostEditRecorder.h"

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
    Add("mark " + inText);
}

std::string HostEditRecorder::GetLines() const
{
    const std::lock_guard<std::mutex> lock(mMutex);
    return mLines.str();
}

// Changes the processor reports from the audio thread come here too: the lines are
// guarded, and the host plays no audio while the editor is used anyway.
void HostEditRecorder::audioProcessorParameterChanged(juce::AudioProcessor* inProcessor, int inIndex, float inValue)
{
    Add("edit " + NameOf(inProcessor, inIndex) + " " + juce::String(inValue, 6).toStdString());
}

void HostEditRecorder::audioProcessorParameterChangeGestureBegin(juce::AudioProcessor* inProcessor, int inIndex)
{
    Add("begin " + NameOf(inProcessor, inIndex));
}

void HostEditRecorder::audioProcessorParameterChangeGestureEnd(juce::AudioProcessor* inProcessor, int inIndex)
{
    Add("end " + NameOf(inProcessor, inIndex));
}

void HostEditRecorder::Add(const std::string& inLine)
{
    const std::lock_guard<std::mutex> lock(mMutex);
    mLines << "host event: " << inLine << "\n";
}

std::string HostEditRecorder::NameOf(juce::AudioProcessor* inProcessor, int inIndex)
{
    const auto& parameters = inProcessor->getParameters();
    if (inIndex < 0 || inIndex >= parameters.size())
        return "#" + std::to_string(inIndex);
    return parameters[inIndex]->getName(64).toStdString();
}
} // namespace TarsineTestHost
