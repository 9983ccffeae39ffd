#include "dialogs/BrevoniDialog.h"

#include "look/AColour.h"
#include "DeclarativeUI/builder/ComponentRegistry.h"
#include "DeclarativeUI/builder/ExpandedAttribute.h"
#include "DeclarativeUI/builder/UIBuilder.h"

#include "basictools/CException.h"
#include "basictools/CLog.h"
#include "basictools/description/UIBuilderUtils.h"
#include "basictools/CallGuard.h"

#include <algorithm>
#include <climits>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
constexpr int kEditorHeight = 25;
constexpr int kEditorCharacters = 32;
constexpr int kButtonWidth = 80;
constexpr int kErrorHeight = 30;

// Posted to itself by a non-modal dialog whose window was hidden: the window is
// deleted only once the events that hid it are over.
class CloseNonModalMessage : public juce::Message
{
};
} // namespace

// The desktop window a dialog lives in while it is open; its title bar has a close
// button only, and Escape hides it.
class BrevoniDialog::TempDialog : public juce::DialogWindow
{
public:
    TempDialog(BrevoniDialog& inDialog, juce::Colour inBackground, bool inAlwaysOnTop)
        : juce::DialogWindow("", inBackground, true, false), mDialog(inDialog)
    {
        if (inAlwaysOnTop)
            setAlwaysOnTop(true);
    }

    void paint(juce::Graphics& inGraphics) override
    {
        juce::ResizableWindow::paint(inGraphics);
        const juce::Rectangle<int> titleBar = getTitleBarArea();
        juce::Graphics::ScopedSaveState saved(inGraphics);
        inGraphics.reduceClipRegion(titleBar);
        inGraphics.setOrigin(titleBar.getPosition());
        getLookAndFeel().drawDocumentWindowTitleBar(*this, inGraphics, titleBar.getWidth(), titleBar.getHeight(), 6,
                                                    std::max(1, titleBar.getWidth() - 12), nullptr, true);
    }

    void closeButtonPressed() override { mDialog.SwitchToNotVisible(""); }

private:
    BrevoniDialog& mDialog;
};

BrevoniDialog::BrevoniDialog(const std::string& inName, int inWidth, int inHeight,
                             DeclarativeUI::SmartComponent* inCentre, bool inAlwaysOnTop)
    : SmartComponent(inName), mAlwaysOnTop(inAlwaysOnTop), mWindowTitle(inName), mCentre(inCentre),
      mTransparentPanel(inName + "_TransparentPanel")
{
    setSize(inWidth, inHeight);
    addAndMakeVisible(mDescription);
    mTransparentPanel.setVisible(false);
    RegisterSignal("ButtonClosePressed", &mClosePressed);
}

BrevoniDialog::~BrevoniDialog()
{
    if (mWindow != nullptr)
    {
        mWindow->removeComponentListener(this);
        CloseWindow();
    }
    if (juce::Component* parent = mTransparentPanel.getParentComponent())
        parent->removeChildComponent(&mTransparentPanel);
    for (EditorEntry& entry : mTextEditors)
        entry.mEditor->removeListener(this);
    for (ButtonEntry& entry : mButtons)
        entry.mButton->removeListener(this);
}

void BrevoniDialog::RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry)
{
    ioRegistry.Register("dialog", [](DeclarativeUI::ComponentCreation& ioCreation) -> DeclarativeUI::SmartComponent* {
        const UIBuildContext& context = ioCreation.mBuilder.GetContext();
        const XMLNode* element = &ioCreation.mElement;
        const std::string title
            = DeclarativeUI::GetRequiredExpandedAttribute(element, "window-title", context.mStringConstants);
        auto dialog = std::make_unique<BrevoniDialog>(ioCreation.mTitle, 0, 0, ioCreation.mBuilder.GetRootComponent(),
                                                      !context.mStandaloneHost);
        dialog->mWindowTitle = title;
        dialog->mEditorPadding
            = GetIntAttribute("padding-w", element, nullptr, dialog->mEditorPadding, context, INT_MAX);
        dialog->mEditLength = GetIntAttribute("edit-length", element, nullptr, dialog->mEditLength, context, INT_MAX);
        if (const XMLAttribute* darkening = element->first_attribute("darkening-parent"))
            dialog->mTransparentPanel.SetBackgroundColour(
                SmartComponent::GetBoolOrConstantAttribute(darkening, element->name(), context)
                    ? juce::Colour(0x7F000000u)
                    : juce::Colour(kUnsetColour));
        if (const XMLAttribute* modal = element->first_attribute("modal"))
            dialog->mModal = SmartComponent::GetBoolOrConstantAttribute(modal, element->name(), context);
        return dialog.release();
    });
}

// ---- Content ----

void BrevoniDialog::AddButton(const juce::String& inText, ButtonCallback inCallback)
{
    auto button = std::make_unique<juce::TextButton>(inText);
    button->setButtonText(inText);
    button->addListener(this);
    addAndMakeVisible(*button);
    mButtons.push_back({std::move(button), std::move(inCallback)});
    UpdateChildrenBounds();
}

void BrevoniDialog::AddTextEditor(const std::string& inName, const std::string& inCaption, const std::string& inText,
                                  EditorCallback inCallback)
{
    auto editor = std::make_unique<juce::TextEditor>(inName);
    addAndMakeVisible(*editor);
    editor->setWantsKeyboardFocus(true);
    mEditLength = kEditorCharacters;
    editor->setInputRestrictions(kEditorCharacters);
    editor->addListener(this);
    editor->setText(juce::String::fromUTF8(inText.c_str()), true);
    editor->setSize(getWidth() - 2 * mEditorPadding, kEditorHeight);
    editor->setSelectAllWhenFocused(true);
    auto label = std::make_unique<juce::Label>(inCaption, inCaption);
    label->attachToComponent(editor.get(), true);
    addAndMakeVisible(*label);
    mEditorLabels.push_back(std::move(label));
    mRows.push_back(editor.get());
    mTextEditors.push_back({std::move(editor), std::move(inCallback)});
    mValidationExemptions.push_back(false);
    UpdateChildrenBounds();
}

void BrevoniDialog::SetDescription(const juce::String& inText, int inHeight)
{
    mDescription.setText(inText, juce::dontSendNotification);
    mDescriptionHeight = inHeight;
    PlaceDescription();
    UpdateChildrenBounds();
}

void BrevoniDialog::ShowError(const juce::String& inText, bool /*inOkEnabled*/)
{
    SetDescription(inText, kErrorHeight);
    mDescription.setFont(mDescription.getFont().boldened());
    mDescription.setColour(juce::Label::textColourId, juce::Colour(kErrorColour));
    mDescription.setVisible(true);
}

void BrevoniDialog::OnTextEditorEvent(juce::TextEditor& inEditor)
{
    for (EditorEntry& entry : mTextEditors)
        if (entry.mEditor.get() == &inEditor)
            entry.mCallback(*this);
}

std::string BrevoniDialog::GetAttributeValue(const std::string& inName) const
{
    const auto found = mValues.find(inName);
    if (found != mValues.end())
        return found->second;
    BREVONI_LOG("gui", CLog::kError, "Attribute " << inName << " not found for dialog " << getName());
    return {};
}

void BrevoniDialog::CollectValues()
{
    for (const EditorEntry& entry : mTextEditors)
        mValues[entry.mEditor->getName().toStdString()] = entry.mEditor->getText().toStdString();
}

// ---- Layout ----

void BrevoniDialog::UpdateChildrenBounds()
{
    SmartComponent::UpdateChildrenBounds();
    PlaceButtons();
    PlaceDescription();
    PlaceRows();
    Centre();
}

void BrevoniDialog::PlaceButtons()
{
    const int count = static_cast<int>(mButtons.size());
    if (count == 0)
        return;
    int width = kButtonWidth;
    if ((mButtonSpacing + kButtonWidth) * count > getWidth())
        width = getWidth() / count - mButtonSpacing;
    const int y = mVerticalGap + getHeight() - mButtonBarHeight;
    for (int i = 0; i < count; ++i)
        mButtons[std::size_t(i)].mButton->setBounds(getWidth() - (count - i) * (mButtonSpacing + width), y, width,
                                                    mButtonBarHeight - 2 * mVerticalGap);
}

// A description asked to take the remaining height leaves room for the editor rows
// added so far, so that none of them lands on the button row.
void BrevoniDialog::PlaceDescription()
{
    int height = mDescriptionHeight;
    if (height == kRemainingHeight)
    {
        height = getHeight() - mButtonBarHeight - mVerticalGap;
        for (const juce::Component* row : mRows)
            height -= row->getHeight() + mVerticalGap;
        height = std::max(0, height);
    }
    if (mDescription.getText().isEmpty())
        mDescription.setBounds(mDescription.getX(), mDescription.getY(), 0, mDescription.getHeight());
    else
        mDescription.setBounds(mHorizontalMargin, mVerticalGap, getWidth() - 2 * mHorizontalMargin, height);
}

void BrevoniDialog::PlaceRows()
{
    int y = mDescription.getBottom() + mVerticalGap;
    for (juce::Component* row : mRows)
    {
        row->setBounds(mEditorPadding, y, getWidth() - 2 * mEditorPadding, row->getHeight());
        y += row->getHeight() + mVerticalGap;
    }
}

// Inside its window the window places it.
void BrevoniDialog::Centre()
{
    juce::Component* parent = getParentComponent();
    if (parent != nullptr && parent == mWindow.get())
        return;
    juce::Rectangle<int> area;
    if (parent != nullptr)
        area = parent->getLocalBounds();
    else if (const juce::Displays::Display* display
             = juce::Desktop::getInstance().getDisplays().getDisplayForRect(getScreenBounds()))
        area = display->userArea;
    setTopLeftPosition(juce::roundToInt(area.getWidth() * 0.5) - getWidth() / 2,
                       juce::roundToInt(area.getHeight() * 0.5) - getHeight() / 2);
}

void BrevoniDialog::visibilityChanged()
{
    repaint();
}

// ---- Opening and closing ----

void BrevoniDialog::UpdateAfterChildrenLoading()
{
    SmartComponent::UpdateAfterChildrenLoading();
    mParent = dynamic_cast<DeclarativeUI::SmartComponent*>(getParentComponent());
    if (mParent == nullptr)
        BREVONI_THROW("The parent component of toplevel " + getName().toStdString() + " should be a smartcomponent");
    mParent->addChildComponent(mTransparentPanel);
}

void BrevoniDialog::SwitchToVisible(const std::string& /*inText*/)
{
    if (mModal)
    {
        RunModal();
        return;
    }
    ShowTransparentPanel();
    CreateWindow(AColour::GetInstance()->GetColour("window-bg"), true);
    mWindow->setVisible(true);
    mWindow->toFront(true);
    mWindow->setAlwaysOnTop(true);
    FireBuiltInSignal("IsVisible");
    if (!mTextEditors.empty())
        grabKeyboardFocus();
}

void BrevoniDialog::RunModal(ResultCallback inOnClosed)
{
    ShowTransparentPanel();
    CreateWindow(juce::Colour(kModalBackground), mAlwaysOnTop);
    mOnClosed = std::move(inOnClosed);
    const int generation = mWindowGeneration;
    mWindow->enterModalState(
        true,
        juce::ModalCallbackFunction::create(CallGuard::Wrap(
            getName().toStdString(), "Closing the dialog",
            [dialog = juce::Component::SafePointer<BrevoniDialog>(this), generation](int inResult) {
                if (dialog != nullptr && dialog->mWindow != nullptr && dialog->mWindowGeneration == generation)
                    dialog->FinishModal(inResult);
            })),
        false);
    FireBuiltInSignal("IsVisible");
    if (!mTextEditors.empty())
        grabKeyboardFocus();
}

void BrevoniDialog::ShowTransparentPanel()
{
    if (mParent == nullptr)
        return;
    mTransparentPanel.setBounds(mTransparentPanel.getX(), mTransparentPanel.getY(), mParent->getWidth(),
                                mParent->getHeight());
    mTransparentPanel.setVisible(true);
    mTransparentPanel.toFront(false);
}

void BrevoniDialog::CreateWindow(juce::Colour inBackground, bool inAlwaysOnTop)
{
    if (mWindow != nullptr)
    {
        mWindow->removeComponentListener(this);
        CloseWindow();
    }
    ++mWindowGeneration;
    mWindow = std::make_unique<TempDialog>(*this, inBackground, inAlwaysOnTop);
    mWindow->addComponentListener(this);
    mWindow->setContentNonOwned(this, true);
    mWindow->setName(juce::String::fromUTF8(mWindowTitle.c_str()));
    mWindow->centreAroundComponent(mCentre.getComponent(), mWindow->getWidth(), mWindow->getHeight());
    mWindow->addToDesktop();
}

void BrevoniDialog::FinishModal(int inResult)
{
    mWindow->exitModalState(0);
    CollectValues();
    CloseWindow();
    FireBuiltInSignal("IsNotVisible");
    // The owner may open the dialog again from its callback.
    const ResultCallback onClosed = std::move(mOnClosed);
    mOnClosed = nullptr;
    if (onClosed)
        onClosed(inResult);
}

void BrevoniDialog::CloseWindow()
{
    std::unique_ptr<TempDialog> window = std::move(mWindow);
    window->removeFromDesktop();
    window->clearContentComponent();
    mTransparentPanel.setVisible(false);
    setVisible(false);
}

void BrevoniDialog::SwitchToNotVisible(const std::string& /*inText*/)
{
    setVisible(false);
    mClosePressed();
    if (mWindow == nullptr)
        return;
    if (mModal)
    {
        if (getParentComponent() == mWindow.get())
            mWindow->exitModalState(-1);
        return;
    }
    mWindow->setVisible(false);
}

void BrevoniDialog::componentVisibilityChanged(juce::Component& inComponent)
{
    if (mModal || &inComponent != mWindow.get() || mWindow->isVisible())
        return;
    CollectValues();
    postMessage(new CloseNonModalMessage());
}

void BrevoniDialog::handleMessage(const juce::Message& inMessage)
{
    if (dynamic_cast<const CloseNonModalMessage*>(&inMessage) == nullptr || mWindow == nullptr)
        return;
    mWindow->removeComponentListener(this);
    CloseWindow();
    FireBuiltInSignal("IsNotVisible");
}

// Built-in signals exist only once a connection of the description asked for them.
void BrevoniDialog::FireBuiltInSignal(const char* inName)
{
    DeclarativeUI::SignalSlotEntry entry;
    if (!GetSignal(inName, entry))
        return;
    if (auto* const* signal = boost::any_cast<boost::signals2::signal<void()>*>(&entry.mValue))
        (**signal)();
}

// ---- Listeners ----

void BrevoniDialog::comboBoxChanged(juce::ComboBox* /*inComboBox*/) {}

void BrevoniDialog::textEditorTextChanged(juce::TextEditor& inEditor)
{
    OnTextEditorEvent(inEditor);
}

void BrevoniDialog::textEditorReturnKeyPressed(juce::TextEditor& inEditor)
{
    OnTextEditorEvent(inEditor);
}

void BrevoniDialog::textEditorEscapeKeyPressed(juce::TextEditor& inEditor)
{
    OnTextEditorEvent(inEditor);
}

void BrevoniDialog::buttonClicked(juce::Button* inButton)
{
    ClickButton(inButton);
}

void BrevoniDialog::ClickButton(juce::Button* inButton)
{
    for (std::size_t i = 0; i < mButtons.size(); ++i)
    {
        if (mButtons[i].mButton.get() != inButton)
            continue;
        if (mButtons[i].mCallback(*this))
            if (juce::Component* parent = getParentComponent())
                parent->exitModalState(static_cast<int>(i));
        return;
    }
}

juce::DialogWindow* BrevoniDialog::GetWindow() const
{
    return mWindow.get();
}
} // namespace Brevoni::JuceBrevoniLib
