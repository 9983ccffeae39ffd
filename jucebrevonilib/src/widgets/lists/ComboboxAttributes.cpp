#include "widgets/lists/Combobox.h"

#include "look/AColour.h"
#include "look/AFont.h"
#include "DeclarativeUI/builder/ComponentRegistry.h"
#include "DeclarativeUI/smart/IParameterController.h"
#include "DeclarativeUI/builder/UIBuilder.h"

#include "basictools/CException.h"
#include "basictools/StringTools.h"
#include "basictools/description/UIBuilderUtils.h"
#include "DeclarativeUI/builder/BoundWidgetHelp.h"

#include <algorithm>
#include <climits>
#include <memory>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
DeclarativeUI::SmartComponent* CreateCombobox(DeclarativeUI::ComponentCreation& ioCreation)
{
    UIBuildContext& context = ioCreation.mBuilder.GetContext();
    const DeclarativeUI::ParametersAttributes parameters
        = DeclarativeUI::GetParametersAttributes(ioCreation.mElement, ioCreation.mTitle, context);
    auto box = std::make_unique<Combobox>(ioCreation.mTitle, &ioCreation.mBuilder, parameters.mId);
    DeclarativeUI::IViewControlled::GetViewControlledAttribute(ioCreation.mElement, ioCreation.mTitle, context,
                                                               parameters, *box, true);
    MidiAssignable::Init(*box, ioCreation.mBuilder.GetMidiAssignmentManager(), box.get());
    DeclarativeUI::BoundWidgetHelp::RegisterBoundWidget(context, *box, *box, parameters);
    // Sub-menus are read by the combo box, not built as components.
    if (ioCreation.mElement.first_node("submenu") != nullptr)
        ioCreation.mBuildChildren = false;
    box->SetComboboxAttributes(ioCreation.mElement, ioCreation.mTitle, context);
    return box.release();
}

std::string AttributeText(const XMLAttribute* inAttribute)
{
    return inAttribute != nullptr ? std::string(inAttribute->value()) : std::string();
}
} // namespace

void Combobox::RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry)
{
    ioRegistry.Register("combobox", CreateCombobox);
}

void Combobox::SetComboboxAttributes(XMLNode& inNode, const std::string& inTitle, UIBuildContext& ioContext)
{
    const XMLNode* style = GetPredefinedStyleNode(GetAttributeNode("predefined-style", &inNode, nullptr),
                                                  ioContext.mPredefinedStyles, ioContext.mStringConstants);
    const auto attribute = [&](const char* inName) { return GetAttributeNode(inName, &inNode, style); };
    const auto expanded = [&](const char* inName) {
        return ExpandConstants(AttributeText(attribute(inName)), ioContext.mStringConstants);
    };

    mNbCharMax = GetIntAttribute("nb-char-max", &inNode, style, mNbCharMax, ioContext, INT_MAX);
    if (const XMLAttribute* height = attribute("item-height"))
        mItemHeight = EvaluateTruncated(height->value(), ioContext);
    mHeader = GetBoolAttributeOrDefault("header", &inNode, style, mHeader, ioContext);
    mDefaultText = AttributeText(attribute("default-text"));
    mUsesIcon = GetBoolAttributeOrDefault("uses-icon", &inNode, style, mUsesIcon, ioContext);
    if (mUsesIcon)
        if (const XMLAttribute* colour = attribute("bg-active-color"))
            mBgActiveColour = GetColourFromAttribute(colour, ioContext);
    mHeaderName = AttributeText(attribute("header-name"));

    const XMLAttribute* order = attribute("display-order");
    const XMLAttribute* excluded = attribute("exclude-elements");
    if (order != nullptr && excluded != nullptr)
        BREVONI_THROW(inTitle + ": display-order and exclude-elements are not compatible");
    if (order != nullptr)
        ReadDisplayOrder(expanded("display-order"));
    if (excluded != nullptr)
        ReadExclusions(expanded("exclude-elements"), inTitle);
    ReadDisabled(expanded("disable-elements"), inTitle);
    for (XMLNode* child = inNode.first_node("submenu"); child != nullptr; child = child->next_sibling("submenu"))
    {
        const XMLAttribute* title = child->first_attribute("title");
        const XMLAttribute* subOrder = child->first_attribute("display-order");
        if (title != nullptr && subOrder != nullptr)
            AddSubMenu(title->value(), subOrder->value());
    }

    mShowPopup = GetBoolAttributeOrDefault("show-popup", &inNode, style, mShowPopup, ioContext);
    if (attribute("display-drop-down") != nullptr)
    {
        mDisplayDropDown = GetBoolAttributeOrDefault("display-drop-down", &inNode, style, false, ioContext);
        const XMLAttribute* colour = attribute("drop-down-color");
        if (colour == nullptr)
            BREVONI_THROW("Attribute (drop-down-color) required not defined");
        mDropDownColour = GetColourFromAttribute(colour, ioContext);
        mDropDownFont = AFont::GetInstance()->GetFont("Brevoni.ttf");
    }
    UpdateTextValue();
}

void Combobox::CheckOrderLength(const std::vector<std::string>& inParts, const std::string& inText)
{
    if (inParts.size() > static_cast<std::size_t>(GetParamItemCount()))
        BREVONI_THROW("display-order " + inText + " attribute on component " + getName().toStdString()
                      + " not well formed (idxVstX_idxVstY_...)");
}

void Combobox::ReadDisplayOrder(const std::string& inText)
{
    const std::vector<std::string> parts = SplitString(inText, "_", true);
    CheckOrderLength(parts, inText);
    std::vector<std::int32_t> order;
    order.reserve(parts.size());
    for (const std::string& part : parts)
        order.push_back(std::stoi(part, nullptr, 10));
    SetDisplayOrder(order);
}

std::int32_t Combobox::IndexOfItemName(const std::string& inName, const std::string& inAttribute,
                                       const std::string& inTitle)
{
    const std::vector<std::string> names = GetParameter(DeclarativeUI::kNoParamId).GetItemNames();
    const auto found = std::find(names.begin(), names.end(), inName);
    if (found == names.end())
        BREVONI_THROW(inTitle + ": " + inAttribute + ": '" + inName + "' not found in text array.");
    return static_cast<std::int32_t>(found - names.begin());
}

void Combobox::ReadExclusions(const std::string& inText, const std::string& inTitle)
{
    std::vector<bool> hidden(static_cast<std::size_t>(GetParamItemCount()), false);
    for (const std::string& name : SplitString(inText, ",", true))
        hidden[static_cast<std::size_t>(IndexOfItemName(name, "exclude-elements", inTitle))] = true;
    std::vector<std::int32_t> order;
    for (std::size_t index = 0; index < hidden.size(); ++index)
        if (!hidden[index])
            order.push_back(static_cast<std::int32_t>(index));
    SetDisplayOrder(order);
}

void Combobox::ReadDisabled(const std::string& inText, const std::string& inTitle)
{
    if (inText.empty())
        return;
    for (const std::string& name : SplitString(inText, ",", true))
        mDisabled[static_cast<std::size_t>(IndexOfItemName(name, "disable-elements", inTitle))] = true;
}
} // namespace Brevoni::JuceBrevoniLib
