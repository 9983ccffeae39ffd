#pragma once

#include "widgets/cables/CableInput.h"
#include "widgets/cables/IStackableCableIO.h"

namespace Brevoni::JuceBrevoniLib
{
// An input socket ("stackable_cableinput") that holds one cable at most and tells
// whether it is taken. It draws only its children.
class StackableCableInput : public CableInput, public IStackableCableIO
{
public:
    static void RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry);

    using CableInput::CableInput;

    int AddConnection() override;
    void RemoveConnection() override;
    bool CanAcceptConnection() const override { return mFree; }
    int GetConnectionCount() const override { return mFree ? 0 : 1; }
    void PaintComponent(juce::Graphics& inGraphics) override;

private:
    bool mFree = true;
};
} // namespace Brevoni::JuceBrevoniLib
