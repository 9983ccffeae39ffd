#pragma once

#include "DeclarativeUI/smart/IViewControlled.h"
#include "DeclarativeUI/smart/SmartComponent.h"

#include <boost/signals2/signal.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Brevoni::JuceBrevoniLib
{
namespace DeclarativeUI
{
class ComponentRegistry;
}
class ComboboxIconItem;

// A drop-down selector of one list parameter. It shows the text of the current
// value and offers the values in a pop-up menu, in a display order that may hide
// and reorder them and move some into sub-menus. Display positions index the menu,
// value indexes the parameter's items; the two maps translate between them, -1
// marking a hidden value or an unused position. Disabled flags and replacement
// texts are kept by value index. Message thread only.
class Combobox : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlled
{
public:
    struct SubMenu
    {
        std::string mTitle;
        std::vector<std::int32_t> mPositions;
    };

    Combobox(const std::string& inTitle, DeclarativeUI::IParameterControllerGenerator* inGenerator,
             std::uint32_t inParamId);
    ~Combobox() override;

    // Adds the creator of "combobox".
    static void RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry);

    // Throws CException (or std::invalid_argument for a display position that is no
    // number) for a bad description.
    void SetComboboxAttributes(XMLNode& inNode, const std::string& inTitle, UIBuildContext& ioContext);
    void SetDisplayOrder(const std::vector<std::int32_t>& inOrder);
    void AddSubMenu(const std::string& inTitle, const std::string& inOrder);
    void ResetDisplayMapping();

    // The value index at the current display position; -1 when the current value is
    // hidden.
    std::int32_t GetParamIdxDisplayed();
    // Writes a value by its index, outside any gesture.
    void SwitchToIdx(std::int32_t inValueIndex);
    // Writes the value at the current display position inside one gesture.
    void UpdateModelFromView();
    void SetNextItem();
    void SetPreviousItem();
    // Returns at once; the choice is applied when the menu closes.
    void ShowPopup();
    juce::PopupMenu CreateMenu();
    // Menu result: 0 for a dismissed menu, else the display position + 1.
    void ApplyMenuChoice(int inChoice);

    virtual void UpdateTextValue();
    void ParamChanged(std::uint32_t inId) override;
    void mouseDown(const juce::MouseEvent& inEvent) override;
    void PaintComponent(juce::Graphics& inGraphics) override;
    void UpdateAfterChildrenLoading() override;
    bool RegisterSignalByName(const std::string& inName) override;
    bool RegisterSlotByName(const std::string& inName) override;

    std::int32_t GetDisplayValue() const { return mDisplayValue; }
    std::uint32_t GetDisplayedCount() const { return mDisplayedCount; }
    std::size_t GetMainListCount() const { return mMainListCount; }
    const std::vector<std::int32_t>& GetParamToDisplay() const { return mParamToDisplay; }
    const std::vector<SubMenu>& GetSubMenus() const { return mSubMenus; }
    bool IsItemDisabled(std::int32_t inValueIndex) const;
    // Indices outside the item list are left alone.
    void SetItemDisabled(std::int32_t inValueIndex, bool inDisabled);
    // Where the text is drawn, in the component's pixels.
    juce::Rectangle<int> GetTextArea() const { return GetTextBox(); }
    juce::Rectangle<int> GetDropDownArea() const;

protected:
    std::int32_t GetParamItemCount();
    // The replacement text of a value, else its item name.
    std::string GetItemText(std::int32_t inValueIndex);
    // Normalised value of a value index: index / (count - 1), 0 for one item.
    float ValueOfIndex(std::int32_t inValueIndex);
    void FireClickOnItem(std::int32_t inIndex);
    // Whether a press reached the widget itself rather than MIDI learn, and the
    // parameter can take it; logs why not otherwise.
    bool AcceptsPress(const juce::MouseEvent& inEvent);

private:
    void ReadDisplayOrder(const std::string& inText);
    void ReadExclusions(const std::string& inText, const std::string& inTitle);
    void ReadDisabled(const std::string& inText, const std::string& inTitle);
    std::int32_t IndexOfItemName(const std::string& inName, const std::string& inAttribute,
                                 const std::string& inTitle);
    void CheckOrderLength(const std::vector<std::string>& inParts, const std::string& inText);
    void AddMenuEntry(juce::PopupMenu& ioMenu, std::int32_t inPosition, bool inWithIcon);
    std::string CutToLimit(const std::string& inText) const;
    void PaintLearnOverlay(juce::Graphics& inGraphics);

    std::int32_t mDisplayValue = 0;
    std::int32_t mNbCharMax = -1;
    bool mHeader = true;
    bool mUsesIcon = false;
    juce::Colour mBgActiveColour{0x00FFFFFFu};
    std::int32_t mItemHeight = -1;
    std::string mDefaultText;
    std::vector<std::int32_t> mParamToDisplay;
    std::vector<std::int32_t> mDisplayToParam;
    std::uint32_t mDisplayedCount = 0;
    std::size_t mMainListCount = 0;
    bool mDisplayDropDown = false;
    juce::Colour mDropDownColour{0x00FFFFFFu};
    juce::Font mDropDownFont;
    std::vector<bool> mDisabled;
    std::unordered_map<std::int32_t, std::string> mItemTexts;
    std::string mHeaderName;
    bool mShowPopup = true;
    float mItemHeightRatio = 1.0f;
    std::vector<SubMenu> mSubMenus;
    std::unique_ptr<boost::signals2::signal<void(int)>> mSwitchIdx;
    std::unique_ptr<boost::signals2::signal<void(int)>> mClickOnItem;
    // The entries of the menu being built, until it is shown.
    std::vector<std::unique_ptr<ComboboxIconItem>> mIconItems;
};
} // namespace Brevoni::JuceBrevoniLib
