// A program's patch and the global blocks as word streams: what is saved, and
// how damaged, foreign or older streams load.
#include "MapperTestSupport.h"

#include "processor/BTPresetInputStream.h"
#include "processor/BTPresetOutputStream.h"
#include "processor/modules/ConnectionManager.h"
#include "processor/modules/DefaultModuleBlocks.h"
#include "processor/modules/ModulePositionTable.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using Brevoni::Processor::BTPresetInputStream;
using Brevoni::Processor::BTPresetOutputStream;

namespace
{
constexpr int kVoiceControllerPosition = 1;
constexpr int kVoiceControllerLength = 39;
constexpr int kConnectionListPosition = 28;
constexpr int kLfoPosition = 23;

using Words = std::vector<std::uint16_t>;

struct Record
{
    std::uint8_t mGroup;
    int mType;
    int mInstance;
    Words mWords;
};

// The saved stream split at its record headers.
std::vector<Record> SplitRecords(const Words& inStream)
{
    std::vector<Record> records;
    for (std::size_t at = 0; at + 3 <= inStream.size();)
    {
        const auto length = static_cast<std::size_t>(static_cast<std::int16_t>(inStream[at + 2]));
        records.push_back({static_cast<std::uint8_t>(inStream[at] & 0xFF), inStream[at + 1] >> 8,
                           inStream[at + 1] & 0xFF,
                           Words(inStream.begin() + static_cast<std::ptrdiff_t>(at),
                                 inStream.begin() + static_cast<std::ptrdiff_t>(at + length))});
        at += length;
    }
    return records;
}

Words ToWords(const std::vector<std::uint8_t>& inBytes)
{
    Words words(inBytes.size() / 2);
    for (std::size_t index = 0; index < words.size(); ++index)
        words[index] = static_cast<std::uint16_t>(inBytes[2 * index] | (inBytes[2 * index + 1] << 8));
    return words;
}

std::vector<std::uint8_t> ToBytes(const Words& inWords)
{
    std::vector<std::uint8_t> bytes;
    for (const std::uint16_t word : inWords)
    {
        bytes.push_back(static_cast<std::uint8_t>(word));
        bytes.push_back(static_cast<std::uint8_t>(word >> 8));
    }
    return bytes;
}

Words Join(const std::vector<Words>& inParts)
{
    Words joined;
    for (const Words& part : inParts)
        joined.insert(joined.end(), part.begin(), part.end());
    return joined;
}

class PatchStream : public tarsine::test::ProcessorRig
{
protected:
    Words SaveProgram(int inProgramNumber)
    {
        std::vector<std::uint8_t> bytes;
        BTPresetOutputStream stream(bytes);
        EXPECT_EQ(Program().SaveProgramToStream(inProgramNumber, stream), 0);
        return ToWords(bytes);
    }

    int Load(int inProgramNumber, const Words& inWords)
    {
        const std::vector<std::uint8_t> bytes = ToBytes(inWords);
        BTPresetInputStream stream(bytes);
        const int result = Program().LoadProgramFromStream(inProgramNumber, stream);
        Blocks(2);
        return result;
    }

    // The saved record of a position of program 1, ready to be edited.
    Words SavedRecord(int inPosition)
    {
        for (const Record& record : SplitRecords(SaveProgram(1)))
            if (tarsine::ModulePositionTable::FindModulePosition(record.mGroup, record.mType, record.mInstance) ==
                inPosition)
                return record.mWords;
        ADD_FAILURE() << "no record for position " << inPosition;
        return {};
    }
};
} // namespace

TEST_F(PatchStream, AProgramAfterInitialisationSavesEveryBlockAndItsConnections)
{
    const std::vector<Record> records = SplitRecords(SaveProgram(1));
    ASSERT_EQ(records.size(), 32u);
    int modules = 0;
    for (const Record& record : records)
    {
        if (record.mType == 50)
        {
            // 45 connections of 8 words.
            ASSERT_EQ(record.mWords.size(), 363u);
            EXPECT_EQ(record.mWords[0], 257);
            EXPECT_EQ(record.mWords[1], 12800);
            EXPECT_EQ(record.mWords[2], 363);
            continue;
        }
        ++modules;
        EXPECT_EQ(record.mWords[0] >> 8, 0x02);
    }
    EXPECT_EQ(modules, 31);
    // Position 31's block is its header alone.
    EXPECT_EQ(records.back().mWords.size(), 3u);

    // The global stream: the blocks of positions 33 to 37 and 40 in order.
    std::vector<std::uint8_t> bytes;
    BTPresetOutputStream stream(bytes);
    Program().SaveGlobalBlocks(stream);
    const std::vector<Record> globals = SplitRecords(ToWords(bytes));
    ASSERT_EQ(globals.size(), 6u);
    const int positions[] = {33, 34, 35, 36, 37, 40};
    for (std::size_t index = 0; index < globals.size(); ++index)
    {
        const tarsine::ModulePosition& place = tarsine::ModulePositionTable::Get(positions[index]);
        EXPECT_EQ(globals[index].mType, place.mModuleType) << positions[index];
        EXPECT_EQ(globals[index].mInstance, place.mInstance) << positions[index];
    }
    EXPECT_EQ(globals[0].mGroup, 0xFF);
    EXPECT_EQ(globals[2].mGroup, 2);
}

// Each case loads into program 1 a stream built around two records: the LFO's
// with its rate word (8) set to 1234, and the voice controller's with its
// word 10 set to 4321. Whether each arrives says where the load stopped.
TEST_F(PatchStream, DamagedAndForeignRecordsLoadAsFarAsTheyCanBeTrusted)
{
    Words lfo = SavedRecord(kLfoPosition);
    Words controller = SavedRecord(kVoiceControllerPosition);
    ASSERT_EQ(controller.size(), static_cast<std::size_t>(kVoiceControllerLength));
    lfo[8] = 1234;
    controller[10] = 4321;
    const Words unknownType = {0x0201, (99 << 8) | 0, 5, 7, 7};
    const Words unknownInstance = {0x0201, static_cast<std::uint16_t>((lfo[1] & 0xFF00) | 9), 4, 7};
    // A global block in a program stream has no place there.
    const Words globalBlock = {0x01FF, (46 << 8) | 0, 4, 7};
    Words longer = lfo;
    longer[2] = static_cast<std::uint16_t>(lfo.size() + 2);
    longer.insert(longer.end(), {0xAAAA, 0xBBBB});
    auto withLength = [&](std::uint16_t inLength) {
        Words record = lfo;
        record[2] = inLength;
        return record;
    };

    struct Case
    {
        const char* mName;
        Words mStream;
        int mResult;
        bool mLfoLoaded;
        bool mControllerLoaded;
    };
    const Case cases[] = {
        {"both records", Join({lfo, controller}), 0, true, true},
        {"unknown type skipped", Join({unknownType, lfo, controller}), 0, true, true},
        {"unknown instance skipped", Join({unknownInstance, controller, lfo}), 0, true, true},
        {"global block skipped", Join({globalBlock, lfo, controller}), 0, true, true},
        {"extra words skipped", Join({longer, controller}), 0, true, true},
        {"length 2 ends the load", Join({controller, withLength(2)}), 0, false, true},
        {"negative length ends the load", Join({controller, withLength(0xFFF0)}), 0, false, true},
        {"length past the end ends the load", Join({controller, withLength(400)}), 0, false, true},
        {"cut after a header word", Join({controller, {lfo[0]}}), -1, false, true},
        {"cut inside a record", Join({controller, Words(lfo.begin(), lfo.begin() + 5)}), 0, false, true},
    };
    for (const Case& test : cases)
    {
        SetWord(1, kLfoPosition, 8, 0);
        SetWord(1, kVoiceControllerPosition, 10, 0);
        EXPECT_EQ(Load(1, test.mStream), test.mResult) << test.mName;
        EXPECT_EQ(Word(1, kLfoPosition, 8) == 1234, test.mLfoLoaded) << test.mName;
        EXPECT_EQ(Word(1, kVoiceControllerPosition, 10) == 4321, test.mControllerLoaded) << test.mName;
    }
}

TEST_F(PatchStream, AShortVoiceControllerRecordLeavesTheRestAtItsDefaults)
{
    Words record = SavedRecord(kVoiceControllerPosition);
    record.resize(20);
    record[2] = 20;
    record[5] = 777;
    std::uint16_t defaults[kVoiceControllerLength] = {};
    tarsine::DefaultModuleBlocks::WriteDefaultModuleBlock(2, 0, 0, defaults, kVoiceControllerLength);
    // Words 20 and on, as a previous patch left them.
    for (int word = 20; word < kVoiceControllerLength; ++word)
        SetWord(1, kVoiceControllerPosition, word, static_cast<std::int16_t>(defaults[word] + 3));

    EXPECT_EQ(Load(1, record), 0);
    EXPECT_EQ(Word(1, kVoiceControllerPosition, 5), 777);
    for (int word = 20; word < kVoiceControllerLength; ++word)
        EXPECT_EQ(Word(1, kVoiceControllerPosition, word), static_cast<std::int16_t>(defaults[word])) << word;
}

TEST_F(PatchStream, AConnectionRecordKeepsAtMostAFullList)
{
    const Words saved = SaveProgram(1);
    Words list;
    for (const Record& record : SplitRecords(saved))
        if (record.mType == 50)
            list = record.mWords;
    ASSERT_EQ(list.size(), 363u);
    const int defaultCount = 45;

    for (const int count : {0, 1, 45, 96, 100, 200})
    {
        Words record = {257, 12800, static_cast<std::uint16_t>(8 * count + 3)};
        for (int connection = 0; connection < count; ++connection)
        {
            const auto first = list.begin() + 3 + 8 * (connection % defaultCount);
            record.insert(record.end(), first, first + 8);
        }
        ASSERT_EQ(Load(1, record), 0) << count;
        // An empty record posts no list: the reset program keeps the one it had.
        if (count > 0)
            EXPECT_EQ(Program().GetConnections(1).GetConnectionCount(),
                      std::min(count, tarsine::ConnectionManager::kMaxConnections))
                << count;
    }

    // A global stream has no connection list: the record is skipped whole.
    const int before = Program().GetConnections(1).GetConnectionCount();
    EXPECT_EQ(Load(0, list), 0);
    EXPECT_EQ(Program().GetConnections(1).GetConnectionCount(), before);
}

TEST(PresetInputStream, ReadsNeverRunPastThePayload)
{
    const std::uint8_t bytes[] = {1, 2, 3};
    BTPresetInputStream stream(bytes);
    std::uint8_t target[8] = {};
    EXPECT_EQ(stream.ReadBytes(target, 4), -1);
    EXPECT_TRUE(stream.AtEnd());
    std::uint16_t word = 0xEEEE;
    EXPECT_EQ(stream.ReadWord(word), -1);
    EXPECT_EQ(word, 0xEEEE);

    BTPresetInputStream other(bytes);
    other.SkipBytes(1000);
    EXPECT_TRUE(other.AtEnd());
    std::int32_t value = 0;
    EXPECT_FALSE(other.ReadInt32(value));
}
