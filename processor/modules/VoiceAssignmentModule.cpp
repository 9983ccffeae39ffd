#include "processor/modules/VoiceAssignmentModule.h"

#include "processor/modules/ModuleParameters.h"

namespace tarsine
{
namespace
{
// The mode word, then the bytes key low, key high, polyphony, priority.
constexpr int kModeWordValue = 0;
constexpr int kRangeValue = 1;
enum RangeByte
{
    kLowKeyByte = 0,
    kHighKeyByte = 1,
    kPolyphonyByte = 2,
    kPriorityByte = 3
};

struct ModeField
{
    int mParameter;
    int mShift;
    std::uint32_t mMask;
};

constexpr ModeField kModeFields[] = {
    {3, 0, 0x7},   {5, 3, 0x1},   {7, 4, 0x1},   {8, 5, 0x1},  {9, 6, 0x1},   {10, 7, 0x1},
    {12, 8, 0x1},  {13, 9, 0x1},  {15, 10, 0x7}, {21, 13, 0x1}, {22, 14, 0xF}, {23, 18, 0xF},
};
constexpr int kPolyphonyParameter = 17;
} // namespace

std::uint32_t VoiceAssignmentModule::GetModeWord(const ModuleParameters& inRecord)
{
    return static_cast<std::uint32_t>(inRecord.Int(kModeWordValue));
}

int VoiceAssignmentModule::GetLowKey(const ModuleParameters& inRecord)
{
    return GetByte(inRecord, kLowKeyByte);
}

int VoiceAssignmentModule::GetHighKey(const ModuleParameters& inRecord)
{
    return GetByte(inRecord, kHighKeyByte);
}

int VoiceAssignmentModule::GetPolyphony(const ModuleParameters& inRecord)
{
    return GetByte(inRecord, kPolyphonyByte);
}

int VoiceAssignmentModule::GetPriority(const ModuleParameters& inRecord)
{
    return GetByte(inRecord, kPriorityByte);
}

bool VoiceAssignmentModule::AcceptsKey(const ModuleParameters& inRecord, int inKey)
{
    return inKey >= GetLowKey(inRecord) && inKey <= GetHighKey(inRecord);
}

void VoiceAssignmentModule::SetKeyRange(ModuleParameters& ioRecord, int inLowKey, int inHighKey)
{
    SetByte(ioRecord, kLowKeyByte, inLowKey);
    SetByte(ioRecord, kHighKeyByte, inHighKey);
}

void VoiceAssignmentModule::SetPolyphony(ModuleParameters& ioRecord, int inPolyphony)
{
    SetByte(ioRecord, kPolyphonyByte, inPolyphony);
}

void VoiceAssignmentModule::Init(const std::int16_t* inWords, int inWordCount, ModuleParameters* ioRecord,
                                 EngineContext*)
{
    auto parameter = [inWords, inWordCount](int inIndex) {
        return inIndex < inWordCount ? static_cast<std::uint32_t>(static_cast<std::uint16_t>(inWords[2 + inIndex]))
                                     : 0u;
    };
    std::uint32_t mode = 0;
    for (const ModeField& field : kModeFields)
        mode |= (parameter(field.mParameter) & field.mMask) << field.mShift;
    ioRecord->Int(kModeWordValue) = static_cast<std::int32_t>(mode);
    ioRecord->Int(kRangeValue) = 0;
    SetKeyRange(*ioRecord, 0, 127);
    SetPolyphony(*ioRecord, static_cast<int>(parameter(kPolyphonyParameter) & 0xFF));
}

void VoiceAssignmentModule::SetByte(ModuleParameters& ioRecord, int inByte, int inValue)
{
    auto range = static_cast<std::uint32_t>(ioRecord.Int(kRangeValue));
    const int shift = 8 * inByte;
    range = (range & ~(0xFFu << shift)) | ((static_cast<std::uint32_t>(inValue) & 0xFFu) << shift);
    ioRecord.Int(kRangeValue) = static_cast<std::int32_t>(range);
}

int VoiceAssignmentModule::GetByte(const ModuleParameters& inRecord, int inByte)
{
    return static_cast<int>((static_cast<std::uint32_t>(inRecord.Int(kRangeValue)) >> (8 * inByte)) & 0xFFu);
}
} // namespace tarsine
