#pragma once

// What the curve tests share: curves as the bytes of a data parameter, and what a
// component paints.

#include <juce_gui_basics/juce_gui_basics.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

namespace Brevoni::WrapperLib::Testing
{
inline std::vector<std::uint8_t> CurveBytes(const std::vector<float>& inValues)
{
    std::vector<std::uint8_t> bytes(inValues.size() * 4);
    for (std::size_t index = 0; index < inValues.size(); ++index)
    {
        const auto word = std::bit_cast<std::uint32_t>(inValues[index]);
        for (std::size_t byte = 0; byte < 4; ++byte)
            bytes[index * 4 + byte] = std::uint8_t(word >> (8 * byte));
    }
    return bytes;
}

inline std::vector<float> CurveValues(const std::vector<std::uint8_t>& inBytes)
{
    std::vector<float> values(inBytes.size() / 4);
    for (std::size_t index = 0; index < values.size(); ++index)
    {
        std::uint32_t word = 0;
        for (std::size_t byte = 0; byte < 4; ++byte)
            word |= std::uint32_t(inBytes[index * 4 + byte]) << (8 * byte);
        values[index] = std::bit_cast<float>(word);
    }
    return values;
}

inline juce::Image Snapshot(juce::Component& inComponent)
{
    return inComponent.createComponentSnapshot(inComponent.getLocalBounds(), true, 1.0f);
}

// Whether anything is painted at a pixel or at the one above or below it: a thin
// line at an integer height is shared by two rows.
inline bool PaintedNear(const juce::Image& inImage, int inX, int inY)
{
    for (int y = inY - 1; y <= inY + 1; ++y)
        if (y >= 0 && y < inImage.getHeight() && inImage.getPixelAt(inX, y).getAlpha() > 0)
            return true;
    return false;
}

inline bool ColumnPainted(const juce::Image& inImage, int inX)
{
    for (int y = 0; y < inImage.getHeight(); ++y)
        if (inImage.getPixelAt(inX, y).getAlpha() > 0)
            return true;
    return false;
}
} // namespace Brevoni::WrapperLib::Testing
