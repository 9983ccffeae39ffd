#include "widgets/highlights/HighlightOverlay.h"

#include "DeclarativeUI/builder/ComponentRegistry.h"
#include "DeclarativeUI/builder/UIBuilder.h"
#include "widgets/highlights/HighlightContainer.h"

#include "basictools/CException.h"
#include "basictools/StringTools.h"

#include <algorithm>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
constexpr const char* kElementName = "highlight_overlay";
constexpr std::size_t kExpectedContainers = 300;

DeclarativeUI::SmartComponent* CreateHighlightOverlay(DeclarativeUI::ComponentCreation& ioCreation)
{
    if (ioCreation.mTitle != HighlightOverlay::kName)
        BREVONI_THROW(std::string(kElementName) + ": must be named " + HighlightOverlay::kName);
    std::vector<std::string> leds;
    if (const XMLAttribute* attribute = ioCreation.mElement.first_attribute("leds"))
    {
        const std::string text = ExpandConstants(std::string(attribute->value(), attribute->value_size()),
                                                 ioCreation.mBuilder.GetContext().mStringConstants);
        for (std::string& name : SplitString(text, ",", true))
            if (!name.empty())
                leds.push_back(std::move(name));
    }
    return new HighlightOverlay(ioCreation.mTitle, std::move(leds));
}
} // namespace

HighlightOverlay::HighlightOverlay(const std::string& inName, std::vector<std::string> inLedNames)
    : OpenGLRenderedSmartComponent(inName), mLedNames(std::move(inLedNames))
{
    mContainers.reserve(kExpectedContainers);
}

HighlightOverlay::~HighlightOverlay() = default;

void HighlightOverlay::RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry)
{
    ioRegistry.Register(kElementName, CreateHighlightOverlay);
}

void HighlightOverlay::AddContainer(HighlightContainer* inContainer)
{
    if (std::find(mContainers.begin(), mContainers.end(), inContainer) == mContainers.end())
        mContainers.push_back(inContainer);
}

void HighlightOverlay::RemoveContainer(HighlightContainer* inContainer)
{
    mContainers.erase(std::remove(mContainers.begin(), mContainers.end(), inContainer), mContainers.end());
    repaint();
}

void HighlightOverlay::InitAfterAllGUILoaded(DeclarativeUI::SmartComponent* inRoot)
{
    OpenGLRenderedSmartComponent::InitAfterAllGUILoaded(inRoot);
    mLeds.clear();
    for (const std::string& name : mLedNames)
    {
        DeclarativeUI::SmartComponent* led = inRoot != nullptr ? inRoot->GetChild(name, true) : nullptr;
        if (led == nullptr)
            BREVONI_THROW(std::string(kElementName) + ": component " + name + " not found.");
        mLeds.emplace_back(led);
    }
}

void HighlightOverlay::CutOut(juce::RectangleList<int>& ioVeil, const juce::Component& inComponent) const
{
    // isShowing also covers hidden ancestors and a minimised window.
    if (!inComponent.isVisible() || !inComponent.isShowing())
        return;
    ioVeil.subtract(getLocalArea(&inComponent, inComponent.getLocalBounds()));
}

void HighlightOverlay::CollectHighlightRects(juce::RectangleList<int>& ioVeil)
{
    for (HighlightContainer* container : mContainers)
        if (container->HasRegion())
            CutOut(ioVeil, *container);
    for (const auto& led : mLeds)
        if (led != nullptr)
            CutOut(ioVeil, *led);
}

void HighlightOverlay::PaintComponent(juce::Graphics& inGraphics)
{
    if (getWidth() <= 0 || getHeight() <= 0)
        return;
    juce::RectangleList<int> veil(getLocalBounds());
    CollectHighlightRects(veil);
    inGraphics.setColour(mBgColour);
    inGraphics.fillRectList(veil);
}

void HighlightOverlay::SwitchToVisible(const std::string& inText)
{
    setAlwaysOnTop(true);
    OpenGLRenderedSmartComponent::SwitchToVisible(inText);
}

void HighlightOverlay::SwitchToNotVisible(const std::string& inText)
{
    setAlwaysOnTop(false);
    OpenGLRenderedSmartComponent::SwitchToNotVisible(inText);
}
} // namespace Brevoni::JuceBrevoniLib
