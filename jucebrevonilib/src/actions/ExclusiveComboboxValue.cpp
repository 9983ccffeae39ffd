#include "actions/ExclusiveComboboxValue.h"

#include "DeclarativeUI/builder/ActionRegistry.h"
#include "DeclarativeUI/smart/IParameterController.h"
#include "DeclarativeUI/builder/ParametersAttributes.h"
#include "DeclarativeUI/builder/UIBuilder.h"
#include "widgets/lists/Combobox.h"

#include "basictools/CException.h"
#include "basictools/StringTools.h"

#include <cstdlib>
#include <sstream>

namespace Brevoni::JuceBrevoniLib
{
void ExclusiveComboboxValue::RegisterElement(DeclarativeUI::ActionRegistry& ioRegistry)
{
    ioRegistry.Register("exclusive_combobox",
                        [](DeclarativeUI::ActionCreation& inCreation)
                        {
                            return static_cast<DeclarativeUI::ISmartComponentListener*>(
                                Create(inCreation.mElement, inCreation.mTitle, inCreation.mBuilder).release());
                        });
}

std::unique_ptr<ExclusiveComboboxValue> ExclusiveComboboxValue::Create(XMLNode& inElement, const std::string& inTitle,
                                                                       DeclarativeUI::UIBuilder& ioBuilder)
{
    const DeclarativeUI::ParametersAttributes parameters
        = DeclarativeUI::GetParametersAttributes(inElement, inTitle, ioBuilder.GetContext());
    auto action = std::make_unique<ExclusiveComboboxValue>(inTitle, &ioBuilder, parameters.mIds);
    action->ReadChildren(inElement, ioBuilder);
    action->ReadNonExclusiveItems(inElement);
    return action;
}

ExclusiveComboboxValue::ExclusiveComboboxValue(const std::string& inTitle,
                                               DeclarativeUI::IParameterControllerGenerator* inGenerator,
                                               const ParamIds& inIds)
    : ISmartComponentListener(inTitle), IViewControlled(inGenerator, inIds, nullptr)
{
    const std::int32_t count = GetItemCount(inIds.front());
    for (std::uint32_t id : inIds)
    {
        if (GetItemCount(id) != count)
            BREVONI_THROW("[ExclusiveComboboxValue] Not all the parameters have the same number of items");
        mLastChoice[id] = -1;
    }
}

ExclusiveComboboxValue::~ExclusiveComboboxValue()
{
    for (Combobox* target : mTargets)
        if (target != nullptr)
            target->RemoveListener(this);
}

void ExclusiveComboboxValue::ReadChildren(XMLNode& inElement, DeclarativeUI::UIBuilder& ioBuilder)
{
    for (XMLNode* child = inElement.first_node(); child != nullptr; child = child->next_sibling())
    {
        if (child->type() != rapidxml::node_element)
            continue;
        const std::string name(child->name(), child->name_size());
        // The parameter lists were read with the parameters.
        if (name == "multiple_params" || name == "params")
            continue;
        if (name != "combobox")
            BREVONI_THROW("[ExclusiveComboboxValue] Unknown node " + name);
        const std::string title = GetRequiredAttribute(child, "title");
        DeclarativeUI::SmartComponent* component = ioBuilder.GetComponent(title);
        if (component == nullptr)
            BREVONI_THROW("The ExclusiveComboboxValue target component " + title + " has not been found.");
        if (auto* combobox = dynamic_cast<Combobox*>(component))
            AddTarget(*combobox);
    }
}

void ExclusiveComboboxValue::ReadNonExclusiveItems(const XMLNode& inElement)
{
    const XMLAttribute* values = inElement.first_attribute("non-excl-values");
    if (values == nullptr)
        return;
    std::istringstream pieces(std::string(values->value(), values->value_size()));
    for (std::string piece; std::getline(pieces, piece, ',');)
        AddNonExclusiveItem(std::atoi(piece.c_str()));
}

void ExclusiveComboboxValue::AddTarget(Combobox& ioCombobox)
{
    mTargets.push_back(&ioCombobox);
    ioCombobox.AddListener(this);
}

std::int32_t ExclusiveComboboxValue::CurrentIndex(std::uint32_t inId)
{
    const DeclarativeUI::IParameterController& parameter = GetParameter(inId);
    return NormalizedToDiscreteIndex(parameter.GetNormalizedValue(), parameter.GetItemCount());
}

void ExclusiveComboboxValue::ParamChanged(std::uint32_t inId)
{
    const auto last = mLastChoice.find(inId);
    if (last == mLastChoice.end())
        return;
    const std::int32_t newIndex = CurrentIndex(inId);
    const bool exclusive = mNonExclusive.count(newIndex) == 0;
    for (Combobox* target : mTargets)
    {
        if (target == nullptr)
            continue;
        target->SetItemDisabled(last->second, false);
        target->SetItemDisabled(newIndex, exclusive);
    }
    last->second = newIndex;
}

void ExclusiveComboboxValue::OnComponentDeleted(DeclarativeUI::SmartComponent* inComponent)
{
    // Compared as components: the combo box part of the dying object is gone already.
    for (Combobox*& target : mTargets)
        if (target != nullptr && static_cast<DeclarativeUI::SmartComponent*>(target) == inComponent)
            target = nullptr;
}
} // namespace Brevoni::JuceBrevoniLib
