// The panel's table of each effect type's controls (tools/data/effect_types.tsv)
// against the engine's mappers: with a type chosen, every parameter the table names
// for it changes the patch, and no parameter it leaves out does, so that the type's
// page neither shows a dead control nor hides a live one.
#include "MapperTestSupport.h"
#include "processor/BTPresetOutputStream.h"
#include "processor/mappers/ParameterKeyTable.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace
{
std::vector<std::vector<std::string>> ReadRows(const std::filesystem::path& inFile)
{
    std::vector<std::vector<std::string>> rows;
    std::ifstream stream(inFile);
    EXPECT_TRUE(stream.good()) << inFile;
    std::string line;
    while (std::getline(stream, line))
    {
        if (line.empty() || line[0] == '#')
            continue;
        std::vector<std::string> columns;
        std::stringstream split(line);
        std::string column;
        while (std::getline(split, column, '\t'))
            columns.push_back(column);
        rows.push_back(columns);
    }
    return rows;
}

// The type names of a named item list of the parameter table, in their order.
std::vector<std::string> TypeNames(const std::string& inList)
{
    for (const auto& row : ReadRows(std::filesystem::path(TARSINE_DATA_DIR) / "parameter_table.tsv"))
        if (row.size() > 6 && row[1] == "itemlist" && row[2] == inList)
        {
            std::vector<std::string> names;
            std::stringstream split(row[6].substr(6, row[6].size() - 7));
            std::string name;
            while (std::getline(split, name, '|'))
                names.push_back(name);
            return names;
        }
    ADD_FAILURE() << inList;
    return {};
}

struct Scope
{
    const char* mName;
    const char* mList;
    // The prefix of the first line's or unit's keys, and the program its patch is in.
    const char* mPrefix;
    int mProgramNumber;
};

class EffectTypeControls : public tarsine::test::ProcessorRig
{
protected:
    std::int32_t IndexOf(const std::string& inKey)
    {
        for (std::int32_t index = 0; index < Brevoni::Processor::ParameterKeyTable::kCount; ++index)
            if (inKey == Brevoni::Processor::ParameterKeyTable::GetKey(index))
                return index;
        ADD_FAILURE() << inKey;
        return -1;
    }

    std::vector<std::uint8_t> Patch(int inProgramNumber)
    {
        std::vector<std::uint8_t> bytes;
        Brevoni::Processor::BTPresetOutputStream stream(bytes);
        if (inProgramNumber == 0)
            Program().SaveGlobalBlocks(stream);
        else
            EXPECT_EQ(Program().SaveProgramToStream(inProgramNumber, stream), 0);
        return bytes;
    }

    // Whether the parameter's lowest and highest values leave different patches.
    bool Serves(const Scope& inScope, const std::string& inKey)
    {
        const std::int32_t index = IndexOf(inScope.mPrefix + inKey);
        Set(index, 1.0f);
        const std::vector<std::uint8_t> high = Patch(inScope.mProgramNumber);
        Set(index, 0.0f);
        return Patch(inScope.mProgramNumber) != high;
    }
};
} // namespace

TEST_F(EffectTypeControls, EachTypeServesExactlyTheParametersItsPageShows)
{
    const Scope scopes[] = {{"efline", "EffectKinds", "PROG1_Ef1", 1}, {"fxunit", "StereoEffects", "FX1", 0}};
    const auto rows = ReadRows(std::filesystem::path(TARSINE_DATA_DIR) / "effect_types.tsv");
    for (const Scope& scope : scopes)
    {
        // The type's parameters and sources, by type.
        std::map<std::string, std::set<std::string>> shown;
        std::map<std::string, std::vector<std::string>> sources;
        for (const auto& row : rows)
        {
            if (row.size() != 6 || row[0] != scope.mName)
                continue;
            shown[row[1]].insert(row[2]);
            if (row[4] != "-")
                shown[row[1]].insert(row[4]);
            if (row[5] != "-")
            {
                shown[row[1]].insert(row[5]);
                sources[row[1]].push_back(row[5]);
            }
        }
        std::vector<std::string> keys;
        for (std::int32_t index = 0; index < Brevoni::Processor::ParameterKeyTable::kCount; ++index)
        {
            const std::string key = Brevoni::Processor::ParameterKeyTable::GetKey(index);
            if (key.rfind(scope.mPrefix, 0) == 0 && key != std::string(scope.mPrefix) + "Typ")
                keys.push_back(key.substr(std::string(scope.mPrefix).size()));
        }
        const std::vector<std::string> types = TypeNames(scope.mList);
        ASSERT_GT(types.size(), 1u);
        for (const auto& [type, names] : shown)
            EXPECT_NE(std::find(types.begin(), types.end(), type), types.end()) << scope.mName << ": " << type;
        for (std::size_t type = 0; type < types.size(); ++type)
        {
            Set(IndexOf(std::string(scope.mPrefix) + "Typ"), float(type) / float(types.size() - 1));
            // An amount reaches the patch through its source's connection.
            for (const std::string& source : sources[types[type]])
                Set(IndexOf(scope.mPrefix + source), 6.0f / 9.0f);
            std::vector<std::string> dead;
            std::vector<std::string> missing;
            const std::set<std::string>& named = shown[types[type]];
            for (const std::string& key : keys)
            {
                const bool served = Serves(scope, key);
                if (named.count(key) != 0 && !served)
                    dead.push_back(key);
                if (named.count(key) == 0 && served)
                    missing.push_back(key);
                if (std::find(sources[types[type]].begin(), sources[types[type]].end(), key)
                    != sources[types[type]].end())
                    Set(IndexOf(scope.mPrefix + key), 6.0f / 9.0f);
            }
            EXPECT_EQ(dead, std::vector<std::string>{}) << types[type] << " does not serve these";
            EXPECT_EQ(missing, std::vector<std::string>{}) << types[type] << " serves these too";
        }
    }
}
