#include "DeclarativeUI/smart/SmartComponentOver.h"

namespace Brevoni::JuceBrevoniLib::DeclarativeUI
{
void SmartComponentOver::PaintComponent(juce::Graphics& /*inGraphics*/)
{
    // The look is drawn by DrawOverlay, after the children.
}

void SmartComponentOver::DrawOverlay(juce::Graphics& inGraphics)
{
    SmartComponent::PaintComponent(inGraphics);
    SmartComponent::DrawOverlay(inGraphics);
}
} // namespace Brevoni::JuceBrevoniLib::DeclarativeUI
