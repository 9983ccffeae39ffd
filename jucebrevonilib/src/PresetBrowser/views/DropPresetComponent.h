#pragma once

#include "DeclarativeUI/smart/SmartComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <boost/signals2/signal.hpp>

#include <cstdint>
#include <string>

namespace Brevoni::JuceBrevoniLib
{
class IPresetManager;
class PresetBrowserController;
namespace DeclarativeUI
{
class ComponentRegistry;
}

// An area of the panel that loads a preset row dragged out of the result list into
// its engine slot: a valid drop fires "SlotToLoad" (file path, slot), which the
// description connects to whatever loads files into slots. While a row drag starts
// ("StartDraggingPreset") it flashes its drag colour down to a tenth in ten steps.
// A "drag_only" area takes every row drag but only fires "DragEnteredOnDragOnly" (1).
// Element "droppresetcomponent"; message thread only.
class DropPresetComponent : public DeclarativeUI::SmartComponent, public juce::DragAndDropTarget, public juce::Timer
{
public:
    static constexpr int kFadeSteps = 10;
    static constexpr int kFirstFlashMs = 10;
    static constexpr int kFlashStepMs = 100;

    // inPresetManager is not owned and may be null: nothing is then dropped.
    DropPresetComponent(const std::string& inName, IPresetManager* inPresetManager, int32_t inSlot, bool inDragOnly,
                        juce::Colour inDragColour);
    ~DropPresetComponent() override;

    // "slot" goes through the constants and std::stoi (std::invalid_argument for a
    // text that is no number); "drag_only" counts when present, whatever its value.
    static void RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry);

    int32_t GetSlot() const { return mSlot; }
    bool IsDragOnly() const { return mDragOnly; }
    int32_t GetFadeStep() const { return mFadeStep; }

    // The slot "StartDraggingPreset": inKind 1 for a multi preset.
    void OnStartDraggingPreset(int inKind);

    void UpdateAfterChildrenLoading() override;
    bool isInterestedInDragSource(const SourceDetails& inDetails) override;
    void itemDragEnter(const SourceDetails& inDetails) override;
    void itemDragMove(const SourceDetails&) override {}
    void itemDragExit(const SourceDetails& inDetails) override;
    void itemDropped(const SourceDetails& inDetails) override;
    // One step of the flash.
    void timerCallback() override;

private:
    PresetBrowserController* FindController() const;
    // The one row dragged out of the result list, checked against the controller's
    // current rows; -1 when there is not exactly one or it is gone.
    int32_t DraggedRow(const SourceDetails& inDetails, PresetBrowserController& inController) const;
    void ShowColour(juce::Colour inColour);

    IPresetManager* mPresetManager;
    int32_t mSlot;
    int32_t mFadeStep = kFadeSteps;
    bool mDragOnly;
    juce::Colour mDragColour;
    juce::Colour mNormalColour{0x00FFFFFFu};
    boost::signals2::signal<void(const std::string&, int)> mSlotToLoad;
    boost::signals2::signal<void(int)> mDragEnteredOnDragOnly;
};
} // namespace Brevoni::JuceBrevoniLib
