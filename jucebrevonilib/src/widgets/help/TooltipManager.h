#pragma once

#include "DeclarativeUI/smart/GuardedTimer.h"
#include "DeclarativeUI/smart/ISmartComponentListener.h"
#include "DeclarativeUI/smart/SmartComponent.h"
#include "widgets/lists/Combobox.h"
#include "widgets/help/MessageManager.h"
#include "widgets/help/MessageManagerControlled.h"
#include "widgets/help/Tooltip.h"

#include "basictools/CLog.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <map>

namespace Brevoni::JuceBrevoniLib
{
// Watches the components registered for help and drives one display: the message
// manager's status line and value tag, or a speech bubble. The hovered component's
// help is shown when the pointer enters it, and again kRefreshMs after what it shows
// may have changed (a drag, a value arriving), so that a run of changes is followed
// at that pace; a help that is current runs no timer. Until the value tag's delay has
// run out the refresh comes back, so that the tag shows in time. Data is what the help
// is read from: the component itself for text help, its parameter binding for
// parameter help. Message thread only.
template <typename Data>
class TooltipManager : public DeclarativeUI::GuardedTimer, public DeclarativeUI::ISmartComponentListener
{
public:
    static constexpr int kRefreshMs = 50;

    explicit TooltipManager(juce::Component* inDisplay)
        : ISmartComponentListener("Tooltip_Listener"), mDisplay(inDisplay)
    {
    }

    ~TooltipManager() override
    {
        Hide();
        for (auto& [component, data] : mRegistered)
            component->RemoveListener(this);
    }

    TooltipManager(const TooltipManager&) = delete;
    TooltipManager& operator=(const TooltipManager&) = delete;

    void AddComponent(DeclarativeUI::SmartComponent* inComponent, Data* inData)
    {
        if (mRegistered.insert_or_assign(inComponent, inData).second)
            inComponent->AddListener(this);
    }

    bool IsRegistered(DeclarativeUI::SmartComponent* inComponent) const { return mRegistered.count(inComponent) != 0; }
    DeclarativeUI::SmartComponent* GetHovered() const { return mHovered; }
    void SetEnabled(bool inEnabled) { mEnabled = inEnabled; }

    void onSmartComponentClicked(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent&) override
    {
        if (dynamic_cast<Combobox*>(inComponent) != nullptr)
            Hide();
        else
            HoverNow(inComponent);
    }

    void OnComponentDoubleClick(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent&) override
    {
        HoverNow(inComponent);
    }

    void OnComponentMouseEnter(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent&) override
    {
        HoverNow(inComponent);
    }

    void OnComponentMouseExit(DeclarativeUI::SmartComponent*, const juce::MouseEvent&) override { Hide(); }

    void OnComponentMouseDrag(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent&) override
    {
        if (isTimerRunning())
            return;
        mHovered = inComponent;
        startTimer(kRefreshMs);
    }

    void OnComponentDeleted(DeclarativeUI::SmartComponent* inComponent) override
    {
        Hide();
        mRegistered.erase(inComponent);
    }

    // Shows the hovered component's help; comes back in kRefreshMs only while the
    // value tag waits for its delay.
    void OnTimer() override
    {
        if (mHovered == nullptr)
        {
            stopTimer();
            return;
        }
        const auto found = mRegistered.find(mHovered);
        if (found == mRegistered.end())
            BREVONI_LOG("gui", CLog::kError,
                        "Component " << mHovered->getName() << " not found in map, should never happened");
        else
            ShowTooltip(*found->second);
        if (IsTagWaiting())
            startTimer(kRefreshMs);
        else
            stopTimer();
    }

    void Hide()
    {
        stopTimer();
        if (MessageManager* messages = Messages())
            messages->HideMessages();
        else if (Tooltip* bubble = Bubble())
            bubble->Expire();
        mHovered = nullptr;
    }

protected:
    virtual void ShowTooltip(Data& inData) = 0;

    void HoverNow(DeclarativeUI::SmartComponent* inComponent)
    {
        mHovered = inComponent;
        OnTimer();
    }

    // What the hovered component shows may have changed: its help follows within
    // kRefreshMs, once for a whole run of changes.
    void RefreshSoon(const DeclarativeUI::SmartComponent* inComponent)
    {
        if (inComponent != nullptr && inComponent == mHovered && !isTimerRunning())
            startTimer(kRefreshMs);
    }

    // Aims the value tag at the component; it shows once its delay has run out.
    void PreparePopup(DeclarativeUI::SmartComponent* inComponent, bool inWanted)
    {
        Messages()->SetPopupWanted(inWanted);
        if (!inWanted)
            return;
        TooltipComponent& popup = Messages()->GetPopup();
        popup.SetTarget(inComponent->getScreenBounds());
        popup.SetPopupPosition(inComponent->GetPopupPosition());
        popup.SetResetFlip(true);
        popup.Place();
        popup.RestartShowDelay();
    }

    bool IsEnabled() const { return mEnabled; }
    // Null once the display is gone, or when it is of another kind.
    MessageManager* Messages() const { return dynamic_cast<MessageManager*>(mDisplay.getComponent()); }
    MessageManagerControlled* Controlled() const
    {
        return dynamic_cast<MessageManagerControlled*>(mDisplay.getComponent());
    }
    Tooltip* Bubble() const { return dynamic_cast<Tooltip*>(mDisplay.getComponent()); }
    bool IsTagWaiting() const
    {
        MessageManager* messages = Messages();
        return messages != nullptr && messages->GetPopup().IsShowDelayRunning();
    }

    juce::Component::SafePointer<juce::Component> mDisplay;
    std::map<DeclarativeUI::SmartComponent*, Data*> mRegistered;
    DeclarativeUI::SmartComponent* mHovered = nullptr;

private:
    bool mEnabled = true;
};
} // namespace Brevoni::JuceBrevoniLib
