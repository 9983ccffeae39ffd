#pragma once

#include "DeclarativeUI/smart/ISmartComponentListener.h"
#include "DeclarativeUI/smart/SmartComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <string>
#include <vector>

namespace Brevoni::JuceBrevoniLib
{
class Button;
class PresetBrowserController;
class TextBox;

namespace DeclarativeUI
{
class ComponentRegistry;
}

// A text box to type a preset type or bank name into, beside a button that lists the
// names the preset database knows. Its children come from the description: the one
// whose name holds "text" must be a TextBox, the one whose name holds "button" a
// Button. A choice from the list, like a typed value, reaches the combo box's
// listeners as the end of an edit of the combo box itself. Element
// "browsercombobox"; message thread only.
class BrowserCombobox : public DeclarativeUI::SmartComponent, public DeclarativeUI::ISmartComponentListener
{
public:
    enum ItemType : std::int32_t
    {
        kTypes = 0,
        kPacks = 1,
        kNoList = 2
    };

    BrowserCombobox(const std::string& inName, PresetBrowserController& inController);
    ~BrowserCombobox() override;

    // Adds the creator of "browsercombobox", which needs the browser controller and
    // the attribute "item-type" ("Types" or "Packs").
    static void RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry);

    void SetItemType(std::int32_t inType) { mItemType = inType; }
    std::int32_t GetItemType() const { return mItemType; }
    // The instrument category whose types the list offers; its owner keeps it current.
    void SetCategory(std::int32_t inCategory) { mCategory = inCategory; }

    // Shows the value, listed or not; a listed value becomes the selected item.
    void SetText(const std::string& inText) override;
    void RefreshItems();
    // The list as the button opens it, built afresh from the database.
    juce::PopupMenu BuildMenu();
    // What the open list hands back: the item's id, 0 when dismissed.
    void OnMenuChoice(int inId);
    void SetEllipsis();
    void SetNoEllipsis();

    TextBox* GetTextBox() const { return mTextBox; }
    Button* GetButton() const { return mButton; }
    std::int32_t GetSelectedIndex() const { return mSelectedIndex; }
    const std::vector<std::string>& GetItems() const { return mItems; }
    bool IsEllipsisMode() const { return mEllipsisMode; }

    // Throws std::runtime_error when a child is of the wrong kind.
    void UpdateAfterChildrenLoading() override;
    void enablementChanged() override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent) override;
    void OnComponentDoubleClick(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent) override;
    void OnTextEditionEnded(DeclarativeUI::SmartComponent* inComponent, bool inValidated) override;

private:
    void ShowMenu();
    void LayoutForEnablement(bool inEnabled);
    void ResizeTextBox(int inWidth);

    TextBox* mTextBox = nullptr;
    Button* mButton = nullptr;
    bool mEllipsisMode = false;
    std::int32_t mSelectedIndex = -1;
    PresetBrowserController& mController;
    std::vector<std::string> mItems;
    std::int32_t mItemType = kNoList;
    std::int32_t mCategory = 0;
    // JUCE tells every enablement change of an ancestor too: the layout follows only
    // real changes, so that the text box never widens twice.
    bool mLaidOutEnabled = true;
};
} // namespace Brevoni::JuceBrevoniLib
