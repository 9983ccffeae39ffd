#include "PresetBrowser/browser/FileNameCheck.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using Brevoni::JuceBrevoniLib::IsValidFileName;

TEST(FileNameCheckTest, NamesThatCannotBecomeAFileOrFolderOfTheirOwnAreRefused)
{
    const std::vector<std::pair<std::string, bool>> cases{
        {"", false},        {".", false},      {" ", false},       {"a", true},
        {"con", false},     {"Com3", false},   {"lpt9", false},    {"PRN", false},
        {"aux", false},     {"nUl", false},    {"CON.txt", true},  {"CONSOLE", true},
        {"COM0", true},     {"COM10", true},   {"LPT", true},      {" a", false},
        {"a ", false},      {".a", false},     {"a.", false},      {"..", false},
        {"a b", true},      {"a.b", true},     {"Rock'n Roll (2)", true},
        {"a/b", false},     {"a\\b", false},   {"a/../../x", false}, {std::string("a\0b", 3), false},
        {"a\tb", false},    {"a\nb", false},   {"a\x7f", false},   {"Caf\xc3\xa9", true},
    };
    for (const auto& [name, accepted] : cases)
        EXPECT_EQ(IsValidFileName(name), accepted) << "\"" << name << "\"";
}
