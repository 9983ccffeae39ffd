// The starting values of every effect line and stereo unit type, as the engine gives
// them when the type is chosen, against the table the factory bank's script fills in
// what a preset choosing that type leaves unstated (tools/data/effect_type_defaults.tsv).
#include "LoadedEngineTest.h"

#include "processor/mappers/ParameterIndex.h"
#include "processor/mappers/ParameterKeyTable.h"
#include "processor/mappers/ProcessorTables.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace Brevoni::Processor;

namespace
{
constexpr std::int32_t kLineType = 249;
constexpr std::int32_t kFirstCommon = 48;
constexpr std::int32_t kLastCommon = 69;
constexpr std::int32_t kUnitType = 936;
constexpr std::int32_t kFirstShared = 189;
constexpr std::int32_t kLastShared = 199;
constexpr std::int32_t kFirstSwitch = 937;
constexpr std::int32_t kLastSwitch = 950;
const char* const kLineKinds[] = {"Chorus/Flanger", "Distortion", "Param EQ", "Phaser", "Ring Mod"};
const char* const kUnitKinds[] = {"Stereo Chorus/Flanger", "Stereo Delay", "Stereo Reverb", "Stereo Phaser"};

struct Row
{
    std::string mType;
    std::string mItem;
    std::string mParameter;
    float mValue = 0.0f;
};

std::string Describe(const Row& inRow)
{
    std::ostringstream text;
    text << inRow.mType << '\t' << inRow.mItem << '\t' << inRow.mParameter << '\t' << inRow.mValue;
    return text.str();
}

std::vector<Row> ReadTable()
{
    std::ifstream file(std::string(TARSINE_TEST_SOURCE_DIR) + "/../../tools/data/effect_type_defaults.tsv");
    std::vector<Row> rows;
    for (std::string line; std::getline(file, line);)
    {
        if (line.empty() || line[0] == '#' || line.rfind("type\t", 0) == 0)
            continue;
        std::istringstream fields(line);
        Row row;
        std::string value;
        std::getline(fields, row.mType, '\t');
        std::getline(fields, row.mItem, '\t');
        std::getline(fields, row.mParameter, '\t');
        std::getline(fields, value, '\t');
        row.mValue = std::stof(value);
        rows.push_back(row);
    }
    return rows;
}

class EffectTypeStartingValues : public tarsine::test::LoadedEngineTest
{
protected:
    void SetUp() override
    {
        LoadedEngineTest::SetUp();
        Block();
    }

    // The type chosen on a fresh patch, then every parameter the line or unit reports.
    void Choose(std::int32_t inTypeIndex, const char* inItem, float inValue, const std::vector<std::int32_t>& inIndices)
    {
        Set(inTypeIndex, inValue);
        Block();
        for (const std::int32_t index : inIndices)
        {
            float value = -1.0f;
            EXPECT_TRUE(mProcessor->GetParameter(index, &value));
            mEngine.push_back({ParameterKeyTable::GetKey(inTypeIndex), inItem, ParameterKeyTable::GetKey(index), value});
        }
        // Back to no effect, so that the next type starts where a preset does.
        Set(inTypeIndex, 0.0f);
        Block();
    }

    void ChooseEveryType()
    {
        for (std::int32_t part = 0; part < 2; ++part)
            for (std::int32_t line = 0; line < 2; ++line)
                for (std::int32_t kind = 1; kind <= 5; ++kind)
                {
                    const auto place = [part, line](std::int32_t inCanonical) {
                        return ParameterIndex::ProgramParameterIndex(ParameterIndex::EffectLineIndex(inCanonical, line),
                                                                     part);
                    };
                    std::vector<std::int32_t> indices;
                    for (std::int32_t canonical = kFirstCommon; canonical <= kLastCommon; ++canonical)
                        indices.push_back(place(canonical));
                    for (const std::int32_t canonical : ProcessorTables::GetEffectKindParameters(kind))
                        indices.push_back(place(canonical));
                    Choose(place(kLineType), kLineKinds[kind - 1], static_cast<float>(kind) / 5.0f, indices);
                }
        for (std::int32_t unit = 0; unit < 2; ++unit)
            for (std::int32_t kind = 1; kind <= 4; ++kind)
            {
                std::vector<std::int32_t> indices;
                for (std::int32_t canonical = kFirstShared; canonical <= kLastShared; ++canonical)
                    indices.push_back(ParameterIndex::FxUnitIndex(canonical, unit));
                for (std::int32_t canonical = kFirstSwitch; canonical <= kLastSwitch; ++canonical)
                    indices.push_back(ParameterIndex::FxUnitIndex(canonical, unit));
                Choose(ParameterIndex::FxUnitIndex(kUnitType, unit), kUnitKinds[kind - 1], static_cast<float>(kind) / 4.0f,
                       indices);
            }
    }

    std::vector<Row> mEngine;
};
} // namespace

TEST_F(EffectTypeStartingValues, TheFactoryBanksTableHoldsWhatTheEngineGivesEachType)
{
    ChooseEveryType();
    const std::vector<Row> table = ReadTable();
    ASSERT_EQ(table.size(), mEngine.size()) << "a row for every value of every type";
    for (std::size_t row = 0; row < table.size(); ++row)
    {
        const Row& stated = table[row];
        const Row& engine = mEngine[row];
        EXPECT_EQ(stated.mType + " " + stated.mItem + " " + stated.mParameter,
                  engine.mType + " " + engine.mItem + " " + engine.mParameter);
        EXPECT_NEAR(stated.mValue, engine.mValue, 1e-6f) << "the engine's row: " << Describe(engine);
    }
}
