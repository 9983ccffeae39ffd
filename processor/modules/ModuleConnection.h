#pragma once

#include <cstdint>

namespace tarsine
{
// One wire of a patch: from an output of a source position to an input of a
// destination position, with an amount and the shape of its gain curve.
// The connection word packs, from bit 0: destination group (2 bits), a flag
// carried through unchanged (1), source position (7), source output (4),
// mode (3), destination position (7), destination input (4), kind (4).
struct ModuleConnection
{
    // Words of the form that travels in kernel messages and patch streams.
    static constexpr int kMessageWords = 8;

    // A record whose destination group is taken from the position table.
    static ModuleConnection Make(int inSourcePosition, int inSourceOutput, int inKind, int inDestinationPosition,
                                 int inDestinationInput, std::int16_t inAmount, std::uint16_t inShape, int inMode = 0);

    // Whether positions, output and input name a wire the position table can
    // hold: both positions exist and the destination has that input.
    static bool IsValid(int inSourcePosition, int inSourceOutput, int inDestinationPosition,
                        int inDestinationInput);

    // Fills outRecord from the 8 words at inWords[inIndex]; false (and
    // outRecord untouched) when a position does not resolve or the
    // destination has no such input.
    static bool Read(const std::uint16_t* inWords, int inIndex, ModuleConnection& outRecord);
    static void Write(const ModuleConnection& inRecord, std::uint16_t* outWords, int inIndex);

    int GetDestinationGroup() const { return static_cast<int>(mWord & 0x3u); }
    bool GetFlag() const { return (mWord & 0x4u) != 0; }
    int GetSourcePosition() const { return static_cast<int>((mWord >> 3) & 0x7Fu); }
    int GetSourceOutput() const { return static_cast<int>((mWord >> 10) & 0xFu); }
    int GetMode() const { return static_cast<int>((mWord >> 14) & 0x7u); }
    int GetDestinationPosition() const { return static_cast<int>((mWord >> 17) & 0x7Fu); }
    int GetDestinationInput() const { return static_cast<int>((mWord >> 24) & 0xFu); }
    int GetKind() const { return static_cast<int>(mWord >> 28); }

    void SetMode(int inMode);
    // Copies the destination's group from the position table into bits 0-1.
    void UpdateDestinationGroup();

    // Lists are kept in ascending key order: by destination group, position,
    // input and kind, so the wires into one position are contiguous.
    std::uint32_t GetSortKey() const;

    bool Matches(int inSourcePosition, int inSourceOutput, int inKind, int inDestinationPosition,
                 int inDestinationInput) const;

    bool operator==(const ModuleConnection&) const = default;

    std::uint32_t mWord = 0;
    // 16384 stands for 1.0.
    std::int16_t mAmount = 0;
    std::uint16_t mShape = 0;
};

static_assert(sizeof(ModuleConnection) == 8);

// Sorts at most the first 96 records in place into ascending key order,
// setting each record's destination group first. Records with equal keys end
// in no particular order, but always the same one for the same input.
void SortConnections(ModuleConnection* ioRecords, int inCount);
} // namespace tarsine
