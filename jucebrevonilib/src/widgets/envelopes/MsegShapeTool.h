#pragma once

#include "DeclarativeUI/smart/GuardedTimer.h"
#include "DeclarativeUI/smart/ISmartComponentListener.h"
#include "DeclarativeUI/smart/SmartComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <string>
#include <vector>

namespace Brevoni::JuceBrevoniLib
{
namespace DeclarativeUI
{
class ComponentRegistry;
}

// The floating palette of the shape drawer (element "msegshapetool"): three buttons,
// its children "<name>_Shape0" to "<name>_Shape2", choose the shape a drag paints. It
// rests faint and fades in while the mouse is over it, the buttons counting as part
// of it, so that moving onto a button never restarts the fade. Message thread only.
class MsegShapeTool : public DeclarativeUI::SmartComponent,
                      public DeclarativeUI::ISmartComponentListener,
                      public DeclarativeUI::GuardedTimer
{
public:
    static constexpr int kShapeCount = 3;
    static constexpr float kRestAlpha = 0.2f;
    static constexpr float kHoverAlpha = 1.0f;
    // A fade runs kFadeSteps + 1 ticks of kTickMs.
    static constexpr int kFadeSteps = 10;
    static constexpr int kTickMs = 20;

    explicit MsegShapeTool(const std::string& inName);
    ~MsegShapeTool() override;

    static void RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry);

    // Throws CException when fewer than three shape buttons exist.
    void UpdateAfterChildrenLoading() override;
    void SwitchToVisible(const std::string& inText) override;
    void SwitchToNotVisible(const std::string& inText) override;

    // ISmartComponentListener, for the buttons
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent) override;
    void OnComponentMouseEnter(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent) override;
    void OnComponentMouseExit(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent) override;
    void OnComponentDeleted(DeclarativeUI::SmartComponent* inComponent) override;

    // juce::Component
    void mouseEnter(const juce::MouseEvent& inEvent) override;
    void mouseMove(const juce::MouseEvent& inEvent) override;
    void mouseExit(const juce::MouseEvent& inEvent) override;
    // juce::Timer: one step of the fade.
    void OnTimer() override;

    int GetSelectedShape() const { return mSelectedShape; }
    int GetFadeStep() const { return mFadeStep; }
    float GetFadeEnd() const { return mFadeEnd; }
    const std::vector<DeclarativeUI::SmartComponent*>& GetButtons() const { return mButtons; }

private:
    void OnHoverStart();
    // inEvent in this tool's coordinates.
    void OnHoverEnd(const juce::MouseEvent& inEvent);
    void StartFade(float inFrom, float inTo);
    void ResetFade();
    void ForgetButtons();

    std::vector<DeclarativeUI::SmartComponent*> mButtons;
    int mSelectedShape = 0;
    // Set while the mouse is over one of the buttons, which JUCE reports as leaving the tool.
    bool mInside = false;
    float mFadeStart = kRestAlpha;
    float mFadeEnd = kRestAlpha;
    int mFadeStep = 0;
};
} // namespace Brevoni::JuceBrevoniLib
