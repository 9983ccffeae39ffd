#include "DeclarativeUI/builder/ExpandedAttribute.h"

namespace Brevoni::JuceBrevoniLib::DeclarativeUI
{
std::string GetRequiredExpandedAttribute(const XMLNode* inElement, const char* inName, const ConstantMap& inConstants)
{
    const XMLAttribute* attribute = inElement->first_attribute(inName);
    ThrowIfAttributeMissing(attribute, __FILE__, __LINE__, inName, "");
    return ExpandConstants(attribute->value(), inConstants);
}
} // namespace Brevoni::JuceBrevoniLib::DeclarativeUI
