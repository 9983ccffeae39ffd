#pragma once

#include "DeclarativeUI/smart/GuardedTimer.h"
#include "DeclarativeUI/smart/ISmartComponentListener.h"

#include "basictools/XMLTools.h"

#include <juce_events/juce_events.h>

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
class IAutoScrollRuler;
class IMouseBoundsScrollComp;

// Scrolls a zoomed envelope area while one of its points is dragged near an edge of
// the visible window, and replays the drag so that the point keeps following a
// mouse that rests there. An action of the UI description; message thread only.
class MouseBoundsScroll : public DeclarativeUI::ISmartComponentListener, public DeclarativeUI::GuardedTimer
{
public:
    static constexpr int kPeriodMs = 33;

    // Throws CException for every fault of the element.
    static std::unique_ptr<MouseBoundsScroll> Create(XMLNode& inElement, const std::string& inTitle,
                                                     DeclarativeUI::UIBuilder& ioBuilder);
    static void RegisterElement(DeclarativeUI::ActionRegistry& ioRegistry);

    // Throws CException when the editor or the ruler is missing.
    MouseBoundsScroll(const std::string& inTitle, IAutoScrollRuler* inRuler, IMouseBoundsScrollComp* inEditor,
                      DeclarativeUI::SmartComponent* inEditorComponent);
    ~MouseBoundsScroll() override;
    MouseBoundsScroll(const MouseBoundsScroll&) = delete;
    MouseBoundsScroll& operator=(const MouseBoundsScroll&) = delete;

    void onSmartComponentClicked(DeclarativeUI::SmartComponent*, const juce::MouseEvent&) override {}
    void OnComponentMouseDrag(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent) override;
    void OnComponentMouseUp(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent) override;
    void OnComponentDeleted(DeclarativeUI::SmartComponent* inComponent) override;

    void OnTimer() override;

    // The scroll the ruler made that the dragged point has not followed yet.
    int GetStep() const { return mStep; }

private:
    void ReplayDrag();
    int GetMargin();

    IAutoScrollRuler* mRuler;
    IMouseBoundsScrollComp* mEditor;
    DeclarativeUI::SmartComponent* mEditorComponent;
    int mStep = 0;
    bool mInCallback = false;
};
} // namespace Brevoni::JuceBrevoniLib
