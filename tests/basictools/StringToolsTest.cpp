#include "basictools/AudioSamplePath.h"
#include "basictools/StringTools.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Brevoni;

TEST(StringTools, ReplaceAllNeverSearchesInsideItsReplacements)
{
    struct Case
    {
        std::string text, search, replacement, expected;
        bool replaced;
    };
    const Case cases[] = {
        {"a.b.c", ".", "/", "a/b/c", true},
        {"aaa", "a", "aa", "aaaaaa", true},
        {"abab", "ab", "b", "bb", true},
        {"xyz", "q", "r", "xyz", false},
        {"xyz", "", "r", "xyz", false}, // an empty search text must end at once
        {"", "a", "b", "", false},
    };
    for (const auto& c : cases)
    {
        std::string text = c.text;
        EXPECT_EQ(ReplaceAll(text, c.search, c.replacement), c.replaced) << c.text << " / " << c.search;
        EXPECT_EQ(text, c.expected) << c.text << " / " << c.search;
        EXPECT_EQ(ReplaceAllOccurrences(c.text, c.search, c.replacement), c.expected);
    }
}

TEST(StringTools, ExpandConstantsWalksNamesInOrder)
{
    const ConstantMap constants = {{"A", "1"}, {"AB", "2"}, {"X", "Y"}, {"Y", "42"}};
    struct Case
    {
        std::string text, expected;
    };
    const Case cases[] = {
        {"AB+A", "1B+1"}, // A sorts first, so it eats the A of AB
        {"AB", "2"},      // the whole text is a name
        {"X", "Y"},       // whole-text names are not expanded further
        {"(X)", "(42)"},  // the value inserted for X is searched by Y, which sorts later
        {"plain", "plain"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ExpandConstants(c.text, constants), c.expected) << c.text;

    // An expansion that lands exactly on a constant's name gives that constant's value.
    EXPECT_EQ(ExpandConstants("am", {{"K", "5"}, {"a", ""}, {"m", "K"}}), "5");
}

TEST(StringTools, SplitStringInBothModes)
{
    using Pieces = std::vector<std::string>;
    struct Case
    {
        std::string text, delimiter;
        bool wholeString;
        Pieces expected;
    };
    const Case cases[] = {
        {"a;;b;", ";", true, {"a", "", "b", ""}},
        {"", ";", true, {""}},
        {";a", ";", true, {"a"}},
        {"a::b", "::", true, {"a", "b"}},
        {"abc", "", true, {"abc"}}, // an empty delimiter must end at once
        {"  a \tb  c", " \t", false, {"a", "b", "c"}},
        {"", " ", false, {}},
        {" \t ", " \t", false, {}},
        {"abc", "", false, {"abc"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SplitString(c.text, c.delimiter, c.wholeString), c.expected) << '"' << c.text << '"';
}

TEST(StringTools, GetParentFolderWithLinuxPaths)
{
    struct Case
    {
        std::string path, expected;
    };
    const Case cases[] = {
        {"/a/b/", "/a"},
        {"/a/b/c.txt", "/a/b"},
        {"/a", ""},        // the root folder is the empty string ...
        {"/", ""},         // ... so that appending "/" and a name lands in the root
        {"name.txt", ""},  // a bare name has no folder
        {"", ""},
        {"rel/x", "rel"},
        {"/a//b", "/a"},   // the result never ends with a separator
        {"C:/a/b/", "C:/a"},
        {"data\\gui\\main.xml", "data/gui"}, // files written on Windows
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetParentFolder(c.path), c.expected) << c.path;
}

TEST(StringTools, UpperCaseDriveLetterOnlyTouchesDriveLetters)
{
    struct Case
    {
        std::string path, expected;
    };
    const Case cases[] = {{"c:/x", "C:/x"}, {"c:\\x", "C:\\x"}, {"c:", "c:"}, {"/c:/x", "/c:/x"}, {"ab/c", "ab/c"}};
    for (const auto& c : cases)
    {
        std::string path = c.path;
        UpperCaseDriveLetter(path);
        EXPECT_EQ(path, c.expected);
    }
}

TEST(StringTools, NormalizedToDiscreteIndexStaysInRange)
{
    struct Case
    {
        float value;
        int count, expected;
    };
    const Case cases[] = {
        {1.0f, 4, 3},   {-0.2f, 4, 0}, {0.5f, 0, 0}, {0.5f, -3, 0}, {0.0f, 4, 0},  {0.26f, 4, 1},
        {0.74f, 4, 2},  {0.99f, 4, 3}, {7.5f, 4, 3}, {1e30f, 4, 3}, {-1e30f, 4, 0},
        {std::numeric_limits<float>::quiet_NaN(), 4, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NormalizedToDiscreteIndex(c.value, c.count), c.expected) << c.value << " of " << c.count;
}

TEST(StringTools, FloatToStringWithPrecision)
{
    struct Case
    {
        float value;
        int decimals;
        std::string expected;
    };
    const Case cases[] = {
        {0.5f, -1, "0.500"},   {12.345f, -1, "12.3"}, {150.0f, -1, "150"}, {-0.0001f, 2, "0.00"},
        {0.0f, -1, "0.00"},    {-0.0f, -1, "0.00"},   {5.5f, -1, "5.50"},  {-3.25f, 1, "-3.3"}, // halves away from 0
        {2.5f, 0, "3"},        {-2.5f, 0, "-3"},      {99.99f, -1, "100.0"}, {1234.5678f, 2, "1234.57"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FloatToStringWithPrecision(c.value, c.decimals), c.expected) << c.value << " n=" << c.decimals;
}

TEST(StringTools, IsIntegerStringTakesASignAndDigitsOnly)
{
    for (const char* text : {"-12", "+7", "007", "0", "99999999999"})
        EXPECT_TRUE(Brevoni::IsIntegerString(text)) << text;
    for (const char* text : {"", "+", "-", "12px", "1.5", " 1", "1 ", "--1", "x12"})
        EXPECT_FALSE(Brevoni::IsIntegerString(text)) << text;
}

TEST(StringTools, IsValidConfigNameChecksLengthThenEmptinessThenCharacters)
{
    struct Case
    {
        std::string mName;
        bool mValid;
        std::string mMessage;
    };
    const std::string tooLong = "The name's length cannot exceed 8 characters";
    const std::string badCharacter = "Please use alphanumeric characters or any of ' _-.&(){}[]'";
    const Case cases[] = {
        {"12345678", true, "untouched"},
        {"    ", true, "untouched"},
        {"_-.&(){}", true, "untouched"},
        {"[]'", true, "untouched"},
        {"Lead (2)", true, "untouched"},
        {"123456789", false, tooLong},
        {"a/b/c/d/e", false, tooLong}, // the length is reported before the characters
        {"", false, "Please enter a name for this config"},
        {"a/b", false, badCharacter},
        {"a:b", false, badCharacter},
        {"\xc3\xa9", false, badCharacter}, // one letter, two bytes outside the set
    };
    for (const Case& check : cases)
    {
        std::string message = "untouched";
        EXPECT_EQ(Brevoni::IsValidConfigName(check.mName, 8, message), check.mValid) << check.mName;
        EXPECT_EQ(message, check.mMessage) << check.mName;
    }
}

TEST(AudioSamplePath, StartsEmptyAndKeepsAtMost255Characters)
{
    AudioSamplePath sample;
    EXPECT_EQ(sample.GetText(), "");
    EXPECT_EQ(sample.mLength, 0);
    EXPECT_EQ(sample.mIndex, -1);

    sample.mIndex = 7;
    sample.SetText(std::string(300, 'x'));
    EXPECT_EQ(sample.mLength, 255);
    EXPECT_EQ(sample.GetText(), std::string(255, 'x'));
    EXPECT_EQ(sample.mText[255], '\0');
    EXPECT_EQ(sample.mIndex, 7);

    // A shorter text leaves no trace of the longer one in the buffer.
    sample.SetText("/samples/kick.wav");
    EXPECT_EQ(sample.GetText(), "/samples/kick.wav");
    EXPECT_EQ(sample.mText[sample.mLength + 1], '\0');
    EXPECT_EQ(sample.mText[254], '\0');

    sample.SetText("");
    EXPECT_EQ(sample.mLength, 0);
    EXPECT_EQ(sample.GetText(), "");
}
