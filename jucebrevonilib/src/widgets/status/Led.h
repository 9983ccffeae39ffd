#pragma once

#include "DeclarativeUI/smart/IViewControlled.h"
#include "DeclarativeUI/smart/SmartComponent.h"

#include <cstdint>
#include <string>

namespace Brevoni::JuceBrevoniLib
{
namespace DeclarativeUI
{
struct ComponentCreation;
class ComponentRegistry;
} // namespace DeclarativeUI

// An indicator that lights in proportion to its parameter: its image faded in, or
// without one an inner square in the foreground colour at that opacity. It stays dark,
// background included, until the parameter first tells its value. Message thread only.
class Led : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlled
{
public:
    // Element "led". Throws CException for a bad description or a missing image.
    static DeclarativeUI::SmartComponent* Create(DeclarativeUI::ComponentCreation& ioCreation);
    static void RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry);

    Led(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator, std::uint32_t inParamId);

    // The square lit without an image.
    juce::Rectangle<float> GetInnerBounds() const;

    void PaintComponent(juce::Graphics& inGraphics) override;
    void ParamChanged(std::uint32_t inId) override;

private:
    bool mValueReceived = false;
};
} // namespace Brevoni::JuceBrevoniLib
