#include "PresetBrowser/search/SmartSearchBarPresetBrowser.h"

#include "DeclarativeUI/builder/ComponentRegistry.h"
#include "DeclarativeUI/builder/UIBuilder.h"
#include "Preset/IPresetManager.h"
#include "PresetBrowser/playlists/PlaylistComponent.h"
#include "PresetBrowser/playlists/PlaylistController.h"
#include "PresetBrowser/views/PresetBrowser.h"
#include "PresetBrowser/browser/PresetBrowserController.h"
#include "PresetBrowser/views/PresetBrowserResultList.h"
#include "PresetBrowser/search/SearchChoiceList.h"
#include "PresetBrowser/search/SearchResultComponent.h"
#include "PresetBrowser/search/SearchResultDialog.h"
#include "widgets/windows/ZoomableComponent.h"

#include "basictools/CLog.h"

#include <stdexcept>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
bool HasNoModifier(const juce::KeyPress& inKey)
{
    const juce::ModifierKeys modifiers = inKey.getModifiers();
    return !modifiers.isShiftDown() && !modifiers.isCtrlDown() && !modifiers.isAltDown() &&
           !modifiers.isCommandDown();
}

DeclarativeUI::SmartComponent* CreateSearchBar(DeclarativeUI::ComponentCreation& ioCreation)
{
    IPresetManager* manager = ioCreation.mBuilder.GetPresetManager();
    auto* controller = manager != nullptr && manager->HasPresetBrowserController()
                           ? dynamic_cast<PresetBrowserController*>(&manager->GetPresetBrowserController())
                           : nullptr;
    if (controller == nullptr)
        throw std::runtime_error("The preset Browser Controller hasn't been created yet");
    auto bar = std::make_unique<SmartSearchBarPresetBrowser>(
        ioCreation.mTitle, SmartSearchBar::ReadAttributes(ioCreation.mElement, ioCreation.mBuilder.GetContext()),
        ioCreation.mBuilder.GetRootComponent(), controller);
    bar->ReadRefreshDelay(ioCreation.mElement);
    return bar.release();
}
} // namespace

SmartSearchBarPresetBrowser::SmartSearchBarPresetBrowser(const std::string& inName,
                                                         const TextBoxAttributes& inAttributes,
                                                         DeclarativeUI::SmartComponent* inDialogHolder,
                                                         PresetBrowserController* inController)
    : SmartSearchBar(inName, inAttributes), mDialogHolder(inDialogHolder), mController(inController)
{
}

SmartSearchBarPresetBrowser::~SmartSearchBarPresetBrowser()
{
    if (mDialog != nullptr)
        mDialog->SetSearchBar(nullptr, nullptr);
}

void SmartSearchBarPresetBrowser::RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry)
{
    ioRegistry.Register("smartsearchbarpresetbrowser", CreateSearchBar);
}

void SmartSearchBarPresetBrowser::InitAfterAllGUILoaded(DeclarativeUI::SmartComponent*)
{
    mChoices = std::make_unique<SearchChoiceList>(mController);
    auto* dialog = mDialogHolder != nullptr
                       ? dynamic_cast<SearchResultDialog*>(mDialogHolder->GetChild("SearchResultDialog", true))
                       : nullptr;
    if (dialog == nullptr)
        throw std::runtime_error("Mandatory component SearchResultDialog not found.");
    mDialog = dialog;
    // Last in z-order of the holder, so that the dropdown covers the panel.
    mDialogHolder->addChildComponent(mDialog);
    mDialog->toFront(false);
    mDialog->SetSearchBar(this, mChoices.get());
    UpdateChildrenBounds();
}

// ---------------------------------------------------------------- searching

// The dialog binds the text as typed: quoting it here too would double the quotes.
void SmartSearchBarPresetBrowser::SearchAgain()
{
    if (mDialog == nullptr || mDialogHolder == nullptr)
        return;
    const juce::Point<int> corner =
        mDialogHolder->getLocalPoint(getParentComponent(), juce::Point<int>(getX(), getBottom()));
    mDialog->Search(GetText(), corner.getX(), corner.getY(), getWidth());
}

void SmartSearchBarPresetBrowser::OnTextChanged()
{
    TextBox::OnTextChanged();
    if (!GetText().empty())
        SearchAgain();
    else if (mDialog != nullptr)
        mDialog->Hide();
    RestartRefreshTimer();
}

void SmartSearchBarPresetBrowser::mouseDown(const juce::MouseEvent& inEvent)
{
    FoldPlaylists();
    if (!GetText().empty())
        SearchAgain();
    SmartSearchBar::mouseDown(inEvent);
}

PlaylistComponent* SmartSearchBarPresetBrowser::GetPlaylistEditor() const
{
    if (mController == nullptr)
        return nullptr;
    auto* playlists = dynamic_cast<PlaylistController*>(&mController->GetPlaylistController());
    return playlists != nullptr ? dynamic_cast<PlaylistComponent*>(playlists->GetEditor()) : nullptr;
}

void SmartSearchBarPresetBrowser::FoldPlaylists()
{
    PlaylistComponent* editor = GetPlaylistEditor();
    if (editor == nullptr || editor->GetFoldButton() == nullptr)
        return;
    editor->GetFoldButton()->SetToggleState(false);
    if (editor->GetListBody() != nullptr)
        editor->GetListBody()->setVisible(false);
}

PresetBrowserResultList* SmartSearchBarPresetBrowser::GetResultList() const
{
    auto* panel = mController != nullptr ? dynamic_cast<PresetBrowser*>(mController->GetBrowserView()) : nullptr;
    return panel != nullptr ? panel->GetResultList() : nullptr;
}

void SmartSearchBarPresetBrowser::FocusEditor(bool inRefold)
{
    if (inRefold)
        FoldPlaylists();
    OpenEditor(true);
    MoveCaretToEnd();
}

void SmartSearchBarPresetBrowser::TakeSearchFocus()
{
    if (mDialog != nullptr)
        mDialog->Hide();
    OpenEditor(true);
    MoveCaretToEnd();
    if (isShowing())
        GetEditor().grabKeyboardFocus();
}

void SmartSearchBarPresetBrowser::TakeFocusBack()
{
    setWantsKeyboardFocus(true);
    FocusEditor(false);
}

void SmartSearchBarPresetBrowser::FocusResultList()
{
    if (PresetBrowserResultList* list = GetResultList())
    {
        list->setWantsKeyboardFocus(true);
        list->grabKeyboardFocus();
    }
}

// ---------------------------------------------------------------- choosing

bool SmartSearchBarPresetBrowser::ChooseResultAt(int32_t inIndex)
{
    if (mDialog == nullptr || inIndex < 0 || static_cast<size_t>(inIndex) >= mDialog->GetEntries().size())
        return false;
    SearchResultComponent* entry = mDialog->GetEntries()[static_cast<size_t>(inIndex)];
    if (entry == nullptr)
        return false;
    ChooseResult(entry);
    return true;
}

void SmartSearchBarPresetBrowser::ChooseResult(SearchResultComponent* inEntry)
{
    if (inEntry == nullptr)
        return;
    // The entry goes with the next search: keep what it holds.
    const SearchChoice choice = inEntry->GetChoice();
    if (mDialog != nullptr)
    {
        mDialog->SetSelectedIndex(-1);
        mDialog->RefreshHighlight();
        mDialog->Hide();
    }
    choice.Apply();
    if (mChoices != nullptr && choice.mFilterType != kFilterStoreBank && choice.mFilterType != kFilterStorePreset)
        mChoices->Add(choice);
    ClearText();
    timerCallback();
}

// ---------------------------------------------------------------- keys

bool SmartSearchBarPresetBrowser::keyPressed(const juce::KeyPress& inKey)
{
    if (mController == nullptr || GetResultList() == nullptr || mDialog == nullptr)
    {
        BREVONI_LOG("gui", CLog::kError, "Missing components in SmartSearchBarPresetBrowser::keyPressed.");
        return false;
    }
    if (HandleKey(inKey))
        return true;
    RestartRefreshTimer();
    return false;
}

bool SmartSearchBarPresetBrowser::HandleKey(const juce::KeyPress& inKey)
{
    const bool plain = HasNoModifier(inKey);
    const int code = inKey.getKeyCode();
    // A quick player presses these before the typed text has settled: they act on
    // what was typed, not on the list the last search left.
    if (plain && (code == juce::KeyPress::returnKey || code == juce::KeyPress::downKey ||
                  code == juce::KeyPress::upKey))
        SettlePendingSearch();
    const bool entrySelected = mDialog->GetSelectedIndex() >= 0;
    const bool dropDownInUse = mDialog->IsShown() && !mDialog->GetEntries().empty();
    if ((code == juce::KeyPress::downKey || code == juce::KeyPress::upKey) && plain && !dropDownInUse)
    {
        MoveIntoResults(inKey);
        return true;
    }
    if (code == juce::KeyPress::downKey && plain)
    {
        mDialog->SelectNextGroup();
        return true;
    }
    if ((code == juce::KeyPress::rightKey || code == juce::KeyPress::leftKey) && plain && entrySelected)
    {
        if (mDialog->IsShown())
            code == juce::KeyPress::rightKey ? mDialog->SelectNextVisible() : mDialog->SelectPreviousVisible();
        return true;
    }
    if (code == juce::KeyPress::upKey && plain)
    {
        if (mDialog->IsShown())
        {
            mDialog->SelectPreviousGroup();
            if (mDialog->GetSelectedIndex() < 0)
                FocusEditor(true);
        }
        return true;
    }
    if (code == juce::KeyPress::escapeKey && plain)
    {
        if (mDialog->IsShown())
        {
            mDialog->Hide();
            FocusEditor(true);
        }
        else
            FocusResultList();
        return true;
    }
    const juce::ModifierKeys modifiers = inKey.getModifiers();
    if (code == juce::KeyPress::tabKey && (plain || (modifiers.isShiftDown() && !modifiers.isCtrlDown() &&
                                                      !modifiers.isAltDown() && !modifiers.isCommandDown())))
    {
        FocusResultList();
        mDialog->Hide();
        return true;
    }
    if (code == juce::KeyPress::returnKey && plain)
    {
        // A drop-down that nobody walked into is no choice: Return loads what was typed.
        if (mDialog->IsShown() && entrySelected)
            ChooseResultAt(mDialog->GetSelectedIndex());
        else if (PresetBrowserResultList* list = GetResultList();
                 list != nullptr && !mController->GetModel().GetResultRows().empty())
        {
            // The browser's selection too: the load takes the selected row, else the
            // current one, which the search may have moved or left out.
            mDialog->Hide();
            list->SetSelectedRows({0});
            mController->GetModel().SetHighlightedRow(0);
            mController->LoadSelectedPreset();
        }
    }
    return false;
}

void SmartSearchBarPresetBrowser::SettlePendingSearch()
{
    if (isTimerRunning())
        timerCallback();
}

// The keyboard goes on into the result list, whose own arrow keys move its selection.
void SmartSearchBarPresetBrowser::MoveIntoResults(const juce::KeyPress& inKey)
{
    PresetBrowserResultList* list = GetResultList();
    if (list == nullptr || mController->GetModel().GetResultRows().empty())
        return;
    mDialog->Hide();
    FocusResultList();
    list->keyPressed(inKey);
}

void SmartSearchBarPresetBrowser::textEditorEscapeKeyPressed(juce::TextEditor& inEditor)
{
    if (mDialog != nullptr)
        mDialog->Hide();
    SmartSearchBar::textEditorEscapeKeyPressed(inEditor);
}

void SmartSearchBarPresetBrowser::textEditorFocusLost(juce::TextEditor& inEditor)
{
    if (mDialog != nullptr)
        mDialog->Hide();
    SmartSearchBar::textEditorFocusLost(inEditor);
}
} // namespace Brevoni::JuceBrevoniLib
