#include "JoinInts.h"

namespace Brevoni::WrapperLib
{
std::string JoinInts(std::string_view inSeparator, std::span<const int32_t> inValues)
{
    std::string text;
    for (std::size_t index = 0; index < inValues.size(); ++index)
    {
        if (index > 0)
            text.append(inSeparator);
        text.append(std::to_string(inValues[index]));
    }
    return text;
}
} // namespace Brevoni::WrapperLib
