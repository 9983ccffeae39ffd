#include "actions/dispatch/DiscreteSignalConverter.h"

#include "look/AColour.h"

#include "basictools/CException.h"

#include <stdexcept>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
constexpr const char* kSignalNames[] = {"StringChanged", "ColorChanged", "IntChanged", "StringIntChanged",
                                        "IntIntChanged"};
constexpr const char* kTypeNames[] = {"string", "color", "int", "string_int", "int_int"};

const XMLAttribute& Required(const XMLNode& inChild, const char* inName)
{
    const XMLAttribute* attribute = inChild.first_attribute(inName);
    ThrowIfAttributeMissing(attribute, __FILE__, __LINE__, inName, "");
    return *attribute;
}

// The decimal integer the text starts with; what follows it is ignored.
std::int32_t LeadingInt(const XMLAttribute& inAttribute)
{
    try
    {
        return std::stoi(inAttribute.value());
    }
    catch (const std::logic_error&)
    {
        BREVONI_THROW("Attribute (" + std::string(inAttribute.name()) + ") is not a 32-bit integer: "
                      + inAttribute.value());
    }
}
} // namespace

DiscreteSignalConverter::DiscreteSignalConverter(const std::string& inTitle, Type inType, std::vector<Item> inItems)
    : ISmartComponentListener(inTitle), mType(inType), mItems(std::move(inItems))
{
    RegisterSignal("IntIntChanged", &mIntIntChanged);
    RegisterSignal("StringIntChanged", &mStringIntChanged);
    RegisterSignal("StringChanged", &mStringChanged);
    RegisterSignal("ColorChanged", &mColourChanged);
    RegisterSignal("IntChanged", &mIntChanged);
    RegisterSlot<void(int)>("Convert", [this](int inIndex) { Convert(inIndex); });
    if (mType == kString || mType == kColour)
        RegisterSlot<void(const std::string&, int)>(
            "ChangeChildValue", [this](const std::string& inText, int inIndex) { ChangeChildText(inText, inIndex); });
    else if (mType == kInt)
        RegisterSlot<void(int, int)>("ChangeChildValue",
                                     [this](int inValue, int inIndex) { ChangeChildValue(inValue, inIndex); });
}

void DiscreteSignalConverter::GetTypeAndChildrenInfo(const XMLNode& inElement, const std::string& /*inTitle*/,
                                                     const UIBuildContext& inContext, Type& outType,
                                                     std::vector<Item>& outItems)
{
    const std::string prefix = "[" + std::string(inElement.name()) + "] ";
    const std::string typeName = Required(inElement, "type").value();
    std::int32_t type = 0;
    while (type < 5 && typeName != kTypeNames[type])
        ++type;
    if (type == 5)
        BREVONI_THROW(prefix + "Unknown type " + typeName);
    outType = Type(type);
    outItems.clear();
    for (const XMLNode* child = inElement.first_node(); child != nullptr; child = child->next_sibling())
    {
        if (std::string(child->name()) != "child")
            BREVONI_THROW(prefix + "Unknown node " + child->name());
        Item item;
        const XMLAttribute* ignore = child->first_attribute("ignore");
        item.mIgnored = ignore != nullptr && GetBoolAttributeWithConstants(ignore, "child", inContext.mNumericConstants);
        if (item.mIgnored)
        {
            if (child->first_attribute("string") != nullptr || child->first_attribute("int") != nullptr
                || child->first_attribute("color") != nullptr)
                BREVONI_THROW(prefix + "ignored child can't have a value.");
        }
        else if (outType == kString || outType == kStringInt)
        {
            item.mText = Required(*child, "string").value();
            if (outType == kStringInt)
                item.mValue1 = LeadingInt(Required(*child, "int"));
        }
        else if (outType == kColour)
            item.mText = GetColourFromAttribute(&Required(*child, "color"), inContext).toDisplayString(true).toStdString();
        else if (outType == kInt)
            item.mValue1 = LeadingInt(Required(*child, "int"));
        else
        {
            item.mValue1 = LeadingInt(Required(*child, "int1"));
            item.mValue2 = LeadingInt(Required(*child, "int2"));
        }
        outItems.push_back(std::move(item));
    }
}

std::string DiscreteSignalConverter::GetSignalName(std::int32_t inType)
{
    if (inType < 0 || inType > 4)
        throw CException("[discrete_<signal/param>_converter] Unknown type ",
                         "Brevoni::JuceBrevoniLib::DiscreteSignalConverter::GetSignalName", __LINE__);
    return kSignalNames[inType];
}

void DiscreteSignalConverter::Convert(int inIndex)
{
    if (mType == kString && mItems.empty())
    {
        mStringChanged(std::to_string(inIndex));
        return;
    }
    if (inIndex < 0 || std::size_t(inIndex) >= mItems.size() || mItems[std::size_t(inIndex)].mIgnored)
        return;
    const Item& item = mItems[std::size_t(inIndex)];
    switch (mType)
    {
    case kString:
        mStringChanged(item.mText);
        break;
    case kColour:
        mColourChanged(item.mText);
        break;
    case kInt:
        mIntChanged(item.mValue1);
        break;
    case kStringInt:
        mStringIntChanged(item.mText, item.mValue1);
        break;
    case kIntInt:
        mIntIntChanged(item.mValue1, item.mValue2);
        break;
    }
}

void DiscreteSignalConverter::ChangeChildText(const std::string& inText, int inIndex)
{
    if (inIndex >= 0 && std::size_t(inIndex) < mItems.size())
        mItems[std::size_t(inIndex)].mText = inText;
}

void DiscreteSignalConverter::ChangeChildValue(int inValue, int inIndex)
{
    if (inIndex >= 0 && std::size_t(inIndex) < mItems.size())
        mItems[std::size_t(inIndex)].mValue1 = inValue;
}
} // namespace Brevoni::JuceBrevoniLib
