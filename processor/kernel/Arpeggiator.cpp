#include "processor/kernel/Arpeggiator.h"

#include "processor/kernel/EngineContext.h"
#include "processor/modules/ArpeggiatorSettingsModule.h"
#include "processor/modules/ModuleParameters.h"

#include <cmath>
#include <limits>

namespace tarsine
{
namespace
{
using Settings = ArpeggiatorSettingsModule;

constexpr float kPerMinute = 0.016666668f;
constexpr std::uint32_t kRandomMultiplier = 196314165u;
constexpr std::uint32_t kRandomIncrement = 907633515u;
// Slots hold note numbers; 0 marks an empty one, so note 0 is never taken.
constexpr std::int32_t kEmpty = 0;

int PositiveModulo(int inValue, int inModulus)
{
    const int result = inValue % inModulus;
    return result < 0 ? result + inModulus : result;
}

std::uint32_t NextRandom(std::uint32_t inState)
{
    return inState * kRandomMultiplier + kRandomIncrement;
}
} // namespace

void Arpeggiator::Reset(const EngineContext* inContext, const ModuleParameters* inSettings)
{
    mContext = inContext;
    mSettings = inSettings;
    mPhase = 0.0f;
    mHeldCount = 0;
    mPreviousCount = 0;
    mHeldSlots.fill(kEmpty);
    mOrderedVelocities.fill(0);
    mCurrentIndex = 0;
    mOctave = 0;
    mDirection = 1;
    mRestart = 1;
    mLastNote = kNoNote;
}

void Arpeggiator::NoteInput(int inProgram, int inType, int inNote, int inVelocity)
{
    if (mSettings == nullptr || inNote == kEmpty)
        return;
    // An arpeggio on the upper program alone takes only that program's keys.
    if (inProgram == 0 && !Settings::PlaysProgram(*mSettings, 0) && Settings::PlaysProgram(*mSettings, 1))
        return;
    if (inType == kNoteOn && inVelocity > 0)
        AddNote(inNote, inVelocity);
    else if (inType == kNoteOff || inType == kNoteOn)
        RemoveNote(inNote);
}

void Arpeggiator::AddNote(int inNote, int inVelocity)
{
    int empty = -1;
    for (int slot = 0; slot < kSlotCount; ++slot)
    {
        if (mHeldSlots[static_cast<std::size_t>(slot)] == inNote)
            return;
        if (empty < 0 && mHeldSlots[static_cast<std::size_t>(slot)] == kEmpty)
            empty = slot;
    }
    if (empty < 0)
        return;
    mHeldSlots[static_cast<std::size_t>(empty)] = inNote;
    mHeldVelocities[static_cast<std::size_t>(empty)] = inVelocity;
    ++mHeldCount;
    // The note played last keeps its place in the order.
    if (empty <= mCurrentIndex)
        ++mCurrentIndex;
    // The first key plays at the clock's next block.
    if (mHeldCount == 1)
        mPhase = static_cast<float>(GetStepLength());
    RebuildOrder();
}

void Arpeggiator::RemoveNote(int inNote)
{
    for (int slot = 0; slot < kSlotCount; ++slot)
    {
        if (mHeldSlots[static_cast<std::size_t>(slot)] != inNote)
            continue;
        if (mHeldCount > 0)
            --mHeldCount;
        mHeldSlots[static_cast<std::size_t>(slot)] = kEmpty;
        mHeldVelocities[static_cast<std::size_t>(slot)] = 0;
        if (slot <= mCurrentIndex)
            --mCurrentIndex;
        if (mHeldCount == 0)
            ResetPhrase();
        RebuildOrder();
        return;
    }
}

void Arpeggiator::ReleaseAll()
{
    mHeldSlots.fill(kEmpty);
    mHeldVelocities.fill(0);
    mHeldCount = 0;
    ResetPhrase();
    RebuildOrder();
}

void Arpeggiator::ResetPhrase()
{
    mOctave = 0;
    mDirection = 1;
    mCurrentIndex = -1;
    mRestart = 1;
}

void Arpeggiator::RebuildOrder()
{
    int count = 0;
    for (int slot = 0; slot < kSlotCount; ++slot)
    {
        const std::int32_t note = mHeldSlots[static_cast<std::size_t>(slot)];
        if (note == kEmpty)
            continue;
        mOrderedNotes[static_cast<std::size_t>(count)] = note;
        mOrderedVelocities[static_cast<std::size_t>(count)] = mHeldVelocities[static_cast<std::size_t>(slot)];
        ++count;
    }
    if (mCurrentIndex >= mHeldCount)
        mCurrentIndex = -1;
}

int Arpeggiator::Step(int& outVelocity)
{
    const int count = mHeldCount;
    if (mSettings == nullptr || count <= 0)
        return kNoNote;
    const int range = Settings::GetOctaveRange(*mSettings);
    int index = mCurrentIndex;
    switch (Settings::GetMode(*mSettings))
    {
        case Settings::kUp:
            if (++index >= count)
            {
                index = 0;
                mOctave = PositiveModulo(mOctave + 1, range + 1);
            }
            break;
        case Settings::kDown:
            if (mRestart == 0)
                --index;
            if (index < 0)
            {
                index = count - 1;
                if (--mOctave < 0)
                    mOctave = range;
            }
            break;
        case Settings::kUpAndDown: index = StepUpAndDown(count, range); break;
        case Settings::kRandom:
        {
            const std::uint32_t first = NextRandom(mRandomState);
            const std::uint32_t second = NextRandom(first);
            mRandomState = second;
            const double high = std::ldexp(static_cast<double>(static_cast<std::int32_t>(first)), -31);
            const double octave = std::ldexp(static_cast<double>(static_cast<std::int32_t>(second)), -31);
            index = static_cast<int>((high + 1.0) * count * 0.5);
            mOctave = static_cast<int>((octave + 1.0) * 0.5 * (range + 1));
            break;
        }
        default: return kNoNote;
    }
    if (index < 0 || index >= count)
        return kNoNote;
    mCurrentIndex = index;
    mRestart = 0;
    outVelocity = mOrderedVelocities[static_cast<std::size_t>(index)];
    return mOrderedNotes[static_cast<std::size_t>(index)] + 12 * mOctave;
}

int Arpeggiator::StepUpAndDown(int inCount, int inRange)
{
    int index = mCurrentIndex + mDirection;
    if (index >= 0 && index < inCount)
        return index;
    // One step back inside the list at either end of the whole run.
    if (index >= inCount && mOctave == inRange)
    {
        mDirection = -mDirection;
        index += 2 * mDirection;
    }
    if (index < 0 && mOctave == 0)
    {
        mDirection = -mDirection;
        index += 2 * mDirection;
    }
    if (index >= inCount)
    {
        mOctave = PositiveModulo(mOctave + 1, inRange + 1);
        index = 0;
    }
    else if (index < 0 && mDirection == -1)
    {
        mOctave = PositiveModulo(mOctave - 1, inRange + 1);
        index = inCount - 1;
    }
    return index;
}

std::int32_t Arpeggiator::GetStepLength() const
{
    if (mSettings == nullptr || mContext == nullptr)
        return std::numeric_limits<std::int32_t>::max();
    const float rate = mContext->mSampleRate;
    float length = 0.0f;
    if (Settings::IsSynced(*mSettings))
    {
        const float division = Settings::GetDivision(*mSettings);
        const float tempo = mContext->mTempo;
        const float perSecond = division >= 0.0f ? division * tempo * kPerMinute : (-kPerMinute / division) * tempo;
        length = 1.0f / (perSecond / rate);
    }
    else
        length = rate / Settings::GetFreeRate(*mSettings) * 60.0f;
    // A stopped host tempo gives no step at all rather than an undefined one.
    if (!(length > 0.0f) || !std::isfinite(length) || length >= 2147483520.0f)
        return std::numeric_limits<std::int32_t>::max();
    if (length < 1.0f)
        return 1;
    return static_cast<std::int32_t>(length);
}
} // namespace tarsine
