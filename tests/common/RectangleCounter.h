// A software renderer that counts the rectangles it fills, for tests that bound how
// much a paint draws without timing it.
#pragma once

#include <juce_graphics/juce_graphics.h>

namespace TestSupport
{
class RectangleCounter : public juce::LowLevelGraphicsSoftwareRenderer
{
public:
    using LowLevelGraphicsSoftwareRenderer::LowLevelGraphicsSoftwareRenderer;
    void fillRect(const juce::Rectangle<int>& inArea, bool inReplace) override
    {
        ++mCount;
        LowLevelGraphicsSoftwareRenderer::fillRect(inArea, inReplace);
    }
    int mCount = 0;
};
} // namespace TestSupport
