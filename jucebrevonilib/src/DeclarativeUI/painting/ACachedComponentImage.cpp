#include "DeclarativeUI/painting/ACachedComponentImage.h"

namespace Brevoni::JuceBrevoniLib::DeclarativeUI
{
ACachedComponentImage::ACachedComponentImage(juce::Component& inOwner) : mOwner(inOwner)
{
}

ACachedComponentImage::~ACachedComponentImage() = default;

// The snapshot is made at the display's scale; it fills the owner's logical bounds.
void ACachedComponentImage::paint(juce::Graphics& inGraphics)
{
    if (mSnapshot.isValid())
        inGraphics.drawImage(mSnapshot, mOwner.getLocalBounds().toFloat());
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
