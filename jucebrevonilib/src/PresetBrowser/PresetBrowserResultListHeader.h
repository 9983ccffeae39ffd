#pragma once

#include "widgets/ResultListHeader.h"

#include <string>

namespace Brevoni::JuceBrevoniLib
{
// The preset list's header: the name column (featured or by name) and the column of
// preset properties, plus the favourites-only button, which only listeners of the
// extended interface hear of.
class PresetBrowserResultListHeader : public ResultListHeader
{
public:
    class IListener : public ResultListHeader::IListener
    {
    public:
        virtual void OnFavouritesFilterToggled(bool inOn) = 0;
    };

    PresetBrowserResultListHeader(const std::string& inName, const ResultListAttributes& inAttributes);

    void OnFavouritesButtonClicked(bool inToggleState);
};
} // namespace Brevoni::JuceBrevoniLib
