#pragma once

#include "DeclarativeUI/smart/IShortcutTargets.h"
#include "PresetBrowser/search/SearchResultDialog.h"
#include "PresetBrowser/search/SmartSearchBar.h"

#include <memory>
#include <string>

namespace Brevoni::JuceBrevoniLib
{
class PlaylistComponent;
class PresetBrowserController;
class PresetBrowserResultList;
class SearchChoiceList;
class SearchResultComponent;

// The preset browser's search field: besides the settled-text signals it opens, on
// every change, the dropdown of matching filter values under itself, walks it with
// the arrow keys, applies an entry with Return or a press, and hands the keyboard to
// the result list on Tab. Element "smartsearchbarpresetbrowser"; message thread only.
class SmartSearchBarPresetBrowser : public SmartSearchBar, public DeclarativeUI::ISearchFocusTarget
{
public:
    SmartSearchBarPresetBrowser(const std::string& inName, const TextBoxAttributes& inAttributes,
                                DeclarativeUI::SmartComponent* inDialogHolder, PresetBrowserController* inController);
    ~SmartSearchBarPresetBrowser() override;

    // std::runtime_error without a browser controller.
    static void RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry);

    SearchResultDialog* GetDialog() const { return mDialog.getComponent(); }
    SearchChoiceList* GetSearchChoices() const { return mChoices.get(); }
    // Folds the playlist editor when inRefold, then opens the editor with the caret at
    // the end.
    void FocusEditor(bool inRefold);
    // ---- ISearchFocusTarget: the editor's Ctrl+F, whatever the description says of
    // the field's focus.
    void TakeSearchFocus() override;
    // The dialog's Up past its first group.
    void TakeFocusBack();
    bool ChooseResultAt(int32_t inIndex);
    // Applies the entry's value, remembers the choice and empties the field; both
    // signals fire at once.
    void ChooseResult(SearchResultComponent* inEntry);

    void OnTextChanged() override;
    void mouseDown(const juce::MouseEvent& inEvent) override;
    bool keyPressed(const juce::KeyPress& inKey) override;
    using SmartSearchBar::keyPressed;
    // Throws std::runtime_error "Mandatory component SearchResultDialog not found.".
    void InitAfterAllGUILoaded(DeclarativeUI::SmartComponent* inRoot) override;
    void textEditorEscapeKeyPressed(juce::TextEditor& inEditor) override;
    void textEditorFocusLost(juce::TextEditor& inEditor) override;

private:
    void SearchAgain();
    void FoldPlaylists();
    PlaylistComponent* GetPlaylistEditor() const;
    PresetBrowserResultList* GetResultList() const;
    void FocusResultList();
    bool HandleKey(const juce::KeyPress& inKey);
    // Fires the signals of a search still waiting out its delay.
    void SettlePendingSearch();
    void MoveIntoResults(const juce::KeyPress& inKey);

    // The dialog lives elsewhere in the interface and may go first.
    juce::Component::SafePointer<SearchResultDialog> mDialog;
    DeclarativeUI::SmartComponent* mDialogHolder;
    std::unique_ptr<SearchChoiceList> mChoices;
    PresetBrowserController* mController;
};
} // namespace Brevoni::JuceBrevoniLib
