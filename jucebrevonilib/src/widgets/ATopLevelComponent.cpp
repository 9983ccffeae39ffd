#include "widgets/ATopLevelComponent.h"

namespace Brevoni::JuceBrevoniLib
{
ATopLevelComponent::ATopLevelComponent(const std::string& inTitle, const TopLevelFlags& inFlags)
    : SmartComponent(inTitle), mShadeColour(inFlags.mDarkeningParent ? juce::Colour(kDarkeningShade)
                                                                      : juce::Colours::transparentBlack),
      mFlags(inFlags)
{
}
} // namespace Brevoni::JuceBrevoniLib
