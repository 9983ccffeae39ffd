// Stored parameter values as key-matched records: what a part's payload
// holds, and which records a reader applies where.
#include "MapperTestSupport.h"

#include "processor/BTPresetInputStream.h"
#include "processor/BTPresetOutputStream.h"
#include "processor/mappers/OrvelleParameters.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using Brevoni::Processor::BTPresetInputStream;
using Brevoni::Processor::BTPresetOutputStream;
using Brevoni::Processor::OrvelleParameters;

namespace
{
struct ParameterRecord
{
    std::int32_t mIndex;
    std::string mName;
    float mValue;
};

std::vector<std::uint8_t> Encode(const std::vector<ParameterRecord>& inRecords)
{
    std::vector<std::uint8_t> bytes;
    BTPresetOutputStream stream(bytes);
    for (const ParameterRecord& record : inRecords)
    {
        stream.WriteInt32(record.mIndex);
        stream.WriteString(record.mName);
        stream.WriteFloat(record.mValue);
    }
    return bytes;
}

std::vector<ParameterRecord> Decode(const std::vector<std::uint8_t>& inBytes)
{
    std::vector<ParameterRecord> records;
    BTPresetInputStream stream(inBytes);
    ParameterRecord record;
    while (stream.ReadInt32(record.mIndex) && stream.ReadString(record.mName) && stream.ReadFloat(record.mValue))
        records.push_back(record);
    EXPECT_TRUE(stream.AtEnd());
    return records;
}

class ParameterRecords : public tarsine::test::ProcessorRig
{
protected:
    OrvelleParameters& Parameters()
    {
        return static_cast<OrvelleParameters&>(Processor().GetFilter().GetParameters());
    }

    void ReadPart(int inPart, const std::vector<ParameterRecord>& inRecords, std::int32_t inVersion = 2)
    {
        const std::vector<std::uint8_t> bytes = Encode(inRecords);
        BTPresetInputStream stream(bytes);
        Parameters().ReadPartRecords(inPart, stream, inVersion);
    }

    void ReadGlobal(const std::vector<ParameterRecord>& inRecords)
    {
        const std::vector<std::uint8_t> bytes = Encode(inRecords);
        BTPresetInputStream stream(bytes);
        Parameters().ReadGlobalRecords(stream);
    }
};
} // namespace

TEST_F(ParameterRecords, APartsPayloadHoldsItsValuesInFirstPartNumbering)
{
    Set(92, 0.625f);
    Set(926, 0.375f);
    std::vector<std::uint8_t> bytes;
    BTPresetOutputStream stream(bytes);
    Parameters().WritePartRecords(1, stream);
    const std::vector<ParameterRecord> records = Decode(bytes);
    ASSERT_EQ(records.size(), 442u);
    EXPECT_EQ(records.front().mIndex, 0);
    EXPECT_EQ(records.front().mName, "ROG2_LfoRate");
    EXPECT_FLOAT_EQ(records.front().mValue, Get(92));
    EXPECT_EQ(records.back().mIndex, 587);
    EXPECT_EQ(records.back().mName, "ROG2_AfterY2");
    EXPECT_FLOAT_EQ(records.back().mValue, 0.375f);
    // The second part's effect line values come between, as 211 .. 221.
    EXPECT_EQ(records[92].mIndex, 211);
}

TEST_F(ParameterRecords, PartRecordsApplyWhereTheirNameFitsTheKey)
{
    struct Case
    {
        const char* mName;
        int mPart;
        ParameterRecord mRecord;
        // -1: nothing may change.
        std::int32_t mAppliedTo;
    };
    const Case cases[] = {
        {"the first part's key read into the second part", 1, {0, "ROG1_LfoRate", 0.25f}, -1},
        {"no name applies anywhere", 1, {0, "", 0.25f}, 92},
        {"its own key", 0, {0, "ROG1_LfoRate", 0.25f}, 0},
        {"a part of its key", 0, {13, "LpfRes", 0.25f}, 13},
        {"a renamed effect key", 0, {300, "Ef1OldPhaserName", 0.25f}, 300},
        {"a foreign key", 0, {300, "Osc1Rng", 0.25f}, -1},
        {"an index past the table", 0, {5000, "", 0.25f}, -1},
        {"a negative index", 1, {-3, "", 0.25f}, -1},
    };
    for (const Case& test : cases)
    {
        std::vector<float> before(OrvelleParameters::kCount);
        for (std::int32_t index = 0; index < OrvelleParameters::kCount; ++index)
            before[static_cast<std::size_t>(index)] = Stored(index) == 0.25f ? 0.5f : Stored(index);
        for (std::int32_t index = 0; index < OrvelleParameters::kCount; ++index)
            Parameters().SetStoredValue(index, before[static_cast<std::size_t>(index)]);
        ReadPart(test.mPart, {test.mRecord});
        for (std::int32_t index = 0; index < OrvelleParameters::kCount; ++index)
        {
            const float expected = index == test.mAppliedTo ? 0.25f : before[static_cast<std::size_t>(index)];
            ASSERT_EQ(Stored(index), expected) << test.mName << ", index " << index;
        }
    }
}

TEST_F(ParameterRecords, GlobalRecordsAreFoundByTheirKey)
{
    ReadGlobal({{186, "Volume", 0.8f}});
    EXPECT_FLOAT_EQ(Stored(184), 0.8f);
    // The volume's mapper is called at once: the read-back comes from the patch.
    EXPECT_NEAR(Get(184), 0.8f, 1e-3f);

    const float volume = Stored(184);
    const float balance = Stored(185);
    const float tune = Stored(186);
    ReadGlobal({{186, "NoSuchKey", 0.3f}, {5000, "", 0.3f}, {-1, "", 0.3f}, {185, "Volume ", 0.3f}});
    EXPECT_EQ(Stored(185), balance);
    EXPECT_EQ(Stored(186), tune);
    EXPECT_EQ(Stored(184), volume);

    // Stored as given, also below 0.
    ReadGlobal({{189, "FX1DW", -0.5f}});
    EXPECT_EQ(Stored(189), -0.5f);
}

TEST_F(ParameterRecords, OlderPayloadsGetTheRoutingDefaults)
{
    struct Case
    {
        std::int32_t mVersion;
        bool mDefaults;
    };
    const std::pair<int, float> defaults[] = {{568, 0.0f}, {570, 0.0f}, {571, 0.5f}, {574, 0.0f}, {575, 0.5f},
                                              {576, 0.5f}, {577, 1.0f}, {580, 0.0f}, {583, 0.5f}, {587, 1.0f}};
    for (const Case test : {Case{0, true}, Case{1, true}, Case{2, false}})
    {
        for (const int part : {0, 1})
        {
            for (int index = 568; index <= 587; ++index)
            {
                Parameters().SetStoredValue(index, 0.3f);
                Parameters().SetStoredValue(index + 339, 0.3f);
            }
            const int offset = part == 0 ? 0 : 339;
            ReadPart(part, {{0, "", 0.125f}}, test.mVersion);
            EXPECT_EQ(Stored(part == 0 ? 0 : 92), 0.125f);
            for (const auto& [index, value] : defaults)
                EXPECT_EQ(Stored(index + offset), test.mDefaults ? value : 0.3f)
                    << "version " << test.mVersion << ", part " << part << ", index " << index;
            // The other part keeps its values.
            EXPECT_EQ(Stored(568 + 339 - offset), 0.3f);
        }
    }
}
