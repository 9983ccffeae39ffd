#include "widgets/lists/ComboboxCustom.h"

#include "DeclarativeUI/builder/ComponentRegistry.h"
#include "DeclarativeUI/builder/UIBuilder.h"

#include "basictools/CException.h"
#include "basictools/StringTools.h"
#include "basictools/description/UIBuilderUtils.h"
#include "DeclarativeUI/builder/BoundWidgetHelp.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>
#include <optional>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
DeclarativeUI::SmartComponent* FindPanel(const std::string& inName, const UIBuildContext& inContext)
{
    if (inContext.mRootComponent == nullptr || inContext.mRootComponent->GetChildren().empty())
        BREVONI_THROW("The RootComponent has not yet loaded its children so the custom component " + inName
                      + " cannot be found. \nPlease move the custom component definition outside of this component");
    const auto found = inContext.mNamedComponents.find(inName);
    if (found == inContext.mNamedComponents.end() || found->second == nullptr)
        BREVONI_THROW("The custom component " + inName + " has not been found.");
    return found->second;
}

std::optional<std::int32_t> OptionalInt(const char* inName, const XMLNode& inNode, const XMLNode* inStyle,
                                        const UIBuildContext& inContext)
{
    if (const XMLAttribute* attribute = GetAttributeNode(inName, &inNode, inStyle))
        return EvaluateTruncated(attribute->value(), inContext);
    return std::nullopt;
}

DeclarativeUI::SmartComponent* CreateComboboxCustom(DeclarativeUI::ComponentCreation& ioCreation)
{
    XMLNode& node = ioCreation.mElement;
    const std::string& title = ioCreation.mTitle;
    UIBuildContext& context = ioCreation.mBuilder.GetContext();
    const XMLNode* style = GetPredefinedStyleNode(GetAttributeNode("predefined-style", &node, nullptr),
                                                  context.mPredefinedStyles, context.mStringConstants);
    const auto number = [&](const char* inName, double inDefault) {
        return GetDoubleAttribute(inName, &node, style, inDefault, context, 1e300);
    };

    const DeclarativeUI::ParametersAttributes parameters = DeclarativeUI::GetParametersAttributes(node, title, context);
    const std::string panelName = GetStringAttribute("custom-comp", &node, style, context.mStringConstants, title);
    DeclarativeUI::SmartComponent* panel = FindPanel(panelName, context);

    const std::optional<std::int32_t> xRelative = OptionalInt("custom-comp-x-rel", node, style, context);
    const std::optional<std::int32_t> yRelative = OptionalInt("custom-comp-y-rel", node, style, context);
    const std::int32_t x = OptionalInt("custom-comp-x", node, style, context).value_or(xRelative.value_or(-1));
    const std::int32_t y = OptionalInt("custom-comp-y", node, style, context).value_or(yRelative.value_or(-1));
    const bool relative = xRelative.has_value() || yRelative.has_value();
    const XMLAttribute* placementAttribute = GetAttributeNode("custom-comp-placement", &node, style);
    const std::string placementText
        = placementAttribute != nullptr ? ExpandConstants(placementAttribute->value(), context.mStringConstants) : "0";
    const bool changePosition = GetBoolAttributeOrDefault("change-comp-pos", &node, style, true, context);

    std::unique_ptr<ComboboxCustom> box;
    if (placementText != "0")
    {
        if (x != -1 || y != -1)
            BREVONI_THROW(title + " : custom-comp-placement is not compatible with custom-comp-{x|y}[-rel]");
        const std::int32_t padding = GetIntAttribute("padding-around-comp", &node, style, 0, context, INT_MAX);
        box = std::make_unique<ComboboxCustom>(title, &ioCreation.mBuilder, parameters.mId, panel,
                                               ComboboxCustom::ParsePlacement(placementText), padding);
    }
    else
    {
        box = std::make_unique<ComboboxCustom>(title, &ioCreation.mBuilder, parameters.mId, panel,
                                               static_cast<float>(x), static_cast<float>(y), relative,
                                               changePosition);
    }
    DeclarativeUI::IViewControlled::GetViewControlledAttribute(node, title, context, parameters, *box, true);
    MidiAssignable::Init(*box, ioCreation.mBuilder.GetMidiAssignmentManager(), box.get());
    DeclarativeUI::BoundWidgetHelp::RegisterBoundWidget(context, *box, *box, parameters);

    box->mCloseOnClick = number("close-on-click", 1.0) > 0.0;
    box->mSetItemText = GetBoolAttributeOrDefault("set-item-text", &node, style, false, context);
    if (const XMLAttribute* text = GetAttributeNode("custom-comp-text", &node, style))
        box->mCustomCompText = ExpandConstants(text->value(), context.mStringConstants);
    box->mCloseOnDoubleClick = number("close-on-double-click", 0.0) > 0.0;
    const std::int32_t closeTimer = GetIntAttribute("close-timer", &node, style, -1, context, INT_MAX);
    if (closeTimer >= 0)
        box->mCloseTimerMs = closeTimer;
    box->SetComboboxAttributes(node, title, context);
    return box.release();
}

std::int32_t SideCode(char inSide, char inMode, const std::string& inText)
{
    const bool outside = inMode == 'O';
    switch (inSide)
    {
        case 'T':
            return outside ? 1 : 2;
        case 'B':
            return outside ? 3 : 4;
        case 'L':
            return outside ? 8 : 16;
        case 'R':
            return outside ? 32 : 24;
        default:
            BREVONI_THROW("bad placement for custom comp: \"" + inText + "\"");
    }
}
} // namespace

void ComboboxCustom::RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry)
{
    ioRegistry.Register("combobox-custom", CreateComboboxCustom);
}

std::int32_t ComboboxCustom::ParsePlacement(const std::string& inText)
{
    if (inText == "0")
        return kNoPlacement;
    if (inText.empty())
        BREVONI_THROW("bad placement for custom comp: \"\"");
    std::int32_t code = 0;
    std::size_t position = 0;
    for (int directive = 0; directive < 2 && position < inText.size(); ++directive)
    {
        if (inText[position] == 'C')
        {
            ++position;
            continue;
        }
        if (position + 1 >= inText.size())
            BREVONI_THROW("bad placement for custom comp: \"" + inText + "\"");
        code |= SideCode(inText[position], inText[position + 1], inText.substr(position, 2));
        position += 2;
    }
    return code;
}

juce::Point<float> ComboboxCustom::ComputePlacement(juce::Point<int> inPosition, int inParentWidth,
                                                    int inParentHeight) const
{
    const auto px = static_cast<float>(inPosition.x);
    const auto py = static_cast<float>(inPosition.y);
    const auto width = static_cast<float>(getWidth());
    const auto height = static_cast<float>(getHeight());
    const auto panelWidth = static_cast<float>(mPanel->getWidth());
    const auto panelHeight = static_cast<float>(mPanel->getHeight());
    const auto padding = static_cast<float>(mPadding);
    float y = py + height / 2.0f - panelHeight / 2.0f;
    switch (mPlacement & 7)
    {
        case 1: y = py - panelHeight + padding; break;
        case 2: y = py + height - panelHeight + padding; break;
        case 3: y = py + height - padding; break;
        case 4: y = py - padding; break;
        default: break;
    }
    float x = px + width / 2.0f - panelWidth / 2.0f;
    switch (mPlacement & 56)
    {
        case 8: x = px - panelWidth + padding; break;
        case 16: x = px + width - panelWidth + padding; break;
        case 24: x = px - padding; break;
        case 32: x = px + width - padding; break;
        default: break;
    }
    y = y >= 0.0f ? std::min(static_cast<float>(inParentHeight) - panelHeight, y) : 0.0f;
    x = x >= 0.0f ? std::min(static_cast<float>(inParentWidth) - panelWidth, x) : 0.0f;
    return {x, y};
}

void ComboboxCustom::UpdateAfterChildrenLoading()
{
    Combobox::UpdateAfterChildrenLoading();
    juce::Component* parent = mPanel != nullptr ? mPanel->getParentComponent() : nullptr;
    if (mChangeCompPos && parent != nullptr)
    {
        const juce::Point<int> corner = parent->getLocalPoint(this, juce::Point<int>());
        const int parentWidth = parent->getWidth();
        const int parentHeight = parent->getHeight();
        juce::Point<float> place(mX, mY);
        if (mPlacement != kNoPlacement)
            place = ComputePlacement(corner, parentWidth, parentHeight);
        else if (mX == -1.0f && mY == -1.0f)
            place = {static_cast<float>(corner.x), static_cast<float>(corner.y - mPanel->getHeight())};
        else if (mRelative)
            place += corner.toFloat();
        const std::string name = getName().toStdString();
        if (!(place.x >= 0.0f))
            BREVONI_THROW("Custom Component not well positionned - x:" + std::to_string(place.x));
        if (static_cast<float>(mPanel->getWidth()) + place.x > static_cast<float>(parentWidth))
            BREVONI_THROW("Custom Component too large - x:" + std::to_string(place.x) + " w:"
                          + std::to_string(mPanel->getWidth()) + " pw:" + std::to_string(parentWidth)
                          + " for component " + name);
        if (!(place.y >= 0.0f))
            BREVONI_THROW("Custom Component not well positionned - y:" + std::to_string(place.y));
        if (static_cast<float>(mPanel->getHeight()) + place.y > static_cast<float>(parentHeight))
            BREVONI_THROW("Custom Component too high - y:" + std::to_string(place.y) + " h:"
                          + std::to_string(mPanel->getHeight()) + " ph:" + std::to_string(parentHeight)
                          + " for component " + name);
        mX = place.x / static_cast<float>(parentWidth);
        mY = place.y / static_cast<float>(parentHeight);
    }
    const std::vector<std::int32_t>& shown = GetParamToDisplay();
    for (std::size_t index = 0; index < shown.size() && mPanel != nullptr; ++index)
        if (shown[index] != -1 && GetItemButton(index) == nullptr)
            BREVONI_THROW("The item has not been defined " + mPanel->getName().toStdString() + "_Item"
                          + std::to_string(index + 1) + " for component " + getName().toStdString());
}
} // namespace Brevoni::JuceBrevoniLib
