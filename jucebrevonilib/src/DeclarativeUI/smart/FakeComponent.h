#pragma once

#include "DeclarativeUI/smart/SmartComponent.h"

namespace Brevoni::JuceBrevoniLib::DeclarativeUI
{
// Paints another component's look, so that a knob mover can fade it without
// touching the component itself.
class FakeComponent : public SmartComponent
{
public:
    explicit FakeComponent(SmartComponent* inModel);
    ~FakeComponent() override;

    void PaintComponent(juce::Graphics& inGraphics) override;

    SmartComponent* GetModel() const { return mModel; }

private:
    SmartComponent* mModel;
};
} // namespace Brevoni::JuceBrevoniLib::DeclarativeUI
