#include "PresetBrowser/views/PresetMultiLoaderAttributes.h"

#include "basictools/description/UIBuilderUtils.h"

#include <algorithm>

namespace Brevoni::JuceBrevoniLib
{
PresetMultiLoaderAttributes PresetMultiLoaderAttributes::Read(const XMLNode& inElement, const std::string& inName,
                                                              const DescriptionConstants& inContext)
{
    PresetMultiLoaderAttributes attributes;
    attributes.mPartCount =
        std::max(0, GetBoundedIntAttribute("nb-child", &inElement, inContext, inName, kMaximumParts));
    attributes.mSingleType = GetStringAttributeOrDefault("single-type", &inElement, nullptr, "single",
                                                         inContext.mStringConstants);
    attributes.mResetPresetName =
        GetStringAttributeOrDefault("reset-preset-name", &inElement, nullptr, "", inContext.mStringConstants);
    return attributes;
}
} // namespace Brevoni::JuceBrevoniLib
