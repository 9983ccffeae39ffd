#include "widgets/status/Led.h"

#include "DeclarativeUI/builder/ComponentRegistry.h"
#include "DeclarativeUI/builder/UIBuilder.h"

#include "basictools/CException.h"
#include "basictools/StringTools.h"

#include <algorithm>
#include <memory>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
const char* const kImageKey = "image";
constexpr float kInset = 0.15f;

juce::uint8 AlphaOf(float inValue)
{
    if (inValue <= 0.0f)
        return 0;
    if (inValue >= 1.0f)
        return 255;
    return juce::uint8(inValue * 255.996f);
}
} // namespace

DeclarativeUI::SmartComponent* Led::Create(DeclarativeUI::ComponentCreation& ioCreation)
{
    UIBuildContext& context = ioCreation.mBuilder.GetContext();
    const DeclarativeUI::ParametersAttributes parameters
        = DeclarativeUI::GetParametersAttributes(ioCreation.mElement, ioCreation.mTitle, context);
    auto led = std::make_unique<Led>(ioCreation.mTitle, &ioCreation.mBuilder, parameters.mId);
    const XMLAttribute* image = ioCreation.mElement.first_attribute(kImageKey);
    const std::string path = image != nullptr ? ExpandConstants(image->value(), context.mStringConstants) : "";
    if (!path.empty() && !led->AddImage(kImageKey, path, true))
        BREVONI_THROW("Can't find image " + path + " for Led " + ioCreation.mTitle);
    return led.release();
}

void Led::RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry)
{
    ioRegistry.Register("led", Create);
}

Led::Led(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
         std::uint32_t inParamId)
    : SmartComponent(inName), IViewControlled(inGenerator, inParamId, this)
{
}

void Led::ParamChanged(std::uint32_t /*inId*/)
{
    mValueReceived = true;
    repaint();
}

juce::Rectangle<float> Led::GetInnerBounds() const
{
    const float inset = kInset * float(getWidth());
    return {inset, inset, float(getWidth()) - 2.0f * inset, float(getHeight()) - 2.0f * inset};
}

void Led::PaintComponent(juce::Graphics& inGraphics)
{
    if (!mValueReceived)
        return;
    const float value = GetNormalizedValue(DeclarativeUI::kNoParamId);
    if (juce::Image* image = GetImage(kImageKey))
    {
        SmartComponent::PaintComponent(inGraphics);
        inGraphics.setOpacity(std::min(value, 1.0f));
        inGraphics.drawImage(*image, getLocalBounds().toFloat());
        return;
    }
    inGraphics.fillAll(GetBackgroundColour());
    inGraphics.setColour(mForegroundColour.withAlpha(AlphaOf(value)));
    inGraphics.fillRect(GetInnerBounds());
}
} // namespace Brevoni::JuceBrevoniLib
