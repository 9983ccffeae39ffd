#pragma once

#include "DeclarativeUI/smart/SmartComponent.h"

namespace Brevoni::JuceBrevoniLib::DeclarativeUI
{
// A component whose look lies over its children instead of under them.
class SmartComponentOver : public SmartComponent
{
public:
    using SmartComponent::SmartComponent;
    ~SmartComponentOver() override = default;

    void PaintComponent(juce::Graphics& inGraphics) override;
    void DrawOverlay(juce::Graphics& inGraphics) override;
};
} // namespace Brevoni::JuceBrevoniLib::DeclarativeUI
