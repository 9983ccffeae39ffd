#include "basictools/description/StructureElements.h"

#include "basictools/description/ForConstant.h"
#include "basictools/description/UIBuilderUtils.h"
#include "basictools/description/WithConstants.h"
#include "basictools/CException.h"
#include "basictools/CLog.h"
#include "basictools/CTiming.h"
#include "basictools/XMLTools.h"

#include <memory>
#include <string_view>

namespace Brevoni
{
namespace
{
constexpr const char* kLocation = "basictools/description/StructureElements";
constexpr const char* kNoArraysMessage
    = "<array> and <replace> nodes are not supported in this context. Use <for> instead.";

std::string_view GetName(const XMLNode& inElement)
{
    return {inElement.name(), inElement.name_size()};
}

bool HasChild(const XMLNode& inElement, const char* inName)
{
    return inElement.first_node(inName) != nullptr;
}

std::unique_ptr<CTiming> StartTiming(const XMLNode& inParent, const XMLNode& inChild, unsigned inFlags)
{
    const XMLAttribute* title = inChild.first_attribute("title");
    if ((inFlags & kWalkTiming) == 0 || title == nullptr)
        return nullptr;
    const XMLAttribute* parentTitle = inParent.first_attribute("title");
    return std::make_unique<CTiming>(std::string("Build Array ") + title->value()
                                         + " - parent : " + (parentTitle != nullptr ? parentTitle->value() : ""),
                                     CLog::kNotice, true);
}

void WalkFor(XMLNode& inFor, DescriptionConstants& ioContext, const std::string& inFilter,
             const ElementVisitor& inVisitor, unsigned inFlags)
{
    std::vector<ForConstant> variables = GetForNodeConstants(inFor, ioContext);
    ArithmeticExpression::Constants* numericConstants
        = (inFlags & kWalkNumericAliases) != 0 ? &ioContext.mNumericConstants : nullptr;
    for (;;)
    {
        // Every variable moves on each round, so that all of them leave the constants
        // together when the loop ends.
        bool goOn = true;
        for (ForConstant& variable : variables)
            goOn = variable.Next(ioContext.mStringConstants, numericConstants) && goOn;
        if (!goOn)
            return;
        ForEachChildNode(inFor, ioContext, inFilter, inVisitor, inFlags);
    }
}

bool IsConditionMet(const XMLNode& inIf, const DescriptionConstants& inContext)
{
    const XMLAttribute* constant = inIf.first_attribute("constant");
    ThrowIfAttributeMissing(constant, kLocation, __LINE__, "constant", "if");
    const std::int32_t value
        = EvaluateTruncated(ExpandConstants(constant->value(), inContext.mStringConstants), inContext);
    if (inIf.first_attribute("positive_or_negative") != nullptr)
        return value > 0;
    if (value != 0 && value != 1)
        throw CException("<if>: constant must evaluate to 0 or 1.", kLocation, __LINE__);
    return value == 1;
}

void WalkWith(XMLNode& inWith, DescriptionConstants& ioContext, const std::string& inFilter,
              const ElementVisitor& inVisitor, unsigned inFlags)
{
    const WithConstants constants = GetWithNodeConstants(inWith, ioContext);
    constants.Apply(ioContext);
    ForEachChildNode(inWith, ioContext, inFilter, inVisitor, inFlags);
    constants.Remove(ioContext);
}

void WalkChild(XMLNode& inParent, XMLNode& inChild, DescriptionConstants& ioContext, const std::string& inFilter,
               const ElementVisitor& inVisitor, unsigned inFlags)
{
    const std::string_view name = GetName(inChild);
    if (name == "for")
    {
        const auto timing = StartTiming(inParent, inChild, inFlags);
        WalkFor(inChild, ioContext, inFilter, inVisitor, inFlags);
    }
    else if (name == "if")
    {
        if (IsConditionMet(inChild, ioContext))
            ForEachChildNode(inChild, ioContext, inFilter, inVisitor, inFlags);
    }
    else if (name == "with")
    {
        WalkWith(inChild, ioContext, inFilter, inVisitor, inFlags);
    }
    else if (name == "array")
    {
        if ((inFlags & kWalkNoArrays) != 0)
            throw CException(kNoArraysMessage, kLocation, __LINE__);
        const auto timing = StartTiming(inParent, inChild, inFlags);
        ForEachAliasedNode(inChild, ioContext, inFilter, inVisitor, (inFlags & kWalkNumericAliases) != 0);
    }
    else if (inFilter.empty() || name == inFilter)
    {
        inVisitor(&inChild);
    }
}
} // namespace

void ForEachChildNode(XMLNode& inElement, DescriptionConstants& ioContext, const std::string& inFilter,
                      const ElementVisitor& inVisitor, unsigned inFlags)
{
    if (HasChild(inElement, "replace") || HasChild(inElement, "group"))
    {
        if ((inFlags & kWalkNoArrays) != 0)
            throw CException(kNoArraysMessage, kLocation, __LINE__);
        if (HasChild(inElement, "for"))
            throw CException("Can't mix <for> and <replace> inside the same node", kLocation, __LINE__);
        ForEachAliasedNode(inElement, ioContext, inFilter, inVisitor, (inFlags & kWalkNumericAliases) != 0);
        return;
    }
    for (XMLNode* child = inElement.first_node(); child != nullptr; child = child->next_sibling())
    {
        if (child->type() == rapidxml::node_element)
            WalkChild(inElement, *child, ioContext, inFilter, inVisitor, inFlags);
    }
}

void ForEachChildNodeExpanded(XMLNode& inElement, DescriptionConstants& ioContext, const ElementVisitor& inVisitor,
                              unsigned inFlags)
{
    ForEachChildNode(inElement, ioContext, {}, inVisitor, inFlags);
}
} // namespace Brevoni
