#include "widgets/keyboards/KeyRegionFills.h"

#include <gtest/gtest.h>
#include <juce_graphics/juce_graphics.h>

#include <array>
#include <cstdint>
#include <vector>

using namespace Brevoni::JuceBrevoniLib;

namespace
{
constexpr int kWhiteWidth = 10;
constexpr int kHeight = 40;
constexpr int kBlackWidth = 6;
constexpr int kBlackHeight = 20;

// Keys laid out as a keyboard draws them: contiguous white keys, each black key
// centred on the boundary of its white neighbours and lying over both.
std::array<juce::Rectangle<int>, 128> LayOutKeys(int inFirst, int inLast)
{
    std::array<juce::Rectangle<int>, 128> keys{};
    int x = 0;
    for (int note = inFirst; note <= inLast; ++note)
    {
        if (IsWhiteKey(static_cast<std::uint8_t>(note)))
        {
            keys[note] = {x, 0, kWhiteWidth, kHeight};
            x += kWhiteWidth;
        }
        else
        {
            keys[note] = {x - kBlackWidth / 2, 0, kBlackWidth, kBlackHeight};
        }
    }
    return keys;
}

// Pixels only this key shows: below the black keys for a white key; both edges of a
// black key, where it lies over its white neighbours.
std::vector<juce::Point<int>> Probes(const juce::Rectangle<int>& inKey, bool inWhite)
{
    if (inWhite)
        return {{inKey.getCentreX(), inKey.getBottom() - 5}};
    return {{inKey.getX() + 1, inKey.getCentreY()}, {inKey.getRight() - 2, inKey.getCentreY()}};
}

struct FillCase
{
    const char* mWhat;
    bool mInside;
    int mLow;
    int mHigh;
};

TEST(KeyRegionFills, EachGroupIsFilledWithoutTheOtherGroupsBlackKeys)
{
    // Note 47 is laid out but not given to the fills.
    const auto keys = LayOutKeys(47, 72);
    for (const FillCase& c : {FillCase{"outside, white edges", false, 60, 64},
                              FillCase{"inside, white edges", true, 60, 64},
                              FillCase{"outside, black edges over outside whites", false, 61, 63},
                              FillCase{"inside, black outside over an inside white", true, 62, 64}})
    {
        SCOPED_TRACE(c.mWhat);
        juce::Image image(juce::Image::ARGB, 200, kHeight, true);
        {
            juce::Graphics graphics(image);
            graphics.setColour(juce::Colours::red);
            const auto low = static_cast<std::uint8_t>(c.mLow);
            const auto high = static_cast<std::uint8_t>(c.mHigh);
            if (c.mInside)
                FillKeysInsideRange(graphics, 48, 72, keys, low, high);
            else
                FillKeysOutsideRange(graphics, 48, 72, keys, low, high);
        }
        for (int note = 47; note <= 72; ++note)
        {
            const bool given = note >= 48 && note <= 72;
            const bool inRange = note >= c.mLow && note <= c.mHigh;
            const bool expected = given && inRange == c.mInside;
            for (const juce::Point<int> probe : Probes(keys[note], IsWhiteKey(static_cast<std::uint8_t>(note))))
                EXPECT_EQ(image.getPixelAt(probe.x, probe.y).getAlpha() == 255, expected)
                    << "note " << note << " at " << probe.x;
        }
    }
}

TEST(KeyRegionFills, NotesPastTheRectanglesAreSkipped)
{
    const std::array<juce::Rectangle<int>, 3> keys{{{0, 0, 10, 40}, {7, 0, 6, 20}, {10, 0, 10, 40}}};
    juce::Image image(juce::Image::ARGB, 30, kHeight, true);
    juce::Graphics graphics(image);
    graphics.setColour(juce::Colours::red);
    FillKeysOutsideRange(graphics, 0, 127, keys, 1, 1);
    EXPECT_EQ(image.getPixelAt(2, 30).getAlpha(), 255);
    EXPECT_EQ(image.getPixelAt(9, 10).getAlpha(), 0);
    EXPECT_EQ(image.getPixelAt(15, 30).getAlpha(), 255);
}
} // namespace
