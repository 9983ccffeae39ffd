#pragma once

#include "DeclarativeUI/smart/GuardedTimer.h"
#include "DeclarativeUI/smart/ISmartComponentListener.h"
#include "DeclarativeUI/signals/Slots.h"

#include "basictools/XMLTools.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <map>
#include <memory>
#include <string>

namespace Brevoni::JuceBrevoniLib
{
namespace DeclarativeUI
{
class ActionRegistry;
class SmartComponent;
class UIBuilder;
} // namespace DeclarativeUI

// Draws the eye to components by tinting one of their colours toward a flash colour
// and back ("component-flasher" in the actions). A component whose colour someone
// else changes during a flash is left alone from then on. Message thread only.
class ComponentFlasher : public DeclarativeUI::ISmartComponentListener,
                         public DeclarativeUI::Slots,
                         public DeclarativeUI::GuardedTimer
{
public:
    enum FlashType
    {
        kBackground = 0,
        kForeground = 1,
        kText = 2
    };

    struct Settings
    {
        // Used fully opaque; the strength says how far toward it a flash goes.
        juce::Colour mColour = juce::Colours::white;
        float mStrength = 1.0f;
        int mFadeInTicks = 0;
        int mFadeOutTicks = 20;
        double mRefreshRate = 20.0;
    };

    static void RegisterElement(DeclarativeUI::ActionRegistry& ioRegistry);
    // Throws CException for a bad description or a component that is not built yet.
    static std::unique_ptr<ComponentFlasher> Create(const XMLNode& inElement, const std::string& inName,
                                                    DeclarativeUI::UIBuilder& ioBuilder);

    // Throws CException for a refresh rate of 0 or below.
    ComponentFlasher(const std::string& inName, const Settings& inSettings);
    ~ComponentFlasher() override;

    // The unset colour (transparent white) takes the flasher's colour and strength;
    // another colour is used opaque with its alpha as the strength.
    void AddComponent(DeclarativeUI::SmartComponent* inComponent, int inType, juce::Colour inColour);
    void FlashAll();
    // Throws std::out_of_range for a component never added.
    void FlashComponent(DeclarativeUI::SmartComponent* inComponent);
    void StopAndRestore();

    void onSmartComponentClicked(DeclarativeUI::SmartComponent*, const juce::MouseEvent&) override {}
    void OnComponentDeleted(DeclarativeUI::SmartComponent* inComponent) override;
    // One step of the fade.
    void OnTimer() override;

    const Settings& GetSettings() const { return mSettings; }

private:
    struct Entry
    {
        int mType = kBackground;
        juce::Colour mFlashColour;
        float mStrength = 1.0f;
        juce::Colour mBaseColour;
        juce::Colour mCurrentColour;
        bool mActive = false;
    };

    void StartFlash(Entry* inOnly);
    void StartEntry(DeclarativeUI::SmartComponent& ioComponent, Entry& ioEntry, int inLength);
    static juce::Colour ColourOf(const DeclarativeUI::SmartComponent& inComponent, int inType);
    static void Write(DeclarativeUI::SmartComponent& ioComponent, int inType, juce::Colour inColour);
    juce::Colour Blend(const Entry& inEntry, int inLength) const;

    Settings mSettings;
    int mStep = 0;
    bool mFadingIn = false;
    std::map<DeclarativeUI::SmartComponent*, Entry> mEntries;
};
} // namespace Brevoni::JuceBrevoniLib
