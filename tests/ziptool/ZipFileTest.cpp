#include "ZipCrc32.h"
#include "ZipFile.h"

#include "basictools/CException.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

using Brevoni::CException;
using Brevoni::zip::ZipFile;

namespace
{
ZipFile MakeZip(const std::vector<std::pair<std::string, std::string>>& inFiles)
{
    ZipFile zip;
    for (const auto& [name, bytes] : inFiles)
    {
        std::istringstream in(bytes);
        EXPECT_TRUE(zip.AddFile(name, in));
    }
    return zip;
}

std::string WriteToString(const ZipFile& inZip)
{
    std::stringstream out;
    Brevoni::zip::WriteZipFile(out, inZip);
    return out.str();
}

uint32_t ReadU32At(const std::string& inBytes, size_t inOffset)
{
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(inBytes[inOffset + static_cast<size_t>(i)]);
    return value;
}

void PutU32At(std::string& ioBytes, size_t inOffset, uint32_t inValue)
{
    for (size_t i = 0; i < 4; ++i)
        ioBytes[inOffset + i] = static_cast<char>((inValue >> (8 * i)) & 0xFF);
}

ZipFile ReadFromString(const std::string& inBytes)
{
    std::istringstream in(inBytes);
    ZipFile zip;
    zip.ReadFromStream(in);
    return zip;
}
} // namespace

TEST(ZipCrc32, MatchesTheStandardCheckValue)
{
    EXPECT_EQ(Brevoni::zip::ComputeCrc32("123456789"), 0xCBF43926u);
    EXPECT_EQ(Brevoni::zip::ComputeCrc32(""), 0u);
}

TEST(ZipFile, EmptyArchiveIsOnlyTheEndRecord)
{
    const std::string bytes = WriteToString(ZipFile{});
    ASSERT_EQ(bytes.size(), 22u);
    EXPECT_EQ(ReadU32At(bytes, 0), 0x06054B50u);
    EXPECT_EQ(bytes.substr(4), std::string(18, '\0'));
}

TEST(ZipFile, OneThreeByteFileGivesTheKnownLayout)
{
    const std::string bytes = WriteToString(MakeZip({{"a", "xyz"}}));
    ASSERT_EQ(bytes.size(), 103u);
    EXPECT_EQ(ReadU32At(bytes, 0), 0x04034B50u);
    EXPECT_EQ(bytes.substr(30, 4), "axyz");
    EXPECT_EQ(ReadU32At(bytes, 34), 0x02014B50u);
    EXPECT_EQ(ReadU32At(bytes, 34 + 42), 0u) << "local header offset";
    EXPECT_EQ(ReadU32At(bytes, 81), 0x06054B50u);
    EXPECT_EQ(ReadU32At(bytes, 81 + 12), 47u) << "central directory size";
    EXPECT_EQ(ReadU32At(bytes, 81 + 16), 34u) << "central directory offset";
}

TEST(ZipFile, ReadingBackGivesTheSameEntriesAndDirectory)
{
    const ZipFile written = MakeZip({{"zeta", "last by name"}, {"alpha/b.txt", std::string("\0\1\2", 3)}, {"e", ""}});
    const ZipFile read = ReadFromString(WriteToString(written));
    EXPECT_EQ(read.GetDatas(), written.GetDatas());
    ASSERT_EQ(read.GetDirectory().size(), 3u);
    for (size_t i = 0; i < 3; ++i)
    {
        const auto& a = written.GetDirectory()[i];
        const auto& b = read.GetDirectory()[i];
        EXPECT_EQ(a.mFileName, b.mFileName);
        EXPECT_EQ(a.mCrc32, b.mCrc32);
        EXPECT_EQ(a.mCompressedSize, b.mCompressedSize);
        EXPECT_EQ(a.mLocalHeaderOffset, b.mLocalHeaderOffset);
        EXPECT_EQ(a.mTime, b.mTime);
        EXPECT_EQ(a.mDate, b.mDate);
    }
}

TEST(ZipFile, AddingANameTwiceKeepsTheFirstContent)
{
    ZipFile zip = MakeZip({{"a", "first"}});
    std::istringstream second("second");
    EXPECT_FALSE(zip.AddFile("a", second));
    EXPECT_EQ(zip.GetDatas().at("a"), "first");
    EXPECT_EQ(zip.GetDirectory().size(), 1u);
}

TEST(ZipFile, ArchiveOfAnotherToolWithACommentReads)
{
    std::ifstream in(std::string(TARSINE_TEST_SOURCE_DIR) + "/fixtures/stored-by-other-tool.zip", std::ios::binary);
    ASSERT_TRUE(in);
    ZipFile zip;
    zip.ReadFromStream(in);
    ASSERT_EQ(zip.GetDatas().size(), 2u);
    EXPECT_EQ(zip.GetDatas().at("a.txt"), "first");
    EXPECT_EQ(zip.GetDatas().at("b/second.txt"), "second entry\n");
    EXPECT_EQ(zip.GetDirectory()[0].mFileName, "b/second.txt");
}

TEST(ZipFile, StreamWithoutLocalHeaderGivesAnEmptyArchive)
{
    for (const std::string bytes : {std::string(), std::string("PK"), std::string("not a zip at all")})
    {
        const ZipFile zip = ReadFromString(bytes);
        EXPECT_TRUE(zip.GetDatas().empty());
        EXPECT_TRUE(zip.GetDirectory().empty());
    }
}

// Archives arrive from other users: every lie in a header must end in a CException,
// never in a crash, a hang or data handed out unchecked.
TEST(ZipFile, HostileArchivesAreRefusedAndLeaveTheTargetAsItWas)
{
    const std::string good = WriteToString(MakeZip({{"a", "xyz"}, {"bb", "0123456789"}}));
    const size_t secondLocal = 34;
    const size_t central = 34 + 30 + 2 + 10;
    const size_t end = good.size() - 22;

    struct Case
    {
        const char* mWhat;
        std::string mBytes;
    };
    std::vector<Case> cases;
    for (size_t length : {size_t{8}, size_t{40}, central, central + 20, end, end + 10})
        cases.push_back({"truncated", good.substr(0, length)});
    {
        std::string bytes = good;
        PutU32At(bytes, 18, 0x7FFFFFF0u); // local compressed size beyond the file
        cases.push_back({"local size beyond the file", bytes});
    }
    {
        std::string bytes = good;
        PutU32At(bytes, central + 20, 0x7FFFFFF0u);
        PutU32At(bytes, central + 24, 0x7FFFFFF0u);
        PutU32At(bytes, 18, 0x7FFFFFF0u);
        PutU32At(bytes, 22, 0x7FFFFFF0u);
        cases.push_back({"both sizes beyond the file", bytes});
    }
    {
        std::string bytes = good;
        bytes[31] = 'Y'; // one byte of "xyz"
        cases.push_back({"data does not match its CRC", bytes});
    }
    {
        std::string bytes = good;
        bytes[8] = 8;
        bytes[central + 10] = 8;
        cases.push_back({"deflated entry", bytes});
    }
    {
        std::string bytes = good;
        PutU32At(bytes, central + 42 + 0, static_cast<uint32_t>(good.size() + 100));
        cases.push_back({"local header offset beyond the file", bytes});
    }
    {
        std::string bytes = good;
        bytes[end + 10] = 9; // more entries than records
        bytes[end + 8] = 9;
        cases.push_back({"entry count beyond the directory", bytes});
    }
    {
        std::string bytes = good;
        bytes[secondLocal + 30] = 'c'; // local name differs from the directory's
        cases.push_back({"local header differs", bytes});
    }

    for (const Case& c : cases)
    {
        std::istringstream in(c.mBytes);
        ZipFile zip = MakeZip({{"kept", "previous"}});
        EXPECT_THROW(zip.ReadFromStream(in), CException) << c.mWhat;
        EXPECT_EQ(zip.GetDatas().size(), 1u) << c.mWhat;
        EXPECT_EQ(zip.GetDatas().at("kept"), "previous") << c.mWhat;
    }
}

#ifdef TARSINE_UNZIP_PROGRAM
TEST(ZipFile, WrittenArchiveIsAcceptedByAStandardTool)
{
    const auto path = std::filesystem::path(TARSINE_TEST_BINARY_DIR) / "written-by-ziptool.zip";
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        Brevoni::zip::WriteZipFile(out, MakeZip({{"a", "xyz"}, {"folder/b.txt", "some text\n"}, {"empty", ""}}));
    }
    const std::string command = std::string(TARSINE_UNZIP_PROGRAM) + " -tqq '" + path.string() + "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
}
#endif
