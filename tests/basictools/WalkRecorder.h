#pragma once

#include "basictools/description/DescriptionConstants.h"
#include "basictools/description/UIBuilderUtils.h"

#include <limits>
#include <string>

namespace TestSupport
{
// Records the elements a walk visits as "name=v#n": v read as text with the string
// constants, n as a number over the numeric constants, each when the element has it.
class WalkRecorder
{
public:
    explicit WalkRecorder(const Brevoni::DescriptionConstants& inContext)
        : mContext(inContext)
    {
    }

    void operator()(Brevoni::XMLNode* inElement)
    {
        using namespace Brevoni;
        if (!mVisits.empty())
            mVisits += ' ';
        mVisits.append(inElement->name(), inElement->name_size());
        if (inElement->first_attribute("v") != nullptr)
            mVisits += "=" + GetStringAttribute("v", inElement, nullptr, mContext.mStringConstants, "");
        if (inElement->first_attribute("n") != nullptr)
            mVisits += "#"
                       + std::to_string(GetIntAttribute("n", inElement, nullptr, 0, mContext,
                                                        std::numeric_limits<std::int32_t>::max()));
    }

    std::string mVisits;

private:
    const Brevoni::DescriptionConstants& mContext;
};
} // namespace TestSupport
