#include "DeclarativeUI/smart/FakeComponent.h"

namespace Brevoni::JuceBrevoniLib::DeclarativeUI
{
FakeComponent::FakeComponent(SmartComponent* inModel)
    : SmartComponent("Fake " + inModel->getName().toStdString()), mModel(inModel)
{
}

FakeComponent::~FakeComponent()
{
    mModel = nullptr;
}

void FakeComponent::PaintComponent(juce::Graphics& inGraphics)
{
    if (mModel != nullptr)
        mModel->PaintComponent(inGraphics);
}
} // namespace Brevoni::JuceBrevoniLib::DeclarativeUI
