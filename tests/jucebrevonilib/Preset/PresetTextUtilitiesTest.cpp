#include "Preset/PresetDataId.h"
#include "Preset/archives/PresetFileHeader.h"
#include "Preset/StlUtils.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace Brevoni::JuceBrevoniLib;

TEST(PresetTextUtilities, JoinPutsTheSeparatorBetweenElements)
{
    const std::vector<std::string> three = {"a", "b", "c"};
    EXPECT_EQ(stlutils::join(", ", three.begin(), three.end()), "a, b, c");
    EXPECT_EQ(stlutils::join(", ", three.begin(), three.begin() + 1), "a");
    EXPECT_EQ(stlutils::join(", ", three.begin(), three.begin()), "");
    EXPECT_THROW(stlutils::join(", ", three.end(), three.begin()), std::invalid_argument);
}

TEST(PresetTextUtilities, IdDescriptionForLogs)
{
    PresetDataId id;
    id.mName = "Bright";
    id.mPack = "Pads";
    id.mIsFactory = true;
    id.mInstrumentId = 45;
    EXPECT_EQ(id.ToString(), "p : Bright sd :  pk : Pads i :  -1 t : Unknown m : Single c : [] (Factory)");
    id.mInstrumentId = -3;
    id.mMode = 2;
    id.mVariation = 1;
    id.mCharacteristics = {"warm", "soft"};
    id.mIsFactory = false;
    EXPECT_EQ(id.ToString(), "p : Bright sd :  pk : Pads i :  1 t : Unknown m : Multi c : [warm, soft] (User)");
}

TEST(PresetTextUtilities, PresetPathJoinsTheNonEmptyComponents)
{
    PresetDataId id;
    id.mPack = "My Pack";
    id.mName = "Lead 1";
    EXPECT_EQ(id.GetPresetPath("/P/Inst"), "/P/Inst/User/My Pack/Lead 1");
    id.mPack.clear();
    id.mIsFactory = true;
    EXPECT_EQ(id.GetPresetPath("/P/Inst"), "/P/Inst/Factory/Lead 1");
}

TEST(PresetTextUtilities, HeaderCheckGivesTheClassVersion)
{
    const auto folder = std::filesystem::temp_directory_path() / ("tarsine-header-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    struct Case
    {
        std::string mLine;
        int mVersion;
        size_t mErrors;
    };
    const Case cases[] = {
        {"22 serialization::archive 10 0 9 0 7 rest", 9, 0},
        {"22 serialization::archive 11 0 8 0 7", 8, 1},
        {"short", 0, 1},
        {"22 serialization::archive 10 0 x", 0, 0},
    };
    for (const auto& testCase : cases)
    {
        const std::string path = (folder / "file").string();
        std::ofstream(path, std::ios::binary) << testCase.mLine << "\n";
        std::vector<std::string> errors = {"earlier"};
        EXPECT_EQ(CheckPresetFileHeader(errors, path), testCase.mVersion) << testCase.mLine;
        EXPECT_EQ(errors.size(), testCase.mErrors + 1) << testCase.mLine;
    }
    std::vector<std::string> errors;
    EXPECT_EQ(CheckPresetFileHeader(errors, (folder / "missing").string()), 0);
    EXPECT_EQ(errors.front(), "Invalid file " + (folder / "missing").string());
    std::filesystem::remove_all(folder);
}
