#pragma once

#include "PresetBrowser/search/SmartFilledComponent.h"

#include <string>

namespace Brevoni::JuceBrevoniLib
{
// A filter list whose items show the picture file their value names.
class SmartFilledIcon : public SmartFilledComponent
{
public:
    using SmartFilledComponent::SmartFilledComponent;

    void OnItemRefreshed(FilterItem& ioItem, const std::string& inName, bool inOn, bool inAvailable) override;
};
} // namespace Brevoni::JuceBrevoniLib
