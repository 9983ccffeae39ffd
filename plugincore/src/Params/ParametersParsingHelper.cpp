#include "Params/ParametersParsingHelper.h"

#include "Params/InstrumentParamDesc.h"
#include "basictools/CException.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <string_view>

namespace Brevoni::WrapperLib
{
namespace
{
constexpr std::string_view kBlockIndexTag = "IDX_";

size_t TokenEnd(const std::string& inText, size_t inStart)
{
    const size_t separator = inText.find_first_of("_ \t", inStart);
    const size_t nextTag = inText.find(kBlockIndexTag, inStart);
    return std::min({separator, nextTag, inText.size()});
}

// Where the block's number starts in the path: the first occurrence of the block name
// followed by a digit or ending the path (whose number is then missing).
size_t FindBlockNumber(const std::string& inBlockPath, const std::string& inToken)
{
    for (size_t at = inBlockPath.find(inToken); at != std::string::npos; at = inBlockPath.find(inToken, at + 1))
    {
        const size_t after = at + inToken.size();
        if (after == inBlockPath.size() || std::isdigit(static_cast<unsigned char>(inBlockPath[after])))
            return after;
    }
    return std::string::npos;
}
} // namespace

ParametersParsingHelper::ParametersParsingHelper(InstrumentParamDesc& ioInstrument, bool inIsVst,
                                                 bool inWithMidiCCHelpers, const std::string& inMainInstanceName)
    : instrument(ioInstrument), isVst(inIsVst), withMidiCCHelpers(inWithMidiCCHelpers), mainInstanceName(inMainInstanceName)
{
}

void ParametersParsingHelper::OnParamRead(ParamDescriptor&, const rapidxml::xml_node<char>*) {}

void ParametersParsingHelper::AddParameter(ParamDescriptor&& inDescriptor)
{
    Append(std::move(inDescriptor), false);
}

void ParametersParsingHelper::AddParameterCopy(const ParamDescriptor& inDescriptor, bool inIsFirstMidiCCHelper)
{
    Append(inDescriptor, inIsFirstMidiCCHelper);
}

void ParametersParsingHelper::Append(ParamDescriptor inDescriptor, bool inIsFirstMidiCCHelper)
{
    if (!names.insert(inDescriptor.mName).second)
        BREVONI_THROW(inDescriptor.mName + ": duplicate parameter name.");
    if (inDescriptor.mDisplayName.empty())
        inDescriptor.mDisplayName = inDescriptor.mName;

    if (!isVst)
    {
        instrument.AddInternalParamDescriptor(std::move(inDescriptor));
        return;
    }
    if (inDescriptor.IsAutomatable() && !allAutomatableSoFar)
        BREVONI_THROW("Parameter " + inDescriptor.mName +
                      " can't be automatable because the previous parameter  is non automatable.");
    if (!inDescriptor.IsAutomatable())
        allAutomatableSoFar = false;
    if (inIsFirstMidiCCHelper && !instrument.HasMIDICCHelpers())
        instrument.SetFirstMIDICCHelperVstIndex(static_cast<uint32_t>(instrument.GetNbVstParams()));
    instrument.AddVstParamDescriptor(std::move(inDescriptor));
}

std::string ParametersParsingHelper::ResolveBlockIndexName(const std::string& inText, const std::string& inBlockPath,
                                                           int32_t inOffset)
{
    std::string result = inText;
    for (size_t at = result.find(kBlockIndexTag); at != std::string::npos; at = result.find(kBlockIndexTag, at))
    {
        const size_t tokenStart = at + kBlockIndexTag.size();
        const std::string token = result.substr(tokenStart, TokenEnd(result, tokenStart) - tokenStart);
        if (token.empty())
            BREVONI_THROW("Empty block name in '" + inText + "' for parameter " + inBlockPath);

        const size_t digitsStart = FindBlockNumber(inBlockPath, token);
        if (digitsStart == std::string::npos)
            BREVONI_THROW("Couldn't find idx in block " + token + " for parameter " + inBlockPath);
        size_t digitsEnd = digitsStart;
        while (digitsEnd < inBlockPath.size() && std::isdigit(static_cast<unsigned char>(inBlockPath[digitsEnd])))
            ++digitsEnd;
        const std::string digits = inBlockPath.substr(digitsStart, digitsEnd - digitsStart);

        int32_t number = 0;
        const auto parsed = std::from_chars(digits.data(), digits.data() + digits.size(), number);
        if (digits.empty() || parsed.ec != std::errc())
            BREVONI_THROW("Bad block index for parameter " + inBlockPath + ": " + digits);

        const std::string value = std::to_string(static_cast<int64_t>(number) + inOffset);
        result.replace(at, kBlockIndexTag.size() + token.size(), value);
        at += value.size();
    }
    return result;
}
} // namespace Brevoni::WrapperLib
