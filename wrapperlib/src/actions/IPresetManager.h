#pragma once

#include "Preset/PresetDataId.h"

#include <cstdint>

namespace Brevoni::WrapperLib
{
class IPresetBrowserController;
class OutputHWDisplay;

// What the parameter model asks of the preset manager: the current preset, whether a
// load is under way, the browser controller it owns and the hardware display.
class IPresetManager
{
public:
    // Told on the message thread; listeners are not owned.
    class IListener
    {
    public:
        virtual ~IListener() = default;
        virtual void PresetLoaded() {}
        // After a preset was loaded or converted between single and multi.
        virtual void PresetChanged() = 0;
        virtual void PresetSaved() {}
    };

    virtual ~IPresetManager() = default;

    virtual void AddListener(IListener* inListener) = 0;
    virtual void RemoveListener(IListener* inListener) = 0;
    virtual const JuceBrevoniLib::PresetDataId& GetCurrentPresetId() const = 0;
    // Set when the current preset came from the host's saved component state.
    virtual bool IsCurrentPresetRestoredFromHostState() const = 0;
    // 0 the whole preset, 1 or 2 the part last loaded into that slot.
    virtual int32_t GetLoadedPartIndex() const = 0;
    virtual bool IsPresetLoading() const = 0;
    // Throws std::runtime_error "The preset Browser Controller hasn't been created yet"
    // while there is none.
    virtual IPresetBrowserController& GetPresetBrowserController() = 0;
    virtual bool HasPresetBrowserController() const = 0;
    // Null without a hardware output.
    virtual OutputHWDisplay* GetHardwareDisplay() = 0;
};
} // namespace Brevoni::WrapperLib
