#include "basictools/description/IntAttribute.h"

#include "basictools/CException.h"

#include <stdexcept>

namespace Brevoni
{
int ParseIntAttribute(const XMLAttribute& inAttribute, const std::string& inNodeName)
{
    const std::string text(inAttribute.value(), inAttribute.value_size());
    try
    {
        return std::stoi(text);
    }
    catch (const std::logic_error&)
    {
        BREVONI_THROW("Invalid argument for attribute " + std::string(inAttribute.name(), inAttribute.name_size())
                      + " in node " + inNodeName + ": required an integer instead of : " + text);
    }
}
} // namespace Brevoni
