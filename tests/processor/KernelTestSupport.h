#pragma once

// Fakes and message builders shared by the kernel tests.
#include "processor/kernel/KernelMessage.h"
#include "processor/kernel/Program.h"
#include "processor/kernel/ProgramNoteHandler.h"
#include "processor/kernel/SoftwareKernelListener.h"
#include "processor/modules/ModuleConnection.h"
#include "processor/modules/ModulePositionTable.h"

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace tarsine::test
{
struct NoteCall
{
    std::string mWhat;
    int mProgram;
    int mNote;
    int mValue;

    bool operator==(const NoteCall&) const = default;
};

inline std::ostream& operator<<(std::ostream& ioStream, const NoteCall& inCall)
{
    return ioStream << inCall.mWhat << "(" << inCall.mProgram << ", " << inCall.mNote << ", " << inCall.mValue << ")";
}

// Stands for the voices: records what reaches each program.
class RecordingNotes : public ProgramNoteHandler
{
public:
    int NoteOn(Program& ioProgram, int inNote, int inVelocity) override
    {
        mCalls.push_back({"on", ioProgram.GetIndex(), inNote, inVelocity});
        return mNoteOnResult;
    }
    bool NoteOff(Program& ioProgram, int inNote) override
    {
        mCalls.push_back({"off", ioProgram.GetIndex(), inNote, 0});
        return mNoteOffResult;
    }
    void SetPolyPressure(Program& ioProgram, int inNote, int inPressure) override
    {
        mCalls.push_back({"pressure", ioProgram.GetIndex(), inNote, inPressure});
    }
    void AllNotesOff(Program& ioProgram) override { mCalls.push_back({"all off", ioProgram.GetIndex(), 0, 0}); }

    std::vector<NoteCall> mCalls;
    int mNoteOnResult = 0;
    bool mNoteOffResult = true;
};

struct DisplayReport
{
    int mProgram;
    int mPosition;
    int mIndex;
    int mDisplayKind;
    float mValue;
    std::int32_t mTag;
};

class DisplayListener : public SoftwareKernelListener
{
public:
    void OnKernelNotification(int, int, int, const void*, int) override {}
    void OnParameterDisplay(int inProgramNumber, int inModulePosition, int inParameterIndex, int inDisplayKind,
                            float inDisplayValue, std::int32_t inTag) override
    {
        mReports.push_back({inProgramNumber, inModulePosition, inParameterIndex, inDisplayKind, inDisplayValue, inTag});
    }

    std::vector<DisplayReport> mReports;
};

// Opcode 22 carrying a whole connection list in one block.
inline std::vector<std::uint16_t> ConnectionListCommand(int inProgramNumber,
                                                        const std::vector<ModuleConnection>& inRecords)
{
    const int count = static_cast<int>(inRecords.size());
    std::vector<std::uint16_t> words = {CommandWord(inProgramNumber, kLoadModuleBlock), 0x3201,
                                        static_cast<std::uint16_t>((8 * count + 7) << 8), 1, 416, 50,
                                        static_cast<std::uint16_t>(8 * count + 3)};
    words.resize(words.size() + 8 * inRecords.size());
    for (int index = 0; index < count; ++index)
        ModuleConnection::Write(inRecords[static_cast<std::size_t>(index)], words.data(), 7 + 8 * index);
    if (words.size() % 2 != 0)
        words.push_back(0);
    return words;
}

// Opcode 22 with a block for a position; the block's words come after the
// command's four.
inline std::vector<std::uint16_t> ModuleBlockCommand(int inProgramNumber, int inPosition,
                                                     const std::vector<std::uint16_t>& inBlock)
{
    const ModulePosition& position = ModulePositionTable::Get(inPosition);
    std::vector<std::uint16_t> words = {
        CommandWord(inProgramNumber, kLoadModuleBlock),
        static_cast<std::uint16_t>((position.mModuleType << 8) | position.mGroup),
        static_cast<std::uint16_t>((((inBlock.size() + 4) & 0xFF) << 8) | position.mInstance), 1};
    words.insert(words.end(), inBlock.begin(), inBlock.end());
    if (words.size() % 2 != 0)
        words.push_back(0);
    return words;
}

inline ModuleConnection Wire(int inSource, int inDestination, int inInput = 0, int inOutput = 0)
{
    return ModuleConnection::Make(inSource, inOutput, 0, inDestination, inInput, 16384, 0);
}
} // namespace tarsine::test
