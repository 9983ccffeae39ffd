#pragma once

#include "widgets/cables/CableOutput.h"
#include "widgets/cables/IStackableCableIO.h"

namespace Brevoni::JuceBrevoniLib
{
// An output socket ("stackable_cableoutput") that takes up to "stack-max" cables,
// each at the next position of its stack. It draws only its children.
class StackableCableOutput : public CableOutput, public IStackableCableIO
{
public:
    static void RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry);

    StackableCableOutput(const std::string& inName, Target inTarget, int inMaximum);

    int AddConnection() override { return mCount++; }
    void RemoveConnection() override { --mCount; }
    bool CanAcceptConnection() const override { return mCount < mMaximum; }
    int GetConnectionCount() const override { return mCount; }
    int GetMaximum() const { return mMaximum; }
    void PaintComponent(juce::Graphics& inGraphics) override;

private:
    int mCount = 0;
    int mMaximum;
};
} // namespace Brevoni::JuceBrevoniLib
