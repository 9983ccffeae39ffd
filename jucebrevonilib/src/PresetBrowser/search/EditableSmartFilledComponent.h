#pragma once

#include "PresetBrowser/search/SmartFilledComponent.h"

#include <string>

namespace Brevoni::JuceBrevoniLib
{
// A filter list whose last item " + " is typed into to add a name. Ctrl-clicks never
// add to the selection.
class EditableSmartFilledComponent : public SmartFilledComponent
{
public:
    EditableSmartFilledComponent(const std::string& inName, const SmartFilledItemStyle& inStyle,
                                 std::int32_t inEditWidth);

    // The add item widens while typed into; the typed name joins the list when the
    // edit ends, and an empty one puts " + " back.
    void OnButtonStateChanged(DeclarativeUI::SmartComponent* inSource) override;
};
} // namespace Brevoni::JuceBrevoniLib
