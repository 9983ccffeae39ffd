#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Brevoni::JuceBrevoniLib
{
// What a filter list's model asks of the component that shows it. The component and
// the model keep plain pointers to each other; neither owns the other.
class ISmartFilledView
{
public:
    virtual ~ISmartFilledView() = default;

    // One item per name, in order. inRemember keeps the items' edited texts;
    // inForgetChanges drops the edits remembered so far.
    virtual void FillWithNames(const std::vector<std::string>& inNames, bool inRemember, bool inForgetChanges) = 0;
    // Tells the listeners the colours that follow from the selection.
    virtual void UpdateListenersColor() = 0;
    virtual void RefreshItem(int32_t inIndex) = 0;
    // Whether the component and all its parents are enabled.
    virtual bool IsEnabledWithParents() const = 0;
    // Fires the component's visibility signals.
    virtual void SetVisibleFromValue(bool inVisible) = 0;
    virtual void SetVisible(bool inVisible) = 0;
    // inOnlySelected: a collapsed list shows only its selected items.
    virtual void SetExpandedState(bool inOnlySelected) = 0;
};
} // namespace Brevoni::JuceBrevoniLib
