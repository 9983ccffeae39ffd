#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Brevoni::JuceBrevoniLib::DeclarativeUI
{
// The cached image of a component that renders itself through OpenGL: JUCE's
// invalidations only record which parts need re-rendering; the owner's render
// callback reads and empties that record and keeps the software-rendered snapshot,
// which JUCE's painting then draws in place of the component.
class ACachedComponentImage : public juce::CachedComponentImage
{
public:
    explicit ACachedComponentImage(juce::Component& inOwner);
    ~ACachedComponentImage() override;

    void paint(juce::Graphics& inGraphics) override;
    bool invalidateAll() override;
    bool invalidate(const juce::Rectangle<int>& inArea) override;
    void releaseResources() override;

    juce::RectangleList<int>& GetInvalidArea() { return mInvalidArea; }
    juce::Image& GetSnapshot() { return mSnapshot; }

private:
    juce::RectangleList<int> mInvalidArea;
    juce::Image mSnapshot;
    juce::Component& mOwner;
};
} // namespace Brevoni::JuceBrevoniLib::DeclarativeUI
