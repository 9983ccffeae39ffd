#pragma once

#include <cstdint>

namespace tarsine
{
// Kernel commands. Word 0 of a command holds the opcode in its low byte and,
// for most opcodes, the program number in its high byte: 0 the global
// section, 1 to 4 programs 0 to 3.
enum KernelOpcode : std::uint8_t
{
    kSetModuleParameter = 12,
    kSetConnectionAmount = 13,
    kSetConnectionShape = 14,
    kInsertConnection = 15,
    kRemoveConnection = 16,
    kReplaceConnection = 17,
    kMidiEvent = 18,
    kDisableProgram = 20,
    kEnableProgram = 21,
    kLoadModuleBlock = 22,
    kReservedCommandA = 24,
    kReservedCommandB = 25,
    kNoteOn = 26,
    kNoteOff = 27,
    kResetProgram = 32,
    kActivateProgram = 34,
    kProgramHook = 35,
    kSetProgramPitch = 36,
    kPolyPressure = 40,
    kChannelPressure = 41,
    // High byte: program index 0..3; word 1: hold mode. Hold switches travel
    // as a command so that only the audio thread touches the hold queues.
    kSetHoldMode = 42
};

// What senders say a message is; the kernel does not read it.
enum class KernelMessageKind : std::int32_t
{
    kNone = 0,
    kProgramCommand = 1,
    kModuleParameter = 2,
    kConnectionAmount = 3,
    kModuleBlock = 4,
    kConnectionBlock = 5,
    kConnectionInsert = 6,
    kConnectionReplace = 7,
    kConnectionRemoval = 8,
    kMidiControl = 9
};

// One or more kernel commands back to back, copied by value into and out of
// the kernel's queue. A default message holds one word 0.
struct KernelMessage
{
    static constexpr int kMaxWords = 510;

    // An empty message, ready for Append.
    static KernelMessage Begin(KernelMessageKind inKind, std::int32_t inSizeHint);

    // Module parameter inIndex of the position's module in program inProgram
    // (0 the global section); a negative tag asks for no display report.
    static KernelMessage ModuleParameter(int inProgram, int inPosition, int inIndex, std::int16_t inValue,
                                         std::int32_t inTag);

    // False (and nothing appended) once the message is full.
    bool Append(std::uint16_t inWord);

    std::uint16_t mItems[kMaxWords] = {};
    // The sender's estimate of the length in 32-bit units.
    std::int32_t mSizeHint = 1;
    std::int32_t mCount = 1;
    KernelMessageKind mKind = KernelMessageKind::kNone;
};

// Word 0 of a command.
inline std::uint16_t CommandWord(int inTarget, KernelOpcode inOpcode)
{
    return static_cast<std::uint16_t>(((inTarget & 0xFF) << 8) | inOpcode);
}
} // namespace tarsine
