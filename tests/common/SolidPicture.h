// A picture of one colour written as a PNG file, for the widgets under test to find
// among their resources.
#pragma once

#include <juce_graphics/juce_graphics.h>

#include <filesystem>

namespace TestSupport
{
// Makes the folders on the way; false when the file could not be written.
inline bool WriteSolidPng(const std::filesystem::path& inPath, int inWidth, int inHeight, juce::Colour inColour)
{
    juce::Image picture(juce::Image::ARGB, inWidth, inHeight, true);
    picture.clear(picture.getBounds(), inColour);
    std::filesystem::create_directories(inPath.parent_path());
    juce::FileOutputStream out(juce::File(inPath.string()));
    return out.openedOk() && juce::PNGImageFormat().writeImageToStream(picture, out);
}
} // namespace TestSupport
