#include "basictools/Base64.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Brevoni;

namespace
{
std::vector<std::uint8_t> Bytes(const std::string& inText)
{
    return {inText.begin(), inText.end()};
}
} // namespace

TEST(Base64, EncodesWithPaddingAndDecodesBack)
{
    const std::pair<std::string, std::string> cases[] = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"}, {std::string("\xFB\xFF\x00", 3), "+/8A"},
    };
    for (const auto& [plain, encoded] : cases)
    {
        const std::vector<std::uint8_t> bytes = Bytes(plain);
        EXPECT_EQ(EncodeBase64(bytes.data(), bytes.size()), encoded);
        std::vector<std::uint8_t> decoded{1, 2, 3};
        EXPECT_TRUE(DecodeBase64(encoded, decoded)) << encoded;
        EXPECT_EQ(decoded, bytes) << encoded;
    }
}

TEST(Base64, ABadCharacterKeepsTheBytesDecodedBeforeIt)
{
    const std::pair<std::string, std::string> cases[] = {
        {"Zm9v*YmFy", "foo"},  // outside the alphabet
        {"Zm9vY!", "foo"},     // six bits make no byte yet
        {"Zm9vYm!", "foob"},   // twelve bits make one
        {"Zg==Zg==", "f"},     // data after padding
        {"Zm9v\nYmFy", "foo"}, // no line breaks
    };
    for (const auto& [encoded, prefix] : cases)
    {
        std::vector<std::uint8_t> decoded;
        EXPECT_FALSE(DecodeBase64(encoded, decoded)) << encoded;
        EXPECT_EQ(decoded, Bytes(prefix)) << encoded;
    }
}
