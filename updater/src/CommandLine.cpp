#include "updater/src/CommandLine.h"

namespace Brevoni::Updater
{
CommandLine CommandLine::Parse(const std::vector<std::string>& inArguments)
{
    CommandLine result;
    for (std::size_t index = 0; index < inArguments.size(); ++index)
    {
        const std::string& argument = inArguments[index];
        const bool hasValue = index + 1 < inArguments.size();
        if (argument == "--product-sku")
        {
            result.mSkuValueMissing = !hasValue;
            if (hasValue)
                result.mSku = inArguments[++index];
        }
        else if (argument == "--server")
        {
            if (hasValue)
                result.mServer = inArguments[++index];
        }
        else if (argument == "--")
        {
            result.mRelaunchArguments.assign(inArguments.begin() + static_cast<std::ptrdiff_t>(index) + 1,
                                             inArguments.end());
            break;
        }
    }
    return result;
}

void CommandLine::PrintUsage(std::ostream& outStream)
{
    outStream << "Usage: updater --product-sku SKU [-- RELAUNCH_ARG [RELAUNCH_ARG ...]]" << std::endl;
    outStream << "Example: updater --product-sku myproduct -- \"/Application/Brevoni/My Product.app\" myarg1 myarg2"
              << std::endl;
}
} // namespace Brevoni::Updater
