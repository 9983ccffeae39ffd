#pragma once

#include "PresetBrowser/search/ISmartFilledView.h"

#include <cstdint>
#include <string>

namespace Brevoni::JuceBrevoniLib
{
class PurchasablePacksController;

// What the store asks of a grid of pack cards beyond a filter list's view. Cards are
// found by their pack name; a name without a card changes nothing.
class IPackGridView : public ISmartFilledView
{
public:
    // The grid shows inList's values and reports clicks to it.
    virtual void BindList(PurchasablePacksController& inList) = 0;
    // The card's progress bar shows while inValue is not 0.
    virtual void SetPackProgress(const std::string& inName, float inValue) = 0;
    virtual void SetPackActionState(const std::string& inName, int inState) = 0;
    virtual void RefreshInstallButton(const std::string& inName) = 0;
    // Brings the card at inIndex into the view of the viewport that shows the grid.
    virtual void ScrollToItem(int32_t inIndex) = 0;
};
} // namespace Brevoni::JuceBrevoniLib
