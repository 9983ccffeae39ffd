#pragma once

#include "DeclarativeUI/smart/GuardedTimer.h"
#include "actions/tutorial/Tuto.h"
#include "widgets/help/ITutoRunner.h"

#include "DeclarativeUI/smart/ISmartComponentListener.h"
#include "DeclarativeUI/smart/IViewControlled.h"
#include "DeclarativeUI/signals/Signals.h"
#include "DeclarativeUI/signals/Slots.h"

#include "basictools/XMLTools.h"

#include <boost/signals2/signal.hpp>
#include <juce_events/juce_events.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace Brevoni::JuceBrevoniLib
{
class Button;
class IPresetManager;
class MessagePopup;
class TutoFocusComp;

namespace DeclarativeUI
{
class ActionRegistry;
class UIBuilder;
} // namespace DeclarativeUI

// Runs the tutorials of a "tuto_action" element: "LoadTuto" (index) starts one, after
// a warning when the current preset has unsaved changes; a welcome popup offers the
// first one once after installation ("StartTutoOnLaunch"). Each step applies its set
// (a preset, parameter values, values sent to named slots), shows its texts on the
// overlay "tuto" with the step's components uncovered, and waits for its trigger: a
// click, press, release or drag on a listened component, a parameter change, a
// signal, or Next. It emits "LoadPreset" (path, 0) and "TutoLaunched" (1 on start, 0
// on stop). Every entry from the panel catches what a step change throws and logs
// it on "gui". Message thread only.
class TutorialAction : public DeclarativeUI::ISmartComponentListener,
                       public DeclarativeUI::IViewControlled,
                       public DeclarativeUI::Slots,
                       public DeclarativeUI::Signals,
                       public ITutoRunner,
                       private DeclarativeUI::GuardedTimer
{
public:
    static constexpr const char* kStartOnLaunch = "StartTutoOnLaunch";
    static constexpr const char* kWarningText = "Launching tutorial will override your current preset. Make sure you "
                                                "have saved your modifications before continuing.";
    static constexpr const char* kWelcomeText
        = "Hello! Thank you for installing this Brevoni plugin. Would you like to take a quick tour of some of its "
          "features? It won't take long.\n\nYou can find this tutorial in the main menu, too.";
    // The signal of a step that waits for one ends it that long after it fired at least.
    static constexpr int kSignalDelay = 5;

    static void RegisterElement(DeclarativeUI::ActionRegistry& ioRegistry);
    // Reads the tutorials and creates "StartTutoOnLaunch" when missing; throws for a
    // fault of the tutorial files and for a missing "MessagePopup" or "tuto".
    static std::unique_ptr<TutorialAction> Create(XMLNode& inElement, const std::string& inTitle,
                                                  DeclarativeUI::UIBuilder& ioBuilder);

    TutorialAction(const std::string& inTitle, DeclarativeUI::UIBuilder& ioBuilder, const ParamIds& inIds,
                   std::vector<Tuto> inTutorials);
    ~TutorialAction() override;

    void LoadTuto(int inIndex);
    void StartTuto(int inIndex);
    void GoToNextStep();

    // ITutoRunner
    void RestartTuto() override;
    void StopTuto() override;
    void PressNext() override;
    void ShowForcedFocus() override;

    // The step shown, or null while no tutorial runs.
    const TutoStep* GetCurrentStep() const { return mStepIndex ? &mSteps[*mStepIndex] : nullptr; }
    const std::vector<Tuto>& GetTutorials() const { return mTutorials; }
    // The pending wait of a step, 0 when none.
    int GetPendingWait() const { return isTimerRunning() ? getTimerInterval() : 0; }
    // Owners and tests tick it by hand too, through the guard.
    using DeclarativeUI::GuardedTimer::timerCallback;
    void OnTimer() override;

    // ISmartComponentListener
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent&) override;
    void OnComponentMouseDown(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent&) override;
    void OnComponentMouseUp(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent&) override;
    void OnComponentMouseDrag(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent&) override;
    void OnComponentDeleted(DeclarativeUI::SmartComponent* inComponent) override;
    void InitAfterAllGUILoaded() override;

    // IViewControlled
    void ParamChanged(std::uint32_t inId) override;

private:
    // What the panel calls ends here: a failed step change is logged and the panel goes on.
    void Guarded(const char* inWhat, const std::function<void()>& inCall);
    void EndTuto();
    void CheckTrigger(int inTrigger, std::int64_t inParamId);
    bool IsListened(const DeclarativeUI::SmartComponent* inComponent) const;
    void Listen(DeclarativeUI::SmartComponent* inComponent);
    void StopListening();
    void ApplySet(const TutoSet& inSet, const TutoScreen* inScreen);
    void ApplyValue(const TutoParamValue& inValue);
    DeclarativeUI::Signals& SignalsOf(const std::string& inName) const;
    void ConnectStepSignal(const TutoScreen& inScreen, bool inConnect);
    void LeaveSignalStep();
    void ShowStep(const TutoStep& inStep);
    void UncoverStep(const TutoScreen& inScreen);
    void PlacePanel(const TutoScreen& inScreen);
    void ShowTexts(const TutoScreen& inScreen);
    std::vector<DeclarativeUI::SmartComponent*> NamedComponents(const std::string& inList) const;
    DeclarativeUI::SmartComponent* NamedComponent(const std::string& inName) const;
    bool IsInToolbar(const juce::Component* inComponent) const;
    void ShowOverlay(bool inShow);
    void ReleasePresetLibrary();
    // Runs inCall unless this action is gone by the time the popup's button is clicked.
    std::function<void()> WhileAlive(std::function<void()> inCall);
    void AskBeforeStart(int inIndex);
    void OfferWelcome(MessagePopup& ioPopup);

    DeclarativeUI::UIBuilder& mBuilder;
    IPresetManager* mPresetManager;
    const std::vector<Tuto> mTutorials;
    std::optional<std::size_t> mTutoIndex;
    std::vector<TutoStep> mSteps;
    std::optional<std::size_t> mStepIndex;
    // Components stay registered until the action dies: leaving a component's list of
    // listeners from inside its own notification would break its walk over that list.
    // Only those of the running tutorial count.
    std::set<DeclarativeUI::SmartComponent*> mRegistered;
    std::set<DeclarativeUI::SmartComponent*> mListened;
    juce::Component::SafePointer<TutoFocusComp> mOverlay;
    juce::Component::SafePointer<MessagePopup> mPopup;
    juce::Component::SafePointer<DeclarativeUI::SmartComponent> mFocused;
    juce::Component::SafePointer<DeclarativeUI::SmartComponent> mToolbar;
    juce::Component::SafePointer<DeclarativeUI::SmartComponent> mBottomToolbar;
    juce::Component::SafePointer<Button> mPresetLibrary;
    bool mDragging = false;
    std::int64_t mLastChangedParam = -1;
    boost::signals2::signal<void(const std::string&, int)> mLoadPreset;
    boost::signals2::signal<void(int)> mTutoLaunched;
    std::shared_ptr<bool> mAlive = std::make_shared<bool>(true);
};
} // namespace Brevoni::JuceBrevoniLib
