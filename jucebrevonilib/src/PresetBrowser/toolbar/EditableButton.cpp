#include "PresetBrowser/toolbar/EditableButton.h"

#include "DeclarativeUI/builder/ComponentRegistry.h"
#include "DeclarativeUI/builder/UIBuilder.h"
#include "widgets/text/TextBox.h"

#include "basictools/description/UIBuilderUtils.h"

#include <algorithm>
#include <cmath>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
constexpr int kDragThreshold = 7;
// The delete glyph is drawn larger than others in its font.
constexpr const char* kLargeDeleteGlyph = "\xEE\xA4\x85";

bool IsContinuationByte(char inByte)
{
    return (static_cast<unsigned char>(inByte) & 0xC0u) == 0x80u;
}
} // namespace

EditableButton::EditableButton(const std::string& inName, bool inEditable)
    : Button(inName, true)
    , MouseEnterGroup(static_cast<DeclarativeUI::SmartComponent&>(*this))
    , ISmartComponentListener(inName + "_EditListener")
    , mEditable(inEditable)
{
}

EditableButton::~EditableButton()
{
    mDeleteButton.reset();
    mEditButton.reset();
    mExpandButton.reset();
    mRightElement.reset();
    if (mTextBox != nullptr)
    {
        mTextBox->GetEditor().removeListener(this);
        mTextBox->RemoveListener(this);
        removeChildComponent(mTextBox.get());
        mTextBox.reset();
    }
}

EditableButton::ElementSettings EditableButton::ReadElement(const XMLNode& inNode, const UIBuildContext& inContext)
{
    const XMLNode* style = GetPredefinedStyleNode(GetAttributeNode("predefined-style", &inNode, nullptr),
                                                  inContext.mPredefinedStyles, inContext.mStringConstants);
    ElementSettings settings;
    settings.mToggle = GetToggleAttribute(inNode, inContext);
    settings.mEditable = GetBoolAttributeOrDefault("editable", &inNode, style, false, inContext);
    settings.mRespectTextDisplay = GetBoolAttributeOrDefault("respect-text-display", &inNode, style, false, inContext);
    return settings;
}

void EditableButton::ApplyElement(const ElementSettings& inSettings)
{
    SetEditable(inSettings.mEditable);
    mRespectTextDisplay = inSettings.mRespectTextDisplay;
    SetToggleAttributes(inSettings.mToggle);
    mBorderColour = juce::Colours::transparentBlack;
    SetInputRestrictions(32, kNameCharacters);
}

void EditableButton::RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry)
{
    ioRegistry.Register("editablebutton", [](DeclarativeUI::ComponentCreation& ioCreation) {
        const ElementSettings settings = ReadElement(ioCreation.mElement, ioCreation.mBuilder.GetContext());
        auto button = std::make_unique<EditableButton>(ioCreation.mTitle, settings.mEditable);
        button->ApplyElement(settings);
        return static_cast<DeclarativeUI::SmartComponent*>(button.release());
    });
}

std::string EditableButton::ShortenLabel(const std::string& inText, std::int32_t inLimit)
{
    // Below 4 bytes there is no head to keep.
    if (inLimit < 4 || inText.size() <= static_cast<std::size_t>(inLimit))
        return inText;
    // Names come from other programs and bundles: a cut inside a character would
    // draw garbage, so the head ends and the tail starts on character boundaries.
    std::size_t head = static_cast<std::size_t>(inLimit) - 4;
    while (head > 0 && IsContinuationByte(inText[head]))
        --head;
    std::size_t tail = inText.size() - 4;
    while (tail < inText.size() && IsContinuationByte(inText[tail]))
        ++tail;
    return inText.substr(0, head) + "..." + inText.substr(tail);
}

// ---- Label ----

void EditableButton::SetText(const std::string& inText)
{
    mSettingText = true;
    if (mDisplayLimit > 0)
        mFullText = inText;
    SmartComponent::SetText(mDisplayLimit > 0 ? ShortenLabel(inText, mDisplayLimit) : inText);
    mSettingText = false;
}

const std::string& EditableButton::GetText() const
{
    if (!mSettingText && mDisplayLimit > 0)
        return mFullText;
    return ADrawable::GetText();
}

// ---- Editing ----

void EditableButton::SetInputRestrictions(std::int32_t inMaxLength, const std::string& inAllowedCharacters)
{
    mMaxInputLength = inMaxLength;
    mAllowedCharacters = inAllowedCharacters;
    if (mTextBox != nullptr)
        mTextBox->SetInputRestrictions(mMaxInputLength, juce::String::fromUTF8(mAllowedCharacters.c_str()));
}

void EditableButton::SetEditable(bool inEditable)
{
    if (mTextBox != nullptr)
    {
        if (!inEditable)
        {
            mTextBox->CommitEditorText();
            mTextBox->OpenEditor(false);
        }
        mEditable = inEditable;
        ApplyEditability();
        if (!inEditable && mTextBox->isVisible())
            StopEditing();
    }
    mEditable = inEditable;
}

void EditableButton::ApplyEditability()
{
    mTextBox->GetEditor().setEnabled(mEditable);
    mTextBox->OpenEditor(mTextBox->IsEditorOpen() && mEditable);
    mTextBox->enablementChanged();
}

void EditableButton::CreateTextEditor()
{
    mTextBox = std::make_unique<TextBox>(getName().toStdString() + "_textEditor", TextBoxAttributes{});
    mTextBox->setEnabled(false);
    mTextBox->setVisible(false);
    mTextBox->SetFont(GetScaledFont());
    juce::TextEditor& editor = mTextBox->GetEditor();
    editor.setColour(juce::TextEditor::highlightColourId, GetActiveBackgroundColour());
    editor.setColour(juce::TextEditor::highlightedTextColourId, GetActiveTextColour());
    mTextBox->SetBackgroundColour(GetInactiveBackgroundColour());
    mTextBox->SetTextColour(mTextColour);
    mTextBox->SetInputRestrictions(mMaxInputLength, juce::String::fromUTF8(mAllowedCharacters.c_str()));
    if (!mEditable)
    {
        mTextBox->CommitEditorText();
        mTextBox->OpenEditor(false);
    }
    editor.setEnabled(mEditable);
    addChildComponent(mTextBox.get());
    mTextBox->AddListener(this);
    editor.addListener(this);
    UpdateChildrenBounds();
}

void EditableButton::StartEditing()
{
    if (!mRespectTextDisplay)
        mTextDisplay = false;
    if (mTextBox == nullptr)
        CreateTextEditor();
    mTextBox->setEnabled(true);
    mTextBox->setVisible(true);
    const int textX = TextX();
    mTextBox->setBounds(textX, 0, getWidth() - textX, getHeight());
    mTextBox->OpenEditor(true);
    repaint();
}

void EditableButton::StopEditing()
{
    if (!mRespectTextDisplay)
        mTextDisplay = true;
    else if (!mTextDisplay)
        ADrawable::SetText("");
    if (mTextBox != nullptr)
    {
        mTextBox->setEnabled(false);
        mTextBox->setVisible(false);
        mTextBox->SetTextBoxText("");
        mTextBox->OpenEditor(false);
    }
    UpdateChildrenBounds();
    repaint();
}

void EditableButton::OnTextReturnKeyPressed(DeclarativeUI::SmartComponent* inBox)
{
    if (inBox != mTextBox.get())
        return;
    SetText(mTextBox->GetText());
    StopEditing();
    SetToggleState(mRestoreState);
    OnEditValidated();
}

void EditableButton::OnTextEditionEnded(DeclarativeUI::SmartComponent* inBox, bool inValidated)
{
    // Escape cancels: the label stays what it was.
    if (inBox != mTextBox.get() || inValidated || !mTextBox->isVisible())
        return;
    StopEditing();
    SetToggleState(false);
    OnEditAbandoned();
}

void EditableButton::textEditorFocusLost(juce::TextEditor& /*inEditor*/)
{
    if (mTextBox == nullptr || !mTextBox->isVisible())
        return;
    StopEditing();
    SetToggleState(false);
    OnEditAbandoned();
}

void EditableButton::OnEditValidated() {}

void EditableButton::OnEditAbandoned() {}

// ---- Child buttons ----

void EditableButton::CreateDeleteButton(const std::string& inIconText)
{
    if (mDeleteButton != nullptr)
        return;
    mDeleteButton = std::make_unique<Button>(getName().toStdString() + " delete", false);
    SetupButton(mDeleteButton.get(), inIconText, "", 0.4f * (inIconText == kLargeDeleteGlyph ? 0.8f : 1.0f));
}

void EditableButton::SetupButton(Button* ioChild, const std::string& inIconText, const std::string& inActiveIconText,
                                 float inScale)
{
    if (ioChild == nullptr)
        return;
    IconAttributes icon = GetIcon();
    icon.mIconText = inIconText;
    icon.mIconSize *= inScale;
    icon.mDeclaredSize *= inScale;
    icon.mHasIcon = true;
    ioChild->SetIconAttributes(icon);
    if (!inActiveIconText.empty())
    {
        ToggleAttributes toggle;
        toggle.mIsToggle = ioChild->IsToggle();
        toggle.mActiveIconText = inActiveIconText;
        toggle.mTextActive = GetActiveTextColour();
        toggle.mTextHover = GetActiveTextColour();
        ioChild->SetToggleAttributes(toggle);
    }
    ioChild->SetHoverColour(juce::Colours::transparentBlack);
    ioChild->SetBackgroundColour(juce::Colours::transparentBlack);
    ioChild->setRepaintsOnMouseActivity(false);
    ioChild->SetTextColorInactive(GetHoverTextColour());
    ioChild->SetTextColorActive(GetActiveTextColour());
    ioChild->SetHoverTextColour(GetActiveTextColour());
    addAndMakeVisible(ioChild);
    ioChild->repaint();
}

void EditableButton::SetEditButton(std::unique_ptr<Button> inButton)
{
    mEditButton = std::move(inButton);
    if (mEditButton != nullptr && mEditButton->getParentComponent() != this)
        addAndMakeVisible(mEditButton.get());
    UpdateChildrenBounds();
}

void EditableButton::SetExpandButton(std::unique_ptr<Button> inButton)
{
    mExpandButton = std::move(inButton);
    if (mExpandButton != nullptr && mExpandButton->getParentComponent() != this)
        addAndMakeVisible(mExpandButton.get());
    UpdateChildrenBounds();
}

void EditableButton::SetRightElement(std::unique_ptr<DeclarativeUI::SmartComponent> inElement, std::int32_t inHeight)
{
    mRightElement = std::move(inElement);
    mRightElementHeight = inHeight;
    if (mRightElement != nullptr && mRightElement->getParentComponent() != this)
        addAndMakeVisible(mRightElement.get());
    UpdateChildrenBounds();
}

void EditableButton::SetDraggable(bool inDraggable, const std::string& inDescription)
{
    mDraggable = inDraggable;
    mDragDescription = inDescription;
}

// ---- Layout ----

int EditableButton::IconSize() const
{
    return mIconSize == -1 ? (3 * getHeight()) / 4 : mIconSize;
}

int EditableButton::TextX() const
{
    return static_cast<int>((mRelBounds.getX() + mTextRelBounds.getX()) * static_cast<float>(getWidth()));
}

void EditableButton::UpdateChildrenBounds()
{
    Button::UpdateChildrenBounds();
    const int width = getWidth();
    const int height = getHeight();
    const int size = IconSize();
    const int margin = std::max(0, (height - size) / 2);
    int textX = TextX();
    if (mExpandButton != nullptr)
    {
        mExpandButton->setBounds(margin / 2, margin, size, size);
        if (width > 0)
            mTextRelBounds.setX(static_cast<float>(margin + size) / static_cast<float>(width));
        textX = margin + size;
    }
    if (mTextBox != nullptr)
        mTextBox->setBounds(textX, 0, width - textX, height);
    if (mDeleteButton != nullptr)
        mDeleteButton->setBounds(static_cast<int>(width - margin - 1.1 * size), margin, size, size);
    if (mEditButton != nullptr)
        mEditButton->setBounds(static_cast<int>(width - 2 * margin - 2.2 * size), margin, size, size);
    if (mRightElement != nullptr)
    {
        const int elementHeight = mRightElementHeight == -1 ? size : mRightElementHeight;
        const int top = (height - elementHeight) / 2;
        mRightElement->setBounds(width - 4 * (elementHeight + top), top, 2 * elementHeight, elementHeight);
    }
    repaint();
}

// ---- Mouse ----

void EditableButton::mouseDrag(const juce::MouseEvent& inEvent)
{
    if (!mDraggable || mDragStarted || juce::roundToInt(inEvent.getDistanceFromDragStart()) < kDragThreshold)
        return;
    auto* container = juce::DragAndDropContainer::findParentDragContainerFor(this);
    if (container == nullptr)
        return;
    mDragStarted = true;
    container->startDragging(juce::String::fromUTF8(mDragDescription.c_str()), this, juce::ScaledImage(), false);
}

void EditableButton::mouseUp(const juce::MouseEvent& inEvent)
{
    if (mDraggable && mDragStarted)
    {
        mDragStarted = false;
        return;
    }
    Button::mouseUp(inEvent);
    if (mEditable && EditsOnClick())
        StartEditing();
}

void EditableButton::mouseExit(const juce::MouseEvent& inEvent)
{
    if (!contains(inEvent.getEventRelativeTo(this).getPosition()))
        return;
    SmartComponent::SetTextColour(StateTextColour());
    repaint();
}

juce::Colour EditableButton::StateTextColour() const
{
    return GetToggleState() ? GetActiveTextColour() : GetInactiveTextColour();
}

void EditableButton::ShowChildButtons(bool inShow)
{
    if (mDeleteButton != nullptr)
        mDeleteButton->setVisible(inShow);
    if (mEditButton != nullptr)
        mEditButton->setVisible(inShow);
}

void EditableButton::OnMouseEnterGroup(const juce::MouseEvent& /*inEvent*/)
{
    if (mDeleteButton == nullptr && mEditButton == nullptr)
        return;
    mBgColour = GetToggleState() ? GetActiveBackgroundColour() : GetSavedHoverColour();
    ShowChildButtons(true);
    repaint();
}

void EditableButton::OnMouseExitGroup(const juce::MouseEvent& /*inEvent*/)
{
    if (mDeleteButton != nullptr || mEditButton != nullptr)
    {
        mBgColour = GetToggleState() ? GetActiveBackgroundColour() : GetInactiveBackgroundColour();
        ShowChildButtons(false);
    }
    SmartComponent::SetTextColour(StateTextColour());
    repaint();
}
} // namespace Brevoni::JuceBrevoniLib
