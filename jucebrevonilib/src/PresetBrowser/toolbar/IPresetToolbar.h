#pragma once

namespace Brevoni::JuceBrevoniLib
{
// What the browser controller asks of the preset toolbar once it has attached. The
// toolbar is a component of the built interface; the controller never owns it.
class IPresetToolbar
{
public:
    virtual ~IPresetToolbar() = default;

    // While its save popup or its message popup shows, browsing steps are ignored.
    virtual bool IsPopupShowing() const = 0;
    // 0 accepted (nothing shown), 1 file not found, 2 unreadable or too new.
    virtual void ShowPresetLoadError(int inLoadResult) = 0;
    // Refreshes the shown preset name after a load. The load's signals come once, with
    // the preset manager's own notification.
    virtual void ShowCurrentPresetName() = 0;
};
} // namespace Brevoni::JuceBrevoniLib
