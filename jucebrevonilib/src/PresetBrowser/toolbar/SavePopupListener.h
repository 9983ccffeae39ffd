#pragma once

#include "Preset/PresetDataId.h"

namespace Brevoni::JuceBrevoniLib
{
// Whoever opens the preset save popup: it gets the identity to save once the popup
// has validated it, and hears of every closing of the popup, saved or not.
class SavePopupListener
{
public:
    virtual ~SavePopupListener() = default;
    virtual void PopupSaveOk(const PresetDataId& inId) = 0;
    virtual void PopupSaveClosed() = 0;
};
} // namespace Brevoni::JuceBrevoniLib
