#include "processor/modules/MultiSetupModule.h"

#include "processor/modules/ModuleParameters.h"

namespace tarsine
{
namespace
{
// Per program: flags, key range (low byte, high byte), level.
constexpr int kValuesPerProgram = 3;

// Where each record word goes in the flags: the word's low bits replace the
// field, the other flag bits stay.
struct FlagField
{
    int mWord;
    int mShift;
    std::uint32_t mMask;
};

constexpr FlagField kFlagFields[] = {
    {0, 0, 0x1}, {1, 8, 0xF}, {2, 1, 0x3}, {3, 3, 0x1F}, {5, 21, 0xFF}, {6, 20, 0x1}, {7, 12, 0xFF},
};
constexpr int kLevelWord = 4;
constexpr int kLowKeyWord = 8;
constexpr int kHighKeyWord = 9;
constexpr std::uint32_t kUsedBit = 0x1;

int FlagsValue(int inProgram)
{
    return kValuesPerProgram * inProgram;
}
} // namespace

std::int32_t MultiSetupModule::GetFlags(const ModuleParameters& inRecord, int inProgram)
{
    return inRecord.Int(FlagsValue(inProgram));
}

bool MultiSetupModule::IsProgramUsed(const ModuleParameters& inRecord, int inProgram)
{
    return (static_cast<std::uint32_t>(GetFlags(inRecord, inProgram)) & kUsedBit) != 0;
}

int MultiSetupModule::GetLowKey(const ModuleParameters& inRecord, int inProgram)
{
    return inRecord.Int(FlagsValue(inProgram) + 1) & 0xFF;
}

int MultiSetupModule::GetHighKey(const ModuleParameters& inRecord, int inProgram)
{
    return (inRecord.Int(FlagsValue(inProgram) + 1) >> 8) & 0xFF;
}

float MultiSetupModule::GetLevel(const ModuleParameters& inRecord, int inProgram)
{
    return inRecord.Float(FlagsValue(inProgram) + 2);
}

void MultiSetupModule::Init(const std::int16_t* inWords, int inWordCount, ModuleParameters* ioRecord,
                            EngineContext*)
{
    for (int program = 0; program < kProgramCount; ++program)
    {
        const int first = kFirstRecordParameter + kRecordWords * program;
        auto word = [inWords, inWordCount, first](int inWord) {
            const int parameter = first + inWord;
            return parameter < inWordCount ? inWords[2 + parameter] : std::int16_t{0};
        };
        auto flags = static_cast<std::uint32_t>(ioRecord->Int(FlagsValue(program)));
        for (const FlagField& field : kFlagFields)
        {
            const std::uint32_t bits = static_cast<std::uint32_t>(static_cast<std::uint16_t>(word(field.mWord)));
            flags = (flags & ~(field.mMask << field.mShift)) | ((bits & field.mMask) << field.mShift);
        }
        ioRecord->Int(FlagsValue(program)) = static_cast<std::int32_t>(flags);
        ioRecord->Int(FlagsValue(program) + 1) = (word(kLowKeyWord) & 0xFF) | ((word(kHighKeyWord) & 0xFF) << 8);
        ioRecord->Float(FlagsValue(program) + 2) = PatchWordToFloat(word(kLevelWord));
    }
}
} // namespace tarsine
