#include "widgets/selectors/Ribbon.h"

#include "DeclarativeUI/builder/ComponentRegistry.h"
#include "DeclarativeUI/smart/IParameterController.h"
#include "DeclarativeUI/builder/ParametersAttributes.h"
#include "DeclarativeUI/builder/UIBuilder.h"

#include "basictools/CException.h"
#include "basictools/StringTools.h"

#include <algorithm>
#include <cmath>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
const char* const kImageKey = "image";
}

Ribbon* Ribbon::Create(XMLNode& inElement, const std::string& inTitle, Brevoni::UIBuildContext& ioContext,
                       DeclarativeUI::IParameterControllerGenerator* inGenerator)
{
    const DeclarativeUI::ParametersAttributes parameters
        = DeclarativeUI::GetParametersAttributes(inElement, inTitle, ioContext);
    const XMLAttribute* image = inElement.first_attribute(kImageKey);
    ThrowIfAttributeMissing(image, __FILE__, __LINE__, kImageKey, inTitle);
    auto ribbon = std::make_unique<Ribbon>(inTitle, inGenerator, parameters.mId);
    const std::string path = ExpandConstants(image->value(), ioContext.mStringConstants);
    if (!path.empty() && !ribbon->AddImage(kImageKey, path, true))
        BREVONI_THROW("Can't find image " + path + " for ribbon " + inTitle);
    return ribbon.release();
}

void Ribbon::RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry)
{
    ioRegistry.Register("ribbon", [](DeclarativeUI::ComponentCreation& ioCreation) {
        return static_cast<DeclarativeUI::SmartComponent*>(
            Create(ioCreation.mElement, ioCreation.mTitle, ioCreation.mBuilder.GetContext(), &ioCreation.mBuilder));
    });
}

Ribbon::Ribbon(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
               std::uint32_t inParamId)
    : SmartComponent(inName), IViewControlled(inGenerator, inParamId, this)
{
}

Ribbon::~Ribbon()
{
    stopTimer();
}

int Ribbon::GetTravel()
{
    const juce::Image* image = GetImage(kImageKey);
    const int imageWidth = image != nullptr && image->isValid() ? image->getWidth() : 0;
    return getWidth() - imageWidth;
}

int Ribbon::GetReference()
{
    return mPressOffset >= 0 ? mPressOffset : GetTravel() / 2;
}

void Ribbon::mouseDown(const juce::MouseEvent& inEvent)
{
    mPressOffset = juce::roundToInt(inEvent.position.x);
    SmartComponent::mouseDown(inEvent);
}

void Ribbon::mouseDrag(const juce::MouseEvent& inEvent)
{
    const int travel = GetTravel();
    const float x = std::clamp(inEvent.position.x, 0.0f, float(std::max(travel, 0)));
    float value = (x - float(GetReference()) + float(travel)) / float(2 * travel);
    if (std::isnan(value))
        value = 0.0f;
    WriteValue(std::clamp(value, 0.0f, 1.0f));
    SmartComponent::mouseDrag(inEvent);
}

void Ribbon::mouseUp(const juce::MouseEvent& inEvent)
{
    WriteValue(kRestValue);
    mGestures.CloseAll();
    SmartComponent::mouseUp(inEvent);
}

// The strip's drag and its return to rest are one edit for the host.
void Ribbon::WriteValue(float inValue)
{
    for (std::size_t index = 0; index < GetEntryCount(); ++index)
    {
        DeclarativeUI::IParameterController* controller = GetController(index);
        if (controller == nullptr || !IsParameterActive(std::int32_t(index)))
            continue;
        mGestures.Open(*controller);
        controller->SetNormalizedValue(inValue, true);
    }
}

void Ribbon::ParamChanged(std::uint32_t /*inId*/)
{
    mShown = true;
    startTimer(kMarkerShownMs);
    repaint();
}

void Ribbon::OnTimer()
{
    stopTimer();
    mShown = false;
    mPressOffset = -1;
    repaint();
}

int Ribbon::GetMarkerX()
{
    const int travel = GetTravel();
    const float value = GetNormalizedValue(DeclarativeUI::kNoParamId);
    const int x = int(value * float(2 * travel) + float(GetReference() - travel));
    return std::clamp(x, 0, std::max(travel, 0));
}

void Ribbon::PaintComponent(juce::Graphics& inGraphics)
{
    juce::Image* image = GetImage(kImageKey);
    if (!mShown || image == nullptr || !image->isValid())
        return;
    inGraphics.drawImage(*image, GetMarkerX(), 0, image->getWidth(), getHeight(), 0, 0, image->getWidth(),
                         image->getHeight());
}
} // namespace Brevoni::JuceBrevoniLib
