#pragma once

#include "SoundStore/PurchasablePackInfo.h"

namespace Brevoni::JuceBrevoniLib
{
// The pack page as the store controller drives it.
class IPackInfoView
{
public:
    virtual ~IPackInfoView() = default;

    virtual void UpdatePackInfo(const PurchasablePackInfo& inPack) = 0;
    // Shows a pack state on the page's action button.
    virtual void SetActionState(int inState) = 0;
    // A value other than 0 is shown as the installation's progress; 0 stops it.
    virtual void ShowProgress(float inValue) = 0;
};
} // namespace Brevoni::JuceBrevoniLib
