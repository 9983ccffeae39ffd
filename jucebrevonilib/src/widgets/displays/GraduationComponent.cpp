#include "widgets/displays/GraduationComponent.h"

#include "DeclarativeUI/builder/ComponentRegistry.h"
#include "DeclarativeUI/smart/IParameterController.h"
#include "DeclarativeUI/builder/ParametersAttributes.h"
#include "DeclarativeUI/builder/UIBuilder.h"

#include "basictools/CException.h"
#include "basictools/CLog.h"
#include "basictools/StringTools.h"
#include "basictools/description/UIBuilderUtils.h"
#include "basictools/math/mapping/MappingTools.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <optional>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
constexpr std::array<const char*, 4> kStyleNames{"bottom-to-top", "top-to-bottom", "left-to-right", "right-to-left"};
constexpr float kTickLength = 8.0f;

GraduationComponent::Style ReadStyle(const std::string& inText, const std::string& inTitle)
{
    for (std::size_t index = 0; index < kStyleNames.size(); ++index)
        if (inText == kStyleNames[index])
            return GraduationComponent::Style(index);
    BREVONI_THROW("Graduation component " + inTitle + ": unknown style '" + inText + "'.");
}

// The parameter's mapping, or none when the builder cannot give its controller.
std::optional<MappingTools::Mapping> ReadParameterMapping(const XMLNode& inElement, const std::string& inTitle,
                                                          const XMLAttribute* inParam,
                                                          DeclarativeUI::UIBuilder& ioBuilder)
{
    const DeclarativeUI::ParametersAttributes record
        = DeclarativeUI::GetParameterIdFromNode(inElement, inTitle, inParam, ioBuilder.GetContext());
    try
    {
        const std::unique_ptr<DeclarativeUI::IParameterController> controller(
            ioBuilder.CreateParameterController(record.mId, nullptr, nullptr));
        if (controller != nullptr)
            return controller->GetMapping();
    }
    catch (const std::exception& inError)
    {
        BREVONI_LOG("gui", CLog::kWarning,
                    "Graduation component " << inTitle << ": no mapping for " << record.mName << ": " << inError.what());
    }
    return std::nullopt;
}

MappingTools::Mapping ReadMapping(const XMLNode& inElement, const XMLNode* inStyle, const std::string& inTitle,
                                  DeclarativeUI::UIBuilder& ioBuilder)
{
    const UIBuildContext& context = ioBuilder.GetContext();
    const XMLAttribute* param = Brevoni::GetAttributeNode("param", &inElement, inStyle);
    const XMLAttribute* type = Brevoni::GetAttributeNode("mapping-type", &inElement, inStyle);
    const bool ownRange = Brevoni::GetAttributeNode("mapping-min", &inElement, inStyle) != nullptr
                          || Brevoni::GetAttributeNode("mapping-max", &inElement, inStyle) != nullptr;
    if (param != nullptr && (type != nullptr || ownRange))
        BREVONI_THROW("Graduation component " + inTitle
                      + ": can't define mapping-type, mapping-min or mapping-max if param is defined.");
    MappingTools::Mapping mapping;
    if (param != nullptr)
        mapping = ReadParameterMapping(inElement, inTitle, param, ioBuilder).value_or(MappingTools::Mapping());
    else
        mapping = MappingTools::Mapping(
            float(Brevoni::GetDoubleAttribute("mapping-min", &inElement, inStyle, 0.0, context, DBL_MAX)),
            float(Brevoni::GetDoubleAttribute("mapping-max", &inElement, inStyle, 1.0, context, DBL_MAX)), -1, -1,
            type != nullptr
                ? MappingTools::GetPotardMapping(ExpandConstants(type->value(), context.mStringConstants))
                : nullptr);
    if (const auto precision = Brevoni::GetOptionalDoubleAttribute("mapping-precision", &inElement, inStyle, context))
    {
        mapping.SetPrecision(Brevoni::TruncateToInt32(*precision));
        mapping.SetFineTunePrecision(Brevoni::TruncateToInt32(*precision));
    }
    return mapping;
}
} // namespace

// ---- Creation ----

void GraduationComponent::RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry)
{
    ioRegistry.Register("graduation", [](DeclarativeUI::ComponentCreation& ioCreation) {
        return static_cast<DeclarativeUI::SmartComponent*>(Create(ioCreation));
    });
}

GraduationComponent* GraduationComponent::Create(DeclarativeUI::ComponentCreation& ioCreation)
{
    const XMLNode& element = ioCreation.mElement;
    const std::string& title = ioCreation.mTitle;
    const UIBuildContext& context = ioCreation.mBuilder.GetContext();
    const XMLNode* style = Brevoni::GetPredefinedStyleNode(element.first_attribute("predefined-style"),
                                                           context.mPredefinedStyles, context.mStringConstants);
    const MappingTools::Mapping mapping = ReadMapping(element, style, title, ioCreation.mBuilder);
    const float step = float(Brevoni::GetDoubleAttribute("graduation-step", &element, style, 0.1, context, DBL_MAX));
    // A step of 0 would never leave the first mark.
    if (step == 0.0f)
        BREVONI_THROW("Graduation component " + title + ": graduation-step must not be 0.");
    return new GraduationComponent(
        title, mapping, Brevoni::GetIntAttribute("padding", &element, style, 0, context, INT_MAX), step,
        ReadStyle(Brevoni::GetStringAttributeOrDefault("style", &element, style, kStyleNames[0],
                                                       context.mStringConstants),
                  title),
        float(Brevoni::GetDoubleAttribute("factor", &element, style, 1.0, context, DBL_MAX)),
        Brevoni::GetIntAttribute("min-distance", &element, style, 15, context, INT_MAX));
}

GraduationComponent::GraduationComponent(const std::string& inName, const MappingTools::Mapping& inMapping,
                                         int inPadding, float inStep, Style inStyle, float inFactor,
                                         int inMinDistance)
    : SmartComponent(inName), mPadding(inPadding), mMapping(inMapping), mStep(inStep), mStyle(inStyle),
      mFactor(inFactor), mMinDistance(inMinDistance)
{
}

// ---- Layout ----

void GraduationComponent::UpdateAfterChildrenLoading()
{
    ComputeGraduations();
    mLoadHeight = getHeight();
    mLoadWidth = getWidth();
}

void GraduationComponent::UpdateChildrenBounds()
{
    SmartComponent::UpdateChildrenBounds();
    ComputeGraduations();
}

// More steps than pixels along the scale cannot be told apart on screen: a step that
// fine is walked in whole multiples of itself, so that the walk takes one step per
// pixel at most.
float GraduationComponent::WalkedStep(float inLow, float inHigh, int inLength) const
{
    const float step = inHigh < inLow ? -mStep : mStep;
    const double steps = std::abs(double(inHigh) - double(inLow)) / std::abs(double(step));
    const double pixels = double(std::max(std::abs(inLength), 1));
    return steps > pixels ? float(double(step) * std::ceil(steps / pixels)) : step;
}

// Marks are walked from the low end of the range in whole steps; the end of the
// range always gets a mark, in place of a last one too close to it.
void GraduationComponent::ComputeGraduations()
{
    mGraduations.clear();
    const int size = IsHorizontal() ? getWidth() : getHeight();
    const int loadSize = IsHorizontal() ? mLoadWidth : mLoadHeight;
    float scale = loadSize != 0 ? float(size) / float(loadSize) : 1.0f;
    if (scale == 0.0f)
        scale = 1.0f;
    const int length = size - int(float(mPadding * 2) * scale);
    const int offset = int(float(mPadding) * scale);
    const bool against = RunsAgainstAxis();
    const int start = against ? length + offset : offset;
    const auto positionOf = [&](float inPlain) {
        const int along = int(mMapping.PlainToNormalized(inPlain) * float(length));
        return against ? start - along : start + along;
    };

    const float low = mMapping.NormalizedToPlain(0.0f);
    const float high = mMapping.NormalizedToPlain(1.0f);
    const float step = WalkedStep(low, high, length);
    mGraduations.push_back({start, low * mFactor});
    float value = std::trunc(low / step) * step;
    if (mMapping.PlainToNormalized(value) <= 0.0f)
        value += step;
    while (std::min(low, high) < value && value < std::max(low, high))
    {
        const int position = positionOf(value);
        if (std::abs(position - mGraduations.back().mPosition) > mMinDistance)
            mGraduations.push_back({position, value * mFactor});
        const float next = value + step;
        // A step below the float resolution of the values would never get further.
        if (next == value)
        {
            value = high;
            break;
        }
        value = next;
    }
    const int end = positionOf(value);
    if (mGraduations.size() > 1 && std::abs(end - mGraduations.back().mPosition) < mMinDistance)
        mGraduations.pop_back();
    mGraduations.push_back({end, high * mFactor});
}

// ---- Drawing ----

juce::String GraduationComponent::LabelOf(const Graduation& inGraduation) const
{
    return juce::String(FloatToStringWithPrecision(inGraduation.mValue, mMapping.GetPrecision()));
}

void GraduationComponent::PaintComponent(juce::Graphics& inGraphics)
{
    SmartComponent::PaintComponent(inGraphics);
    inGraphics.setColour(GetTextColour());
    if (IsHorizontal())
        PaintHorizontal(inGraphics, GetPaintFont());
    else
        PaintVertical(inGraphics, GetPaintFont());
}

void GraduationComponent::PaintHorizontal(juce::Graphics& inGraphics, juce::Font inFont) const
{
    if (mLoadWidth > 0)
        inFont.setHeight(inFont.getHeight() * float(getWidth()) / float(mLoadWidth));
    inGraphics.setFont(inFont);
    const juce::Justification justification(GetJustification());
    for (const Graduation& graduation : mGraduations)
    {
        inGraphics.fillRect(graduation.mPosition, 0, 1, 2);
        const juce::String text = LabelOf(graduation);
        const int textWidth = int(std::ceil(inFont.getStringWidthFloat(text)));
        inGraphics.drawText(text, graduation.mPosition - textWidth / 2, 0, textWidth, getHeight(), justification,
                            false);
    }
}

void GraduationComponent::PaintVertical(juce::Graphics& inGraphics, juce::Font inFont) const
{
    const float scale = mLoadHeight > 0 ? float(getHeight()) / float(mLoadHeight) : 1.0f;
    const float fontHeight = inFont.getHeight() * scale;
    inFont.setHeight(fontHeight);
    inGraphics.setFont(inFont);
    const int tick = int(kTickLength * scale);
    const int width = getWidth();
    const juce::Justification justification(GetJustification());
    const bool left = justification.testFlags(juce::Justification::left);
    const bool right = !left && justification.testFlags(juce::Justification::right);
    const int textX = left ? tick + tick / 2 : 0;
    const int textWidth = left || right ? width - (tick + tick / 2) : width;
    const int boxHeight = int(fontHeight * scale);
    for (const Graduation& graduation : mGraduations)
    {
        const int y = graduation.mPosition;
        if (!right)
            inGraphics.fillRect(0, y, tick, 1);
        if (!left)
            inGraphics.fillRect(width - tick, y, tick, 1);
        inGraphics.drawText(LabelOf(graduation), textX, y - int(fontHeight * scale * 0.5f), textWidth, boxHeight,
                            justification, false);
    }
}
} // namespace Brevoni::JuceBrevoniLib
