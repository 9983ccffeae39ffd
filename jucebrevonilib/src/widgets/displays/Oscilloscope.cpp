#include "widgets/displays/Oscilloscope.h"

#include "DeclarativeUI/builder/ComponentRegistry.h"
#include "DeclarativeUI/smart/IParameterController.h"
#include "DeclarativeUI/builder/ParametersAttributes.h"
#include "DeclarativeUI/builder/UIBuilder.h"

#include "basictools/CException.h"
#include "basictools/CLog.h"
#include "basictools/ScopeTapRegistry.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
constexpr const char* kLocation = "jucebrevonilib/src/widgets/Oscilloscope";
constexpr juce::uint32 kTextColour = 0xFFAAAAAAu;
constexpr float kSilence = 0.001f;
// A tap's address travels as the first 8 bytes of its parameter's block.
constexpr std::int32_t kAddressSize = sizeof(std::uint64_t);

std::int64_t SteadyNanoseconds()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The distance from inA to the nearest whole multiple of inX.
float DistanceToMultiple(float inA, float inX)
{
    const float remainder = std::fmod(inA, inX);
    return remainder >= inX * 0.5f ? inX - remainder : remainder;
}

// Drops every later period of which an earlier one is a whole multiple; stops once
// one is left.
void RemoveDivisors(std::vector<float>& ioPeriods)
{
    for (std::size_t i = 0; i < ioPeriods.size() && ioPeriods.size() > 1; ++i)
    {
        const float period = ioPeriods[i];
        ioPeriods.erase(std::remove_if(ioPeriods.begin() + std::ptrdiff_t(i) + 1, ioPeriods.end(),
                                       [period](float inLater) { return std::fmod(period, inLater) == 0.0f; }),
                        ioPeriods.end());
    }
}

// Lengthens the first period by whole second periods until the second fits it within
// 5 %, the second period chosen as the one that fits worst.
void MergeFirstTwo(std::vector<float>& ioPeriods)
{
    const float first = ioPeriods.front();
    std::sort(ioPeriods.begin() + 1, ioPeriods.end(), [first](float inQ, float inR) {
        const float q = DistanceToMultiple(first, inQ);
        const float r = DistanceToMultiple(first, inR);
        return q > r || (q == r && inQ > inR);
    });
    const float second = ioPeriods[1];
    const float distance = DistanceToMultiple(first, second);
    const float steps = std::max(std::ceil((distance - first * 0.05f) * (20.0f / second)), 0.0f);
    ioPeriods.front() = first + steps * second;
    ioPeriods.erase(ioPeriods.begin() + 1);
}

bool IsCrossing(const std::vector<float>& inHistory, std::size_t inIndex, float inThreshold)
{
    const float here = inHistory[inIndex];
    const float next = inHistory[inIndex + 1];
    return inThreshold >= 0.0f ? here < inThreshold && inThreshold <= next : here > inThreshold && inThreshold >= next;
}
} // namespace

Oscilloscope::Creation Oscilloscope::ReadCreation(DeclarativeUI::ComponentCreation& ioCreation)
{
    const DeclarativeUI::ParametersAttributes parameters = DeclarativeUI::GetParametersAttributes(
        ioCreation.mElement, ioCreation.mTitle, ioCreation.mBuilder.GetContext());
    Creation creation;
    creation.mIds = DeclarativeUI::ListedParamIds(parameters);
    if (const XMLAttribute* zoom = ioCreation.mElement.first_attribute("zoom"))
        creation.mZoom = std::strtof(zoom->value(), nullptr);
    return creation;
}

void Oscilloscope::RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry)
{
    ioRegistry.Register("oscilloscope", [](DeclarativeUI::ComponentCreation& ioCreation) {
        const Creation creation = ReadCreation(ioCreation);
        auto* scope = new Oscilloscope(ioCreation.mTitle, &ioCreation.mBuilder, creation.mIds);
        scope->SetZoom(creation.mZoom);
        return static_cast<DeclarativeUI::SmartComponent*>(scope);
    });
}

Oscilloscope::Oscilloscope(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                           const ParamIds& inIds)
    : SmartComponent(inName), IViewControlled(inGenerator, inIds, this), mClock(SteadyNanoseconds)
{
    if (inIds.size() < 2)
        throw CException("[Oscilloscope] " + inName + " needs two parameters: the audio tap and the frequencies.",
                         kLocation, __LINE__);
    SetTextColour(juce::Colour(kTextColour));
    DeclarativeUI::IParameterController& frequencies = GetParameter(GetParamIdFromIdx(std::uint32_t(1)));
    if (!frequencies.IsDataParam())
        throw CException("[Oscilloscope] Paremeter used for frequencies data is not a data.", kLocation, __LINE__);
    mFrequencies.resize(std::size_t(std::max(frequencies.GetDataValue().mSize, 0)) / sizeof(float), 0.0f);
}

Oscilloscope::~Oscilloscope()
{
    mInitTimer.stopTimer();
    stopTimer();
}

// A timer is a boundary: a failed poll is logged and the next one tries again.
void Oscilloscope::InitTimer::OnTimer()
{
    // A hidden scope polls again once it shows.
    if (mOwner.IsBound() || !mOwner.isShowing())
    {
        stopTimer();
        return;
    }
    try
    {
        mOwner.ParamChanged(mOwner.GetParamIdFromIdx(std::uint32_t(0)));
    }
    catch (const std::exception& inError)
    {
        BREVONI_LOG("gui", CLog::kError, "[Oscilloscope] " << mOwner.getName() << ": " << inError.what());
    }
}

std::optional<float> Oscilloscope::PeriodOfFrequencies(const std::vector<float>& inFrequencies)
{
    std::vector<float> periods;
    for (const float frequency : inFrequencies)
        if (frequency > 0.0f)
            periods.push_back(1.0f / frequency);
    if (periods.empty())
        return std::nullopt;
    std::sort(periods.begin(), periods.end(), std::greater<float>());
    RemoveDivisors(periods);
    while (periods.size() > 1)
    {
        RemoveDivisors(periods);
        if (periods.size() == 1)
            break;
        MergeFirstTwo(periods);
    }
    return std::min(periods.front(), kLongestPeriod);
}

// A falling crossing lies between its two samples as a rising one does: the step to
// the threshold is measured against the size of the step between them.
float Oscilloscope::FindTriggerPosition(const std::vector<float>& inHistory, std::uint64_t inSearchStart)
{
    if (inHistory.size() < 2)
        return 0.0f;
    const auto [lowest, highest] = std::minmax_element(inHistory.begin(), inHistory.end());
    const float lo = *lowest;
    const float hi = *highest;
    const bool silent = lo >= -kSilence && hi < kSilence;
    const bool crossesZero = lo < -kSilence && hi >= kSilence;
    const float threshold = silent || crossesZero ? 0.0f : lo + (hi - lo) * 0.5f;
    std::size_t index = 0;
    for (std::uint64_t i = inSearchStart; i + 1 < inHistory.size(); ++i)
        if (IsCrossing(inHistory, std::size_t(i), threshold))
        {
            index = std::size_t(i);
            break;
        }
    if (!IsCrossing(inHistory, index, threshold))
        return 0.0f;
    const float step = std::abs(inHistory[index + 1] - inHistory[index]);
    return float(index) + std::abs(threshold - inHistory[index]) / step;
}

std::string Oscilloscope::GetSampleRateText() const
{
    char text[64];
    std::snprintf(text, sizeof(text), "%f", double(mSampleRate));
    return "Sample rate : " + std::string(text) + " Hz";
}

std::string Oscilloscope::GetPeriodText() const
{
    char text[64];
    std::snprintf(text, sizeof(text), "%f", double(mPeriod));
    return "Period : " + std::string(text) + " s";
}

Oscilloscope::DisplayFrame Oscilloscope::GetDisplayFrame() const
{
    const std::lock_guard<std::mutex> lock(mFrameMutex);
    return mFrame;
}

void Oscilloscope::PublishDisplayValues()
{
    const std::lock_guard<std::mutex> lock(mFrameMutex);
    mFrame.mValues = mDisplayValues;
    mFrame.mZoom = mZoom;
    mFrame.mWidth = getWidth();
    mFrame.mHeight = getHeight();
    mFrame.mScale = GetScale();
}

void Oscilloscope::UpdateAfterChildrenLoading()
{
    mLoaded = true;
    mInitTimer.startTimer(kPollIntervalMs);
    mPeriod = kDefaultPeriod;
    mSamplesPerPeriod = std::max(int(std::floor(mSampleRate * kDefaultPeriod)), 2);
}

void Oscilloscope::UpdateChildrenBounds()
{
    SmartComponent::UpdateChildrenBounds();
    mDisplayValues.assign(std::size_t(std::max(getWidth(), 0)), 0.0f);
    PublishDisplayValues();
}

void Oscilloscope::NotifyShowingChanged(bool inShowing)
{
    if (inShowing)
        mForceRedraw = true;
    SmartComponent::NotifyShowingChanged(inShowing);
    WakeIfShown();
}

void Oscilloscope::visibilityChanged()
{
    SmartComponent::visibilityChanged();
    WakeIfShown();
}

void Oscilloscope::parentHierarchyChanged()
{
    SmartComponent::parentHierarchyChanged();
    WakeIfShown();
}

// A scope that is not shown reads nothing: its timers sleep until it shows again. What
// the tap kept meanwhile is stale, so the trace starts from what comes next.
void Oscilloscope::WakeIfShown()
{
    if (!mLoaded || !isShowing())
        return;
    if (mTap == 0)
    {
        KeepPolling();
        return;
    }
    if (isTimerRunning())
        return;
    DrainTap();
    ClearTrace();
    StartReads();
}

void Oscilloscope::ClearTrace()
{
    mHistory.clear();
    mConsumed = false;
    mSearchStart = 0;
}

// Reads count from now, at the full pace.
void Oscilloscope::StartReads()
{
    mLastTickTime = mClock();
    mQuietReads = 0;
    startTimer(kReadIntervalMs);
}

void Oscilloscope::DrainTap()
{
    ScopeTapRegistry& taps = ScopeTapRegistry::GetInstance();
    const std::optional<std::uint64_t> capacity = taps.GetSampleCapacity(mTap);
    if (!capacity.has_value() || *capacity == 0)
        return;
    mScratch.resize(std::size_t(*capacity));
    taps.Read(mTap, mScratch.data(), *capacity);
}

// While no block runs, a read every 20 ms finds nothing: after a run of empty reads the
// pace thins out, and the first samples bring it back.
void Oscilloscope::PaceReads(std::uint64_t inRead)
{
    if (mTap == 0)
        return;
    if (inRead > 0)
    {
        mQuietReads = 0;
        if (getTimerInterval() != kReadIntervalMs)
            startTimer(kReadIntervalMs);
        return;
    }
    if (mQuietReads < kQuietReadsBeforeSlowing && ++mQuietReads == kQuietReadsBeforeSlowing)
        startTimer(kQuietReadIntervalMs);
}

void Oscilloscope::ParamChanged(std::uint32_t inId)
{
    if (inId == GetParamIdFromIdx(std::uint32_t(0)))
        BindTap();
    else if (inId == GetParamIdFromIdx(std::uint32_t(1)))
        ReadFrequencies();
}

// The block's bytes are only a key: the registry of live taps says whether they name
// one. A value that names none (a preset's or a host state's copy of an address
// from another session) leaves a live binding alone.
void Oscilloscope::BindTap()
{
    const DeclarativeUI::ParamDataRef block = GetParameter(GetParamIdFromIdx(std::uint32_t(0))).GetDataValue();
    if (block.mData == nullptr)
        return;
    if (block.mSize != kAddressSize)
    {
        BREVONI_LOG("gui", CLog::kWarning,
                    "[Oscilloscope] " << getName() << ": the tap block holds " << block.mSize << " bytes, not 8");
        if (mTap == 0)
            KeepPolling();
        return;
    }
    std::uint64_t address = 0;
    std::memcpy(&address, block.mData, sizeof(address));
    const std::optional<float> sampleRate = ScopeTapRegistry::GetInstance().GetSampleRate(address);
    if (!sampleRate.has_value())
    {
        if (address != 0)
            BREVONI_LOG("gui", CLog::kWarning, "[Oscilloscope] " << getName() << ": the tap block names no live tap");
        if (mTap == 0)
            KeepPolling();
        return;
    }
    UseTap(address, *sampleRate);
}

void Oscilloscope::UseTap(std::uint64_t inAddress, float inSampleRate)
{
    stopTimer();
    mTap = inAddress;
    mInitTimer.stopTimer();
    if (inSampleRate > 0.0f)
    {
        ClearTrace();
        mSampleRate = inSampleRate;
        ComputePeriod();
        mMinimumHistory = 2 * mSamplesPerPeriod + 4;
    }
    StartReads();
}

// The processor removed or replaced the stream: the poll waits for the next one.
void Oscilloscope::DropTap(const char* inWhy)
{
    BREVONI_LOG("gui", CLog::kNotice, "[Oscilloscope] " << getName() << ": tap dropped, " << inWhy);
    stopTimer();
    mTap = 0;
    mHistory.clear();
    mConsumed = false;
    KeepPolling();
}

void Oscilloscope::KeepPolling()
{
    if (mLoaded && !mInitTimer.isTimerRunning())
        mInitTimer.startTimer(kPollIntervalMs);
}

// A block shorter than the array gives what it has; the rest sounds no more.
void Oscilloscope::ReadFrequencies()
{
    const DeclarativeUI::ParamDataRef block = GetParameter(GetParamIdFromIdx(std::uint32_t(1))).GetDataValue();
    const std::size_t available = block.mData != nullptr ? std::size_t(std::max(block.mSize, 0)) / sizeof(float) : 0;
    const std::size_t count = std::min(available, mFrequencies.size());
    std::fill(mFrequencies.begin(), mFrequencies.end(), 0.0f);
    if (count > 0)
        std::memcpy(mFrequencies.data(), block.mData, count * sizeof(float));
    mPeriodDirty = true;
}

// A window of fewer than two samples has nothing to interpolate between.
void Oscilloscope::ComputePeriod()
{
    const std::optional<float> period = PeriodOfFrequencies(mFrequencies);
    if (!period.has_value())
        return;
    mPeriod = *period;
    mSamplesPerPeriod = std::max(int(std::floor(mPeriod * mSampleRate)), 2);
}

std::uint64_t Oscilloscope::ReadNewSamples()
{
    if (mPeriodDirty && isShowing())
    {
        ComputePeriod();
        mMinimumHistory = 2 * mSamplesPerPeriod + 4;
        mSearchStart = 0;
        mPeriodDirty = false;
    }
    if (mTap == 0)
        return 0;
    const std::int64_t now = mClock();
    const std::int64_t elapsed = now - mLastTickTime;
    if (elapsed <= 0)
        return 0;
    mLastTickTime = now;
    ScopeTapRegistry& taps = ScopeTapRegistry::GetInstance();
    const std::optional<std::uint64_t> capacity = taps.GetSampleCapacity(mTap);
    if (!capacity.has_value())
    {
        DropTap("its stream is gone");
        return 0;
    }
    // More than the ring holds cannot be waiting, however long the editor slept.
    const double due = std::trunc(double(elapsed) * 1e-9 * double(mSampleRate));
    const std::uint64_t wanted = std::min(std::uint64_t(std::max(due, 0.0)), *capacity);
    mLastReadCount = int(wanted);
    if (wanted == 0)
        return 0;
    mScratch.resize(std::size_t(wanted));
    const std::optional<std::uint64_t> read = taps.Read(mTap, mScratch.data(), wanted);
    if (!read.has_value())
    {
        DropTap("its stream is gone");
        return 0;
    }
    if (*read == 0)
        return 0;
    mHistory.insert(mHistory.end(), mScratch.begin(), mScratch.begin() + std::ptrdiff_t(*read));
    mLastReadCount = int(*read);
    return *read;
}

void Oscilloscope::OnTimer()
{
    if (mConsumed)
    {
        const std::int64_t shown = std::int64_t(mTriggerPosition) + mSamplesPerPeriod;
        const std::int64_t drop = std::min<std::int64_t>(std::max<std::int64_t>(shown, mLastReadCount),
                                                         std::int64_t(mHistory.size()));
        mHistory.erase(mHistory.begin(), mHistory.begin() + std::ptrdiff_t(std::max<std::int64_t>(drop, 0)));
        mConsumed = false;
    }
    const std::uint64_t read = ReadNewSamples();
    if (isShowing())
        PaceReads(read);
    else
        stopTimer();
    if (mHistory.size() <= std::size_t(std::max(mMinimumHistory, 0)))
        return;
    const bool silent = std::all_of(mHistory.begin(), mHistory.end(), [](float inSample) { return inSample == 0.0f; });
    if (!isShowing())
    {
        mPreviousFrameSilent = silent;
        mConsumed = true;
        return;
    }
    mTriggerPosition = FindTriggerPosition(mHistory, mSearchStart);
    if (float(mHistory.size()) < mTriggerPosition + float(mSamplesPerPeriod))
        return;
    if (mLastReadCount > mSamplesPerPeriod)
    {
        const float periods = std::ceil(float(mLastReadCount) / float(mSamplesPerPeriod));
        const auto start
            = std::uint64_t(std::floor(periods * float(mSamplesPerPeriod) - float(mLastReadCount) + mTriggerPosition));
        mSearchStart = start % std::uint64_t(mSamplesPerPeriod);
    }
    else
        mSearchStart = 0;
    if (!(silent && mPreviousFrameSilent && !mForceRedraw))
    {
        ResampleForDisplay(mTriggerPosition);
        repaint();
        ++mDrawnFrames;
        mForceRedraw = false;
    }
    mPreviousFrameSilent = silent;
    mConsumed = true;
}

void Oscilloscope::ResampleForDisplay(float inStart)
{
    const int width = getWidth();
    if (width < 1)
        return;
    mDisplayValues.resize(std::size_t(width), 0.0f);
    const float end = float(mSamplesPerPeriod) + mTriggerPosition;
    const auto sample = [this, end](std::int64_t inIndex) {
        return inIndex >= 0 && float(inIndex) < end && std::size_t(inIndex) < mHistory.size()
                   ? mHistory[std::size_t(inIndex)]
                   : 0.0f;
    };
    const float step = float(mSamplesPerPeriod) / float(width);
    float x = inStart;
    for (int column = 0; column < width; ++column)
    {
        const auto i = std::int64_t(std::floor(x));
        const float f = x - float(i);
        const float y0 = sample(i - 1);
        const float y1 = sample(i);
        const float y2 = sample(i + 1);
        const float y3 = sample(i + 2);
        mDisplayValues[std::size_t(column)]
            = y1
              + f * ((y2 - y0) / 2.0f
                     + f * ((y0 + y2) / 2.0f - y1
                            + f * (4.5f * (y2 - y1) - 1.5f * (y3 - y0)
                                   + f * (2.5f * (y3 - y0) - 7.5f * (y2 - y1) + f * (3.0f * (y2 - y1) + y0 - y3)))));
        x += step;
    }
    PublishDisplayValues();
}

void Oscilloscope::PaintComponent(juce::Graphics& inGraphics)
{
    SmartComponent::PaintComponent(inGraphics);
    inGraphics.setColour(GetTextColour());
    inGraphics.setFont(GetScaledFont());
    inGraphics.drawText(GetSampleRateText(), 10, 10, 300, 30, juce::Justification::topLeft, true);
    inGraphics.drawText(GetPeriodText(), 10, 40, 300, 30, juce::Justification::topLeft, true);
    const int width = getWidth();
    if (width < 1)
        return;
    const int centre = getHeight() / 2;
    juce::Path trace;
    trace.startNewSubPath(0.0f, float(centre));
    for (int column = 0; column + 1 < width && std::size_t(column) < mDisplayValues.size(); ++column)
    {
        const float offset = std::trunc(float(centre) * mDisplayValues[std::size_t(column)] * mZoom);
        trace.lineTo(float(column), float(centre) - offset);
    }
    inGraphics.setColour(juce::Colour(kTraceColour));
    inGraphics.strokePath(trace, juce::PathStrokeType(2.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}
} // namespace Brevoni::JuceBrevoniLib
