#include "widgets/text/ParamLabel.h"

#include "DeclarativeUI/builder/ComponentRegistry.h"
#include "DeclarativeUI/builder/ParametersAttributes.h"
#include "DeclarativeUI/builder/UIBuilder.h"
#include "widgets/help/ParamTooltipManager.h"

#include "basictools/XMLTools.h"
#include "basictools/description/UIBuilderUtils.h"

#include <climits>
#include <memory>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
DeclarativeUI::SmartComponent* CreateParamLabel(DeclarativeUI::ComponentCreation& ioCreation)
{
    UIBuildContext& context = ioCreation.mBuilder.GetContext();
    XMLNode& element = ioCreation.mElement;
    const DeclarativeUI::ParametersAttributes parameters
        = DeclarativeUI::GetParametersAttributes(element, ioCreation.mTitle, context);
    const XMLNode* style = GetPredefinedStyleNode(element.first_attribute("predefined-style"),
                                                  context.mPredefinedStyles, context.mStringConstants);
    const auto bound = [&](const char* inName) {
        ThrowIfAttributeMissing(GetAttributeNode(inName, &element, style), __FILE__, __LINE__, inName,
                                ioCreation.mTitle);
        return GetIntAttribute(inName, &element, style, 0, context, INT_MAX);
    };
    const std::int32_t minimum = bound("min-val");
    const std::int32_t maximum = bound("max-val");
    auto label = std::make_unique<ParamLabel>(
        ioCreation.mTitle, &ioCreation.mBuilder, parameters.mId,
        GetStringAttributeOrDefault("unit", &element, style, "", context.mStringConstants), minimum, maximum);
    ParamTooltipManager::RegisterBoundWidget(context, *label, *label, parameters);
    return label.release();
}
} // namespace

ParamLabel::ParamLabel(const std::string& inTitle, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                       std::uint32_t inParamId, std::string inUnit, std::int32_t inMinimum, std::int32_t inMaximum)
    : SmartComponent(inTitle), IViewControlled(inGenerator, inParamId, this), mUnit(std::move(inUnit)),
      mMinimum(inMinimum), mMaximum(inMaximum)
{
    ParamChanged(inParamId);
}

ParamLabel::~ParamLabel() = default;

void ParamLabel::RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry)
{
    ioRegistry.Register("param-label", CreateParamLabel);
}

void ParamLabel::ParamChanged(std::uint32_t /*inId*/)
{
    const float value = GetNormalizedValue(DeclarativeUI::kNoParamId);
    const auto shown = static_cast<std::int32_t>(static_cast<float>(mMaximum - mMinimum) * value
                                                 + static_cast<float>(mMinimum));
    SetText(std::to_string(shown) + " " + mUnit);
    repaint();
}
} // namespace Brevoni::JuceBrevoniLib
