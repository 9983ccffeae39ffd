#include "widgets/displays/VellicoWaveDrawer.h"

#include "DeclarativeUI/builder/ComponentRegistry.h"
#include "DeclarativeUI/smart/IParameterController.h"
#include "DeclarativeUI/builder/ParametersAttributes.h"
#include "DeclarativeUI/builder/UIBuilder.h"

#include "basictools/CException.h"
#include "basictools/StringTools.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <numeric>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
const char* const kImageKey = "bg-image";
// How far a bar drifts sideways from its place at the top to its place at the bottom.
constexpr double kDrift = 0.015;
// The bank spans this much of the width; the last bar keeps clear of the edge.
constexpr double kSpan = 0.98;
constexpr float kInertValue = 0.5f;

std::string RequiredValue(XMLNode& inElement, const char* inName, const UIBuildContext& inContext)
{
    const XMLAttribute* attribute = inElement.first_attribute(inName);
    ThrowIfAttributeMissing(attribute, __FILE__, __LINE__, inName, "");
    return ExpandConstants(attribute->value(), inContext.mStringConstants);
}

// The ids 0 .. n - 1 stand in for a list that does not fit the bars, so that the
// binding has one entry per bar.
DeclarativeUI::IViewControlled::ParamIds FittingIds(DeclarativeUI::IViewControlled::ParamIds inIds,
                                                    std::int32_t inCount)
{
    if (std::int32_t(inIds.size()) == inCount)
        return inIds;
    inIds.resize(std::size_t(std::max(inCount, 0)));
    std::iota(inIds.begin(), inIds.end(), 0u);
    return inIds;
}
} // namespace

DeclarativeUI::SmartComponent* VellicoWaveDrawer::Create(DeclarativeUI::ComponentCreation& ioCreation)
{
    UIBuildContext& context = ioCreation.mBuilder.GetContext();
    const std::string image = RequiredValue(ioCreation.mElement, "image", context);
    const std::int32_t count = std::atoi(RequiredValue(ioCreation.mElement, "nb-sliders", context).c_str());
    const DeclarativeUI::ParametersAttributes parameters
        = DeclarativeUI::GetParametersAttributes(ioCreation.mElement, ioCreation.mTitle, context);
    const std::size_t slash = image.rfind('/');
    return new VellicoWaveDrawer(ioCreation.mTitle, &ioCreation.mBuilder, DeclarativeUI::ListedParamIds(parameters),
                                 count, slash == std::string::npos ? std::string() : image.substr(0, slash));
}

void VellicoWaveDrawer::RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry)
{
    ioRegistry.Register("vellico-wavedrawer", Create);
}

VellicoWaveDrawer::VellicoWaveDrawer(const std::string& inName,
                                     DeclarativeUI::IParameterControllerGenerator* inGenerator, const ParamIds& inIds,
                                     std::int32_t inSliderCount, const std::string& inImageFolder)
    : SmartComponent(inName),
      IViewControlled(inGenerator, FittingIds(inIds, inSliderCount), this),
      mIds(FittingIds(inIds, inSliderCount)),
      mSliderCount(inSliderCount),
      mInert(std::int32_t(inIds.size()) != inSliderCount),
      mImageFolder(inImageFolder)
{
}

void VellicoWaveDrawer::UpdateAfterChildrenLoading()
{
    mReferenceWidth = getWidth();
    const std::string name = getName().toStdString();
    for (std::int32_t number = 1; number <= mSliderCount; ++number)
    {
        auto slider = std::make_unique<DeclarativeUI::SmartComponent>(name + "Slider" + std::to_string(number));
        const std::string path = mImageFolder + "/" + std::to_string(number) + ".png";
        if (!slider->AddImage(kImageKey, path, true))
            BREVONI_THROW("Can't find image " + path + " for vellico-wavedrawer " + name);
        slider->SetImage(kImageKey);
        slider->setInterceptsMouseClicks(false, false);
        addAndMakeVisible(slider.get());
        mSliders.push_back(slider.get());
        AddChild(slider.release());
        mSliderX.push_back(std::int32_t(
            std::lround(mReferenceWidth * kSpan * double(number - 1) / double(mSliderCount))));
    }
    mLoaded = true;
    UpdateChildrenBounds();
}

DeclarativeUI::SmartComponent* VellicoWaveDrawer::GetSlider(std::int32_t inIndex) const
{
    return inIndex >= 0 && inIndex < std::int32_t(mSliders.size()) ? mSliders[std::size_t(inIndex)] : nullptr;
}

std::int32_t VellicoWaveDrawer::GetReferenceX(std::int32_t inIndex) const
{
    return mSliderX.at(std::size_t(inIndex));
}

float VellicoWaveDrawer::GetViewScale() const
{
    return mReferenceWidth > 0 ? float(getWidth()) / float(mReferenceWidth) : 1.0f;
}

DeclarativeUI::IParameterController* VellicoWaveDrawer::ControllerOf(std::int32_t inIndex)
{
    return inIndex >= 0 && std::size_t(inIndex) < GetEntryCount() ? GetController(std::size_t(inIndex)) : nullptr;
}

float VellicoWaveDrawer::GetValue(std::int32_t inIndex)
{
    if (mInert)
        return kInertValue;
    DeclarativeUI::IParameterController* controller = ControllerOf(inIndex);
    return controller != nullptr ? controller->GetNormalizedValue() : kInertValue;
}

// In reference pixels: the transform scales them to the drawer's size.
void VellicoWaveDrawer::PlaceSlider(std::int32_t inIndex)
{
    DeclarativeUI::SmartComponent* slider = GetSlider(inIndex);
    if (slider == nullptr)
        return;
    const double value = GetValue(inIndex);
    const int x = int(mSliderX[std::size_t(inIndex)] * (1.0 + kDrift * (1.0 - value)));
    const double height = getWidth() > 0 ? double(getHeight()) * mReferenceWidth / getWidth() : 0.0;
    const int y = int((height - slider->getHeight()) * (1.0 - value));
    slider->setTopLeftPosition(x, y);
}

void VellicoWaveDrawer::UpdateChildrenBounds()
{
    if (!mLoaded)
        return;
    const float scale = GetViewScale();
    for (std::int32_t index = 0; index < std::int32_t(mSliders.size()); ++index)
    {
        mSliders[std::size_t(index)]->setTransform(juce::AffineTransform::scale(scale));
        PlaceSlider(index);
    }
}

void VellicoWaveDrawer::ParamChanged(std::uint32_t inId)
{
    if (mInert)
        return;
    const auto found = std::find(mIds.begin(), mIds.end(), inId);
    if (found != mIds.end())
        PlaceSlider(std::int32_t(found - mIds.begin()));
}

std::int32_t VellicoWaveDrawer::FindNearestSlider(float inX, float inY) const
{
    const double depth = getHeight() > 0 ? double(inY) / getHeight() : 0.0;
    const double x = double(inX) / GetViewScale();
    std::int32_t nearest = 0;
    double best = std::numeric_limits<double>::max();
    for (std::int32_t index = 0; index < std::int32_t(mSliderX.size()); ++index)
    {
        const double distance = std::abs(double(int(mSliderX[std::size_t(index)] * (1.0 + kDrift * depth))) - x);
        if (distance < best)
        {
            best = distance;
            nearest = index;
        }
    }
    return std::clamp(nearest, 0, std::max(mSliderCount - 1, 0));
}

void VellicoWaveDrawer::mouseDown(const juce::MouseEvent& inEvent)
{
    DrawAt(inEvent);
    SmartComponent::mouseDown(inEvent);
}

void VellicoWaveDrawer::mouseDrag(const juce::MouseEvent& inEvent)
{
    DrawAt(inEvent);
    SmartComponent::mouseDrag(inEvent);
}

// Ctrl keeps the pen on the bar it was pressed over, until Ctrl is let go.
void VellicoWaveDrawer::DrawAt(const juce::MouseEvent& inEvent)
{
    if (mInert || !mLoaded || getHeight() <= 0)
        return;
    const float value = 1.0f - std::clamp(inEvent.position.y / float(getHeight()), 0.0f, 1.0f);
    const bool ctrl = inEvent.mods.isCtrlDown();
    if (mLockedSlider >= 0 && !ctrl)
        mLockedSlider = -1;
    std::int32_t index = mLockedSlider;
    if (index < 0)
    {
        index = FindNearestSlider(inEvent.position.x, inEvent.position.y);
        if (ctrl)
            mLockedSlider = index;
    }
    if (DeclarativeUI::IParameterController* controller = ControllerOf(index))
        controller->SetNormalizedValue(value, true);
}

// A lock lasts one press, whatever Ctrl does between presses.
void VellicoWaveDrawer::mouseUp(const juce::MouseEvent& inEvent)
{
    mLockedSlider = -1;
    SmartComponent::mouseUp(inEvent);
}

void VellicoWaveDrawer::mouseDoubleClick(const juce::MouseEvent& inEvent)
{
    SmartComponent::mouseDoubleClick(inEvent);
    if (mInert || !mLoaded)
        return;
    if (!inEvent.mods.isShiftDown())
    {
        if (DeclarativeUI::IParameterController* controller
            = ControllerOf(FindNearestSlider(inEvent.position.x, inEvent.position.y)))
            controller->SetNormalizedValue(controller->GetDefaultNormalizedValue(), true);
        return;
    }
    for (std::int32_t index = 0; index < mSliderCount; ++index)
        if (DeclarativeUI::IParameterController* controller = ControllerOf(index))
            controller->SetNormalizedValue(controller->GetDefaultNormalizedValue(), true);
}
} // namespace Brevoni::JuceBrevoniLib
