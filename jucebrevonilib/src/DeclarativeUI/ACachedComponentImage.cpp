#include "DeclarativeUI/ACachedComponentImage.h"

namespace Brevoni::JuceBrevoniLib::DeclarativeUI
{
ACachedComponentImage::ACachedComponentImage(juce::Component& inOwner) : mOwner(inOwner)
{
}

ACachedComponentImage::~ACachedComponentImage() = default;

void ACachedComponentImage::paint(juce::Graphics& /*inGraphics*/)
{
    // The owner draws in the view's OpenGL pass, not through JUCE's painting.
}

bool ACachedComponentImage::invalidateAll()
{
    mInvalidArea.clear();
    if (mOwner.getWidth() > 0 && mOwner.getHeight() > 0)
        mInvalidArea.add(mOwner.getLocalBounds());
    return true;
}

bool ACachedComponentImage::invalidate(const juce::Rectangle<int>& inArea)
{
    mInvalidArea.add(inArea);
    return true;
}

void ACachedComponentImage::releaseResources()
{
}
} // namespace Brevoni::JuceBrevoniLib::DeclarativeUI
