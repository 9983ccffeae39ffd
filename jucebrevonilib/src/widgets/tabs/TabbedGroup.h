#pragma once

#include "DeclarativeUI/layouts/ITabbedGroup.h"
#include "DeclarativeUI/smart/ISmartComponentListener.h"
#include "DeclarativeUI/signals/Signals.h"
#include "DeclarativeUI/signals/Slots.h"

#include "basictools/description/UIBuildContext.h"

#include "basictools/XMLTools.h"

#include <boost/signals2/signal.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace Brevoni::JuceBrevoniLib
{
class Button;
class ResizableTabbedGroupBase;

// Ties toggle buttons to pages like the tabs of a notebook: turning one button on
// shows its page and hides the others. With one tab it switches between the page
// and an optional off component. An action of the UI description: it owns none of
// the components it is given, and listens to each of them until it dies.
class TabbedGroup : public DeclarativeUI::ISmartComponentListener,
                    public DeclarativeUI::Signals,
                    public DeclarativeUI::Slots,
                    public DeclarativeUI::ITabbedGroup
{
public:
    explicit TabbedGroup(const std::string& inTitle);
    ~TabbedGroup() override;

    // ISmartComponentListener
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent) override;
    void OnComponentMouseEnter(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent) override;
    void OnComponentDeleted(DeclarativeUI::SmartComponent* inComponent) override;

    // ITabbedGroup
    DeclarativeUI::Signals& GetGroupSignals() override { return *this; }

    // The parameter-bound groups compare their parameter with their tabs.
    virtual void CheckParameterBinding() {}
    // Throws CException for an index outside the tabs (in multi-tab mode).
    virtual void SetActive(std::int32_t inIndex, bool inByClick);
    virtual void OnTabButtonActivated(DeclarativeUI::SmartComponent* inComponent);
    virtual void SetSingleToggleState(bool inOn);
    // "select-on-mouse-entry", "set-active-on-show" and "all-off-idx", on the element only.
    virtual void ReadAttributes(const XMLNode& inElement, const UIBuildContext& inContext);

    // Once the tabs are known: with several, "all-off-idx" must name one of them (or be
    // -1), as a click hands it to SetActive. Throws CException naming the attribute.
    void CheckAllOffIndex() const;
    // Appends one tab. Throws CException when a tab comes after an off component.
    void AddController(Button* inButton, DeclarativeUI::SmartComponent* inPage,
                       DeclarativeUI::SmartComponent* inPageOff);
    // An index outside the tabs is only logged.
    void HidePage(std::int32_t inIndex);
    void AllVisible();

    std::size_t GetTabCount() const { return mTabs.size(); }
    DeclarativeUI::SmartComponent* GetPage(std::size_t inIndex) const { return mTabs[inIndex].mPage; }
    Button* GetButton(std::size_t inIndex) const { return mTabs[inIndex].mButton; }
    DeclarativeUI::SmartComponent* GetOffComponent() const { return mOffComponent; }
    bool GetSetActiveOnShow() const { return mSetActiveOnShow; }

protected:
    friend class ResizableTabbedGroupBase;

    void Listen(DeclarativeUI::SmartComponent* inComponent);
    // A listened component that goes away on its own.
    void Forget(DeclarativeUI::SmartComponent* inComponent);
    // What a slot, a parameter or a timer asks for at run time: an index outside the
    // tabs is logged and changes nothing, where the build raises it.
    void SetActiveOrLog(std::int32_t inIndex);
    void TabSetActiveOrLog(std::int32_t inIndex);

    boost::signals2::signal<void(int)> mSwitchVisible;
    boost::signals2::signal<void(int)> mSwitchVisibleByClick;
    boost::signals2::signal<void()> mChangeFinished;
    boost::signals2::signal<void(int)> mChangeFinishedForComponent;

private:
    struct Tab
    {
        Button* mButton = nullptr;
        DeclarativeUI::SmartComponent* mPage = nullptr;
    };

    void RegisterTabSlots(std::int32_t inIndex);
    std::int32_t ReadAllOffIndex(const std::string& inText) const;
    bool IsTabButton(const DeclarativeUI::SmartComponent* inComponent) const;
    template <typename Call>
    void LogInvalidIndex(Call&& inCall);

    std::vector<Tab> mTabs;
    std::vector<DeclarativeUI::SmartComponent*> mListened;
    DeclarativeUI::SmartComponent* mOffComponent = nullptr;
    bool mSelectOnMouseEntry = false;
    std::int32_t mAllOffIndex = -1;
    bool mSetActiveOnShow = true;
};
} // namespace Brevoni::JuceBrevoniLib
