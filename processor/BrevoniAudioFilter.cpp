#include "processor/BrevoniAudioFilter.h"

#include "processor/kernel/KernelMessage.h"
#include "processor/mappers/ParameterMapper.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>

namespace Brevoni::Processor
{
namespace
{
constexpr std::uint8_t kMidiStart = 0xFA;
constexpr std::uint8_t kMidiStop = 0xFC;
constexpr std::uint8_t kSustainController = 64;
constexpr std::uint8_t kAllNotesOffController = 123;
// Pitch bend reaches both parts.

enum DisplayKind
{
    kDecibels = 0,
    kHertz = 1,
    kBeatsPerMinute = 2,
    kTempoFactor = 3,
    kPlainValue = 4,
    kMilliseconds = 5,
    kSemitones = 6,
    kFullValue = 7,
    kOnOff = 8,
    kPercent = 9,
    kDegrees = 10
};

// Truncated toward zero; values that do not fit an int are held at its ends.
int Truncate(double inValue)
{
    if (std::isnan(inValue))
        return 0;
    constexpr double kLowest = INT_MIN;
    constexpr double kHighest = INT_MAX;
    return static_cast<int>(std::clamp(std::trunc(inValue), kLowest, kHighest));
}

// Builds a display text in place: no allocation and no locale, since it runs
// on the audio thread and the host may have set a decimal comma.
class TextWriter
{
public:
    TextWriter(char* outText, int inSize) : mPosition(outText), mEnd(outText + inSize - 1) {}
    ~TextWriter() { *mPosition = '\0'; }
    TextWriter(const TextWriter&) = delete;
    TextWriter& operator=(const TextWriter&) = delete;

    TextWriter& Text(const char* inText)
    {
        const std::size_t length = std::min(std::strlen(inText), static_cast<std::size_t>(mEnd - mPosition));
        std::memcpy(mPosition, inText, length);
        mPosition += length;
        return *this;
    }
    TextWriter& Integer(int inValue, bool inSigned = false)
    {
        if (inSigned && inValue >= 0)
            Text("+");
        return Advance(std::to_chars(mPosition, mEnd, inValue));
    }
    TextWriter& Fixed(double inValue, int inPrecision)
    {
        return Advance(std::to_chars(mPosition, mEnd, inValue, std::chars_format::fixed, inPrecision));
    }

private:
    TextWriter& Advance(std::to_chars_result inResult)
    {
        if (inResult.ec == std::errc())
            mPosition = inResult.ptr;
        return *this;
    }

    char* mPosition;
    char* mEnd;
};

void WriteTempoFactor(TextWriter& ioText, float inValue)
{
    if (inValue == 0.0f)
        ioText.Text("Stopped");
    else if (inValue == 1.0f)
        ioText.Text("Tempo");
    else if (inValue > 0.0f)
        ioText.Text("Tempo * ").Integer(Truncate(inValue));
    else if (inValue < 0.0f)
        ioText.Text("Tempo / ").Integer(Truncate(-static_cast<double>(inValue)));
}

// Some parameters show their value on the scale the panel uses.
void WritePlainValue(TextWriter& ioText, float inValue, std::int32_t inTag)
{
    const double value = inValue;
    switch (inTag)
    {
        case 23:
        case 27:
        case 115:
        case 119: ioText.Fixed((value - 0.000099) * 1.0178832, 3); break;
        case 8:
        case 100: ioText.Integer(Truncate((value - 0.504) * 214.59227)).Text(" %"); break;
        default: ioText.Fixed(value, 3); break;
    }
}
} // namespace

BrevoniAudioFilter::BrevoniAudioFilter(int inParameterCount)
    : mParameterCount(inParameterCount),
      mParameters(std::make_unique<ParameterMapping>(inParameterCount, this)),
      mDisplayTexts(static_cast<std::size_t>(inParameterCount), DisplayText{})
{
}

BrevoniAudioFilter::~BrevoniAudioFilter()
{
    if (mKernel != nullptr)
        mKernel->RemoveListener(this);
}

bool BrevoniAudioFilter::Init()
{
    mKernel = CreateKernel();
    mKernel->Init();
    mKernel->AddListener(this);
    mKernel->SetControllerHandler(this);
    return true;
}

void BrevoniAudioFilter::SetParameterValue(int inIndex, float inValue)
{
    if (inIndex < 0 || inIndex >= mParameterCount)
        return;
    mParameters->SetStoredValue(inIndex, inValue);
    mParameters->NoteValueSent(inIndex);
    if (ParameterMapper* mapper = mParameters->GetMapper(inIndex))
        mapper->SetValue(inIndex, inValue);
}

void BrevoniAudioFilter::SetParameterValueUnlessLoading(int inIndex, float inValue)
{
    if (!IsLoading())
        SetParameterValue(inIndex, inValue);
}

float BrevoniAudioFilter::GetParameterValue(int inIndex) const
{
    if (inIndex < 0 || inIndex >= mParameterCount)
        return 0.0f;
    if (ParameterMapper* mapper = mParameters->GetMapper(inIndex))
    {
        const float value = mapper->GetValue(inIndex);
        if (value >= 0.0f)
            mParameters->SetStoredValue(inIndex, value);
        if (value != ParameterMapper::kUnknownValue)
            return value;
    }
    return mParameters->GetStoredValue(inIndex);
}

std::string BrevoniAudioFilter::GetParameterName(int inIndex) const
{
    if (ParameterMapper* mapper = mParameters->GetMapper(inIndex))
        return mapper->GetName(inIndex);
    return {};
}

void BrevoniAudioFilter::GetParameterText(int inIndex, std::span<char> outText) const
{
    if (outText.empty())
        return;
    outText[0] = '\0';
    if (ParameterMapper* mapper = mParameters->GetMapper(inIndex))
        mapper->ValueToText(inIndex, mParameters->GetStoredValue(inIndex), outText);
}

void BrevoniAudioFilter::SetParameters(std::unique_ptr<ParameterMapping> inParameters)
{
    mParameters = inParameters != nullptr ? std::move(inParameters)
                                          : std::make_unique<ParameterMapping>(mParameterCount, this);
}

void BrevoniAudioFilter::ParameterValueChanged(std::int32_t, float) {}

const char* BrevoniAudioFilter::GetDisplayText(int inIndex) const
{
    if (inIndex < 0 || inIndex >= static_cast<int>(mDisplayTexts.size()))
        return "";
    return mDisplayTexts[static_cast<std::size_t>(inIndex)].data();
}

void BrevoniAudioFilter::SetSampleRate(double inSampleRate)
{
    mKernel->SetSampleRate(inSampleRate);
}

void BrevoniAudioFilter::ProcessBlock(float* outLeft, float* outRight, int inSamples)
{
    float left[kBlockSize];
    float right[kBlockSize];
    for (int done = 0; done < inSamples; done += kBlockSize)
    {
        const int count = std::min(kBlockSize, inSamples - done);
        // A whole engine block that starts on the kernel's own boundary is
        // rendered straight into the caller's buffers (when they are two:
        // the kernel adds its test tone to each channel it is given).
        if (count == kBlockSize && mRemaining == 0 && outLeft != outRight)
        {
            float* channels[2] = {outLeft != nullptr ? outLeft + done : nullptr,
                                  outRight != nullptr ? outRight + done : nullptr};
            mKernel->Process(2, channels, kBlockSize);
            continue;
        }
        PullKernelOutput(left, right, count);
        if (outLeft != nullptr)
            std::copy_n(left, count, outLeft + done);
        if (outRight != nullptr)
            std::copy_n(right, count, outRight + done);
    }
}

void BrevoniAudioFilter::HandleMidiMessage(std::uint8_t inStatus, std::uint8_t inData1, std::uint8_t inData2)
{
    switch (inStatus & 0xF0)
    {
        case 0x80:
        case 0x90: mKernel->HandleMidiEvent(inStatus, inData1, inData2); break;
        case 0xA0:
        case 0xD0: mKernel->HandleMidiPressure(inStatus, inData1, inData2); break;
        case 0xE0: mKernel->HandlePitchBend(inData2 * 128 + inData1); break;
        case 0xB0:
            if (inData1 == kSustainController)
                mKernel->HandleController(inStatus, inData1, inData2);
            else if (inData1 == kAllNotesOffController)
                mKernel->AllNotesOff();
            break;
        default:
            if (inStatus == kMidiStart)
                mKernel->TransportStarted();
            else if (inStatus == kMidiStop)
                mKernel->TransportStopped();
            break;
    }
}

void BrevoniAudioFilter::PullKernelOutput(float* outLeft, float* outRight, int inCount)
{
    while (inCount > 0)
    {
        if (mRemaining == 0)
        {
            float* channels[2] = {mBlockLeft, mBlockRight};
            mKernel->Process(2, channels, kBlockSize);
            mRemaining = kBlockSize;
            continue;
        }
        const int count = std::min(inCount, mRemaining);
        const int start = kBlockSize - mRemaining;
        outLeft = std::copy_n(mBlockLeft + start, count, outLeft);
        outRight = std::copy_n(mBlockRight + start, count, outRight);
        mRemaining -= count;
        inCount -= count;
    }
}

void BrevoniAudioFilter::SetSustain(bool) {}

void BrevoniAudioFilter::PlayController(int, int inController, int inValue)
{
    if (inController == kSustainController)
        SetSustain(inValue >= 64);
}

void BrevoniAudioFilter::OnKernelNotification(int, int, int, const void*, int) {}

void BrevoniAudioFilter::OnParameterDisplay(int, int, int inParameterIndex, int inDisplayKind,
                                            float inDisplayValue, std::int32_t inTag)
{
    if (inTag < 0 || inTag >= static_cast<std::int32_t>(mDisplayTexts.size()) || inParameterIndex < 0)
        return;
    DisplayText& entry = mDisplayTexts[static_cast<std::size_t>(inTag)];
    TextWriter text(entry.data(), kDisplayTextSize);
    const int whole = Truncate(inDisplayValue);
    switch (inDisplayKind)
    {
        case kDecibels: text.Integer(whole).Text(" db"); break;
        case kHertz: text.Fixed(inDisplayValue, 2).Text(" Hz"); break;
        case kBeatsPerMinute: text.Integer(whole).Text(" bpm"); break;
        case kTempoFactor: WriteTempoFactor(text, inDisplayValue); break;
        case kPlainValue: WritePlainValue(text, inDisplayValue, inTag); break;
        case kMilliseconds: text.Integer(whole).Text(" ms"); break;
        case kSemitones: text.Integer(whole, true).Text(" semitone"); break;
        case kFullValue: text.Fixed(inDisplayValue, 6); break;
        case kOnOff: text.Text(inDisplayValue != 0.0f ? "On" : "Off"); break;
        case kPercent: text.Integer(whole).Text("%"); break;
        case kDegrees: text.Integer(whole).Text(" deg"); break;
        default: break;
    }
}
} // namespace Brevoni::Processor
