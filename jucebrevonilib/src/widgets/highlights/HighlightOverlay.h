#pragma once

#include "widgets/opengl/OpenGLRenderedSmartComponent.h"

#include <string>
#include <vector>

namespace Brevoni::JuceBrevoniLib
{
class HighlightContainer;

// The veil of the sound design tips ("highlight_overlay", named "Highlight Overlay"):
// it covers the panel in its "bg-color" except over the controls that carry a tip and
// over its "leds", the components that must stay readable while the tips are shown.
// Containers register while the panel is built and leave when they go. Message
// thread only.
class HighlightOverlay : public OpenGLRenderedSmartComponent
{
public:
    static constexpr const char* kName = "Highlight Overlay";

    HighlightOverlay(const std::string& inName, std::vector<std::string> inLedNames);
    ~HighlightOverlay() override;

    static void RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry);

    void AddContainer(HighlightContainer* inContainer);
    void RemoveContainer(HighlightContainer* inContainer);
    const std::vector<HighlightContainer*>& GetContainers() const { return mContainers; }

    // Throws CException when a led is missing.
    void InitAfterAllGUILoaded(DeclarativeUI::SmartComponent* inRoot) override;
    void PaintComponent(juce::Graphics& inGraphics) override;
    void SwitchToVisible(const std::string& inText) override;
    void SwitchToNotVisible(const std::string& inText) override;

    // Cuts the holes out of the veil, in the overlay's coordinates.
    virtual void CollectHighlightRects(juce::RectangleList<int>& ioVeil);

private:
    void CutOut(juce::RectangleList<int>& ioVeil, const juce::Component& inComponent) const;

    std::vector<HighlightContainer*> mContainers;
    std::vector<std::string> mLedNames;
    std::vector<juce::Component::SafePointer<DeclarativeUI::SmartComponent>> mLeds;
};
} // namespace Brevoni::JuceBrevoniLib
