#pragma once

#include "DeclarativeUI/smart/GuardedTimer.h"
#include "DeclarativeUI/smart/ISmartComponentListener.h"
#include "widgets/lists/Combobox.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Brevoni::JuceBrevoniLib
{
class Button;

// How the panel of a custom combo box behaves once open.
struct ComboboxCustomAttributes
{
    // Given to the panel each time it opens, unless empty.
    std::string mCustomCompText;
    bool mCloseOnClick = true;
    // A single click chooses and keeps the panel open; a double click closes it.
    bool mCloseOnDoubleClick = false;
    bool mSetItemText = false;
    std::int32_t mCloseTimerMs = 300;
};

// A combo box whose click opens a panel of buttons made in the description instead of
// a menu: button "<panel>_Item<N>" stands for value N - 1, "<panel>_Close" closes the
// panel. The panel is placed beside the combo box by coordinates or by a placement
// code, and remembered as fractions of its parent's size. The combo box listens to
// the panel and its buttons and owns none of them. Message thread only.
class ComboboxCustom : public Combobox,
                       public DeclarativeUI::ISmartComponentListener,
                       public ComboboxCustomAttributes,
                       private DeclarativeUI::GuardedTimer
{
public:
    static constexpr std::int32_t kNoPlacement = 128;

    // Throws CException without a panel.
    ComboboxCustom(const std::string& inTitle, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                   std::uint32_t inParamId, DeclarativeUI::SmartComponent* inPanel, float inX, float inY,
                   bool inRelative, bool inChangeCompPos);
    ComboboxCustom(const std::string& inTitle, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                   std::uint32_t inParamId, DeclarativeUI::SmartComponent* inPanel, std::int32_t inPlacement,
                   std::int32_t inPadding);
    ~ComboboxCustom() override;

    // Adds the creator of "combobox-custom".
    static void RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry);
    // Bits 0-2 the vertical rule, bits 3-5 the horizontal one; kNoPlacement for "0".
    // Throws CException for a text it cannot read.
    static std::int32_t ParsePlacement(const std::string& inText);

    void OpenPanel();
    void ClosePanel();
    void RefreshPanel();
    void CollectItems();
    // The panel's top left in its parent for a combo box at inPosition in that parent,
    // clamped to the parent.
    juce::Point<float> ComputePlacement(juce::Point<int> inPosition, int inParentWidth, int inParentHeight) const;

    void mouseDown(const juce::MouseEvent& inEvent) override;
    void UpdateAfterChildrenLoading() override;
    bool RegisterSlotByName(const std::string& inName) override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent) override;
    void OnComponentDoubleClick(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent) override;
    bool OnComponentVisibilityChanging(DeclarativeUI::SmartComponent* inComponent, bool inVisible) override;
    void OnComponentDeleted(DeclarativeUI::SmartComponent* inComponent) override;

    bool IsOpen() const { return mOpen; }
    DeclarativeUI::SmartComponent* GetPanel() const { return mPanel; }
    Button* GetItemButton(std::size_t inValueIndex) const;
    using juce::Timer::isTimerRunning;
    using juce::Timer::getTimerInterval;
    // Owners and tests tick it by hand too, through the guard.
    using DeclarativeUI::GuardedTimer::timerCallback;
    void OnTimer() override;

private:
    void Init();
    void StopListening();
    void PlacePanel();
    // The value index of an item button, -1 for another component.
    std::int32_t IndexOfItem(const DeclarativeUI::SmartComponent* inComponent) const;
    void ChooseItem(std::int32_t inValueIndex, bool inKeepOpen);

    DeclarativeUI::SmartComponent* mPanel;
    float mX = -1.0f;
    float mY = -1.0f;
    bool mRelative = false;
    bool mChangeCompPos = true;
    std::int32_t mPlacement = kNoPlacement;
    std::int32_t mPadding = 0;
    bool mOpen = false;
    std::vector<Button*> mItems;
    Button* mClose = nullptr;
};
} // namespace Brevoni::JuceBrevoniLib
