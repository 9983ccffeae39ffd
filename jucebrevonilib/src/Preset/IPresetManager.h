#pragma once

namespace Brevoni::JuceBrevoniLib
{
class PresetBrowserController;

// The preset manager as the interface builder and its widgets see it.
class IPresetManager
{
public:
    virtual ~IPresetManager() = default;

    // Null until the browser controller is created.
    virtual PresetBrowserController* GetPresetBrowserController() const = 0;
    virtual bool IsSoundDesignMode() const = 0;
};
} // namespace Brevoni::JuceBrevoniLib
