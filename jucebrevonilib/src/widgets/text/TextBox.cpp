#include "widgets/text/TextBox.h"

#include "DeclarativeUI/signals/OnDemandSignal.h"
#include "widgets/text/RemoveCharactersFilter.h"

#include "basictools/CLog.h"

#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
constexpr int kEditorLeftIndent = 4;
constexpr juce::uint8 kPlaceholderAlpha = 179;

const char* const kFilenameForbidden = "\\/:*?\"<>|";
const char* const kLimitedStringCharacters
    = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789._- (){}[]&'";
const char* const kDecCharacters = "0123456789";
const char* const kHexCharacters = "0123456789ABCDEFabcdefx";

bool IsIntegerType(int inDataType)
{
    return inDataType == TextBoxAttributes::kDec || inDataType == TextBoxAttributes::kHex;
}

using DeclarativeUI::MakeSignal;
} // namespace

TextBox::TextBox(const std::string& inName, const TextBoxAttributes& inAttributes)
    : SmartComponent(inName)
    , mDataType(inAttributes.mDataType)
    , mEditor(juce::String(inName + " TextEditor"))
    , mEmptyText(inAttributes.mEmptyText)
    , mImmediateTextUpdate(inAttributes.mImmediateTextUpdate)
    , mDontEditOnSimpleClick(inAttributes.mDontEditOnSimpleClick)
{
    mTextDisplay = false;
    mSavedBackgroundColour = mBgColour;
    if (!inAttributes.mEditable)
    {
        CommitEditorText();
        OpenEditor(false);
    }
    mEditor.setEnabled(inAttributes.mEditable);
    mEditable = inAttributes.mEditable;
    enablementChanged();

    addAndMakeVisible(mEditor);
    mEditor.addListener(this);
    // The box takes the clicks and forwards them, so that it decides when editing starts.
    mEditor.setInterceptsMouseClicks(false, false);
    setWantsKeyboardFocus(true);
    InstallRestriction(inAttributes.mMaxLength);

    if (inAttributes.mPasswordChar != 0)
        mEditor.setPasswordCharacter(static_cast<juce::juce_wchar>(inAttributes.mPasswordChar));
    for (const int id : {juce::TextEditor::backgroundColourId, juce::TextEditor::outlineColourId,
                         juce::TextEditor::focusedOutlineColourId, juce::TextEditor::shadowColourId})
        mEditor.setColour(id, juce::Colour(0u));
    mShowScrollbar = inAttributes.mShowScrollbar;
    mEditor.setScrollbarsShown(mShowScrollbar);

    mBgColour = juce::Colour(0xFF000000u);
    SetTextColour(juce::Colours::white);
    mBorderColour = juce::Colour(0xFFFFFFFFu);

    if (!IsUnsetColour(inAttributes.mHighlightColour))
        mEditor.setColour(juce::TextEditor::highlightColourId, inAttributes.mHighlightColour);
    if (!IsUnsetColour(inAttributes.mHighlightedTextColour))
        mEditor.setColour(juce::TextEditor::highlightedTextColourId, inAttributes.mHighlightedTextColour);
    mFocusedBorderColour = inAttributes.mFocusedBorderColour;

    mHideEditorIfNotFocused = inAttributes.mHideEditorIfNotFocused;
    mEditor.setMultiLine(inAttributes.mMultiline);
    mEditor.setReturnKeyStartsNewLine(inAttributes.mReturnStartsNewLine);
    // The caret comes with the focus (see FollowEditorFocus).
    mEditor.setCaretVisible(false);
    OpenEditor(false);
    mDiscreteOffset = inAttributes.mDiscreteOffset;
    mEllipsizeText = inAttributes.mEllipsize;
}

TextBox::~TextBox()
{
    juce::Desktop::getInstance().removeGlobalMouseListener(&mGlobalMouseHandler);
    mEditor.removeListener(this);
}

void TextBox::InstallRestriction(int inMaxLength)
{
    switch (mDataType)
    {
    case TextBoxAttributes::kFilename:
        mEditor.setInputFilter(new RemoveCharactersFilter(kFilenameForbidden, inMaxLength), true);
        break;
    case TextBoxAttributes::kLimitedString:
        SetInputRestrictions(inMaxLength, kLimitedStringCharacters);
        break;
    case TextBoxAttributes::kDec:
        SetInputRestrictions(inMaxLength, kDecCharacters);
        break;
    case TextBoxAttributes::kHex:
        SetInputRestrictions(inMaxLength, kHexCharacters);
        break;
    default:
        SetInputRestrictions(inMaxLength, {});
        break;
    }
}

// ---- Text ----

std::optional<std::int32_t> TextBox::ParseInteger(const std::string& inText, bool inHex)
{
    try
    {
        return static_cast<std::int32_t>(std::stoi(inText, nullptr, inHex ? 16 : 10));
    }
    catch (const std::invalid_argument&)
    {
        BREVONI_LOG("gui", CLog::kError,
                    "the text entered in textbox is non " << (inHex ? "hexa" : "") << "decimal : " << inText);
        return std::nullopt;
    }
    catch (const std::out_of_range&)
    {
        BREVONI_LOG("gui", CLog::kWarning, "the integer entered in textbox is too big : " << inText << ".");
        return -1;
    }
}

std::string TextBox::FormatInteger(std::int32_t inValue, bool inHex)
{
    if (!inHex)
        return std::to_string(inValue);
    return "0x" + juce::String::toHexString(static_cast<juce::uint32>(inValue)).toStdString();
}

std::string TextBox::FilterInputText(const std::string& inText, int inDataType)
{
    if (inText.empty())
        return {};
    if (IsIntegerType(inDataType))
    {
        const bool hex = inDataType == TextBoxAttributes::kHex;
        const auto value = ParseInteger(inText, hex);
        return value ? FormatInteger(*value, hex) : std::string();
    }
    juce::TextEditor::InputFilter* filter = mEditor.getInputFilter();
    if (filter == nullptr)
        return inText;
    // The whole text goes through the filter as if typed into an empty editor.
    juce::TextEditor empty;
    const juce::String filtered = filter->filterNewText(empty, juce::String::fromUTF8(inText.c_str()));
    // "." and ".." name folders, not files.
    if (inDataType == TextBoxAttributes::kFilename && filtered.containsOnly("."))
        return {};
    return filtered.toStdString();
}

void TextBox::ApplyText(const std::string& inText)
{
    const std::string before = GetText();
    const std::string filtered = FilterInputText(inText, mDataType);
    ADrawable::SetText(filtered);
    ShowInEditor(mEllipsizeText ? Ellipsize(filtered) : filtered);
    ShowTextWhileClosed(filtered);
    if (filtered == before)
        return;
    OnTextChanged();
    // A bound box may have shown a corrected value meanwhile, and told it.
    if (GetText() == filtered)
        FireTextChanged(filtered);
}

void TextBox::SetEditable(bool inEditable)
{
    mEditable = inEditable;
    mEditor.setEnabled(inEditable);
    enablementChanged();
}

void TextBox::CommitEditorText()
{
    ApplyText(mEditor.getText().toStdString());
}

void TextBox::SetTextBoxText(const std::string& inText)
{
    ApplyText(inText);
    mEditor.moveCaretToStartOfLine(false);
    mTooltip = GetText();
}

void TextBox::ShowInEditor(const std::string& inText)
{
    mEditor.setText(juce::String::fromUTF8(inText.c_str()), false);
}

void TextBox::ShowTextWhileClosed(const std::string& inText)
{
    if (!mHideEditorIfNotFocused || mEditorOpen)
        return;
    mEditor.setVisible(inText.empty());
    mTextDisplay = !inText.empty();
    repaint();
}

std::string TextBox::Ellipsize(const std::string& inText)
{
    const juce::Font font = EditorFont();
    const auto width = static_cast<float>(mEditor.getWidth());
    juce::String text = juce::String::fromUTF8(inText.c_str());
    bool cut = false;
    while (text.isNotEmpty() && std::ceil(font.getStringWidthFloat(text)) > width)
    {
        text = text.dropLastCharacters(1);
        cut = true;
    }
    if (!cut)
        return inText;
    if (text.length() >= 3)
        text = text.dropLastCharacters(3);
    return (text + "...").toStdString();
}

bool TextBox::IsShowingShortenedText() const
{
    return mEllipsizeText && mEditor.getText().toStdString() != GetText();
}

void TextBox::SetInputRestrictions(int inMaxLength, const juce::String& inAllowedCharacters)
{
    mEditor.setInputRestrictions(inMaxLength, inAllowedCharacters);
}

void TextBox::SetEmptyText(const std::string& inText)
{
    mEmptyText = inText;
    mEditor.setTextToShowWhenEmpty(juce::String::fromUTF8(inText.c_str()), mTextColour.withAlpha(kPlaceholderAlpha));
}

void TextBox::OnTextChanged()
{
    for (DeclarativeUI::ISmartComponentListener* listener : std::vector(mListeners.begin(), mListeners.end()))
        listener->OnTextValueChanged(this);
}

void TextBox::NotifyEditionEnded(bool inValidated)
{
    for (DeclarativeUI::ISmartComponentListener* listener : std::vector(mListeners.begin(), mListeners.end()))
        listener->OnTextEditionEnded(this, inValidated);
}

// ---- Editing state ----

void TextBox::OpenEditor(bool inOpen)
{
    mEditorOpen = inOpen;
    SetTextActive(inOpen);
    if (mHideEditorIfNotFocused)
    {
        const bool visible = inOpen || mEditor.isEmpty();
        mEditor.setVisible(visible);
        mTextDisplay = !visible;
    }
    if (!mTakesKeyboardFocus)
        return;
    if (inOpen)
    {
        if (isShowing())
            mEditor.grabKeyboardFocus();
        FollowEditorFocus();
        return;
    }
    mEditor.setHighlightedRegion({0, 0});
    FocusBox();
}

// Only a box on the screen can take the focus: JUCE ignores a grab from one that
// is not yet shown (a box built with its panel), and asserts on it.
void TextBox::FocusBox()
{
    const bool wanted = getWantsKeyboardFocus();
    if (isShowing())
    {
        setWantsKeyboardFocus(true);
        grabKeyboardFocus();
    }
    setWantsKeyboardFocus(wanted && isEnabled());
}

void TextBox::SetTextActive(bool inActive)
{
    if (inActive)
    {
        mBorderColour = mFocusedBorderColour;
        mEditor.setColour(juce::CaretComponent::caretColourId,
                          IsUnsetColour(mFocusedBorderColour) ? mTextColour : mFocusedBorderColour);
    }
    else
        mBorderColour = mNormalBorderColour;
    repaint();
}

void TextBox::MoveCaretToEnd()
{
    if (!mEditable || !IsEnabledWithAncestors())
        return;
    mEditor.moveCaretToEnd(false);
    repaint();
}

bool TextBox::EditorHasFocus() const
{
    return mEditor.hasKeyboardFocus(true);
}

// ---- Layout and look ----

juce::Font TextBox::EditorFont() const
{
    return GetPaintFont();
}

void TextBox::LayoutEditor()
{
    const juce::Rectangle<int> bounds = GetTextBox();
    mEditor.setBounds(bounds);
    if (!mEditor.isMultiLine())
    {
        const int fontHeight = static_cast<int>(EditorFont().getHeight());
        mEditor.setBorder(juce::BorderSize<int>(0));
        mEditor.setIndents(kEditorLeftIndent, (bounds.getHeight() - fontHeight) / 2);
    }
    mEditor.applyFontToAllText(EditorFont());
}

void TextBox::UpdateChildrenBounds()
{
    SmartComponent::UpdateChildrenBounds();
    LayoutEditor();
}

void TextBox::UpdateAfterChildrenLoading()
{
    mEditor.setBounds(GetTextBox());
    mEditor.setColour(juce::TextEditor::textColourId, mTextColour);
    if (!mEmptyText.empty())
        SetEmptyText(mEmptyText);
    if (mBorder)
        mNormalBorderColour = mBorderColour;
    else
        mNormalBorderColour = mBorderColour = juce::Colour(kUnsetColour);
    // On from now on, so that the focused colour can appear while editing.
    mBorder = true;
    mSavedBackgroundColour = mBgColour;
    enablementChanged();
    // A text given by the description is the box's first applied text.
    if (!GetText().empty() && mEditor.isEmpty())
    {
        ShowInEditor(mEllipsizeText ? Ellipsize(GetText()) : GetText());
        ShowTextWhileClosed(GetText());
    }
}

void TextBox::SetTextColour(juce::Colour inColour)
{
    SmartComponent::SetTextColour(inColour);
    mEditor.setColour(juce::TextEditor::textColourId, mTextColour);
    if (!mEmptyText.empty())
        SetEmptyText(mEmptyText);
    mEditor.applyColourToAllText(mTextColour);
    repaint();
}

void TextBox::SetFont(const juce::Font& inFont)
{
    SmartComponent::SetFont(inFont);
    mEditor.applyFontToAllText(EditorFont());
}

void TextBox::enablementChanged()
{
    mBgColour = mEditable && isEnabled() ? mSavedBackgroundColour : mDisabledBackgroundColour;
    SmartComponent::enablementChanged();
}

// ---- Mouse and focus ----

void TextBox::mouseDown(const juce::MouseEvent& inEvent)
{
    SmartComponent::mouseDown(inEvent);
    if (!mEditable || !IsEnabledWithAncestors())
        return;
    mEditor.grabKeyboardFocus();
    FollowEditorFocus();
    OpenEditor(!(mDontEditOnSimpleClick && !mEditorOpen));
    mEditor.mouseDown(inEvent.getEventRelativeTo(&mEditor));
    repaint();
}

void TextBox::mouseDrag(const juce::MouseEvent& inEvent)
{
    SmartComponent::mouseDrag(inEvent);
    if (mEditable && IsEnabledWithAncestors() && !mEditor.isReadOnly() && mEditor.isEnabled())
        mEditor.mouseDrag(inEvent.getEventRelativeTo(&mEditor));
}

void TextBox::mouseDoubleClick(const juce::MouseEvent& inEvent)
{
    SmartComponent::mouseDoubleClick(inEvent);
    if (!mEditable || !IsEnabledWithAncestors())
        return;
    mEditorOpen = true;
    SetTextActive(true);
    if (mHideEditorIfNotFocused)
    {
        mEditor.setVisible(true);
        mTextDisplay = false;
    }
    if (mTakesKeyboardFocus)
        mEditor.grabKeyboardFocus();
    FollowEditorFocus();
    mEditor.moveCaretToStartOfLine(false);
    mEditor.moveCaretToEnd(true);
    repaint();
}

void TextBox::mouseWheelMove(const juce::MouseEvent& inEvent, const juce::MouseWheelDetails& inWheel)
{
    // The editor hands an unused wheel to its parent, which is this box.
    if (mWheelGuard)
        return;
    juce::Component::mouseWheelMove(inEvent, inWheel);
    if (!mShowScrollbar)
        return;
    mWheelGuard = true;
    mEditor.mouseWheelMove(inEvent.getEventRelativeTo(&mEditor), inWheel);
    mWheelGuard = false;
}

void TextBox::focusGained(FocusChangeType inCause)
{
    if (inCause == focusChangedByTabKey || (inCause == focusChangedByMouseClick && isMouseOver(false)))
    {
        mEditor.grabKeyboardFocus();
        mEditor.moveCaretToEnd(false);
        FollowEditorFocus();
    }
}

void TextBox::focusOfChildComponentChanged(FocusChangeType /*inCause*/)
{
    FollowEditorFocus();
    const bool editing = mEditable && isEnabled() && EditorHasFocus();
    setWantsKeyboardFocus(!editing);
    SetTextActive(editing);
    if (!editing)
        mEditor.setHighlightedRegion({0, 0});
}

// The desktop polls the mouse for as long as any global listener is registered: the
// box listens only while its editor has the focus, the only time a press outside
// means anything to it. The caret too exists only then: JUCE's caret blinks on a
// timer of its own from its first placing on, focused or not, and a panel kept
// between openings would tick for every box that was ever laid out.
void TextBox::FollowEditorFocus()
{
    juce::Desktop& desktop = juce::Desktop::getInstance();
    const bool focused = EditorHasFocus();
    if (focused)
        desktop.addGlobalMouseListener(&mGlobalMouseHandler);
    else
        desktop.removeGlobalMouseListener(&mGlobalMouseHandler);
    if (mEditor.isCaretVisible() != focused && !mEditor.isReadOnly())
        mEditor.setCaretVisible(focused);
}

void TextBox::GlobalMouseHandler::mouseDown(const juce::MouseEvent& inEvent)
{
    if (inEvent.originalComponent == &mBox || !mBox.EditorHasFocus())
        return;
    // The focus change that follows commits the text and reports the edition.
    mBox.mClosedByOutsideClick = true;
    mBox.OpenEditor(false);
}

// ---- Editor events ----

void TextBox::textEditorTextChanged(juce::TextEditor& /*inEditor*/)
{
    if (mImmediateTextUpdate)
        CommitEditorText();
}

void TextBox::textEditorReturnKeyPressed(juce::TextEditor& /*inEditor*/)
{
    if (!mEditor.isEnabled() || mEditor.getReturnKeyStartsNewLine())
        return;
    CommitEditorText();
    OpenEditor(false);
    if (mReturnKeyPressed != nullptr)
        (*mReturnKeyPressed)();
    NotifyEditionEnded(true);
    for (DeclarativeUI::ISmartComponentListener* listener : std::vector(mListeners.begin(), mListeners.end()))
        listener->OnTextReturnKeyPressed(this);
}

void TextBox::textEditorEscapeKeyPressed(juce::TextEditor& /*inEditor*/)
{
    if (!mEditor.isEnabled())
        return;
    ShowInEditor(GetText());
    OpenEditor(false);
    OnTextChanged();
    if (mEscapeKeyPressed != nullptr)
        (*mEscapeKeyPressed)();
    NotifyEditionEnded(false);
}

void TextBox::textEditorFocusLost(juce::TextEditor& /*inEditor*/)
{
    const juce::Component* focused = juce::Component::getCurrentlyFocusedComponent();
    if (focused != this && focused != &mEditor)
        mEditorOpen = false;
    FollowEditorFocus();
    CommitEditorText();
    if (!mClosedByOutsideClick)
        return;
    mClosedByOutsideClick = false;
    NotifyEditionEnded(true);
}

// ---- Signals and slots ----

bool TextBox::RegisterSignalByName(const std::string& inName)
{
    if (inName == "ReturnKeyPressed")
        return MakeSignal(*this, inName, mReturnKeyPressed);
    if (inName == "EscapeKeyPressed")
        return MakeSignal(*this, inName, mEscapeKeyPressed);
    return SmartComponent::RegisterSignalByName(inName);
}

bool TextBox::RegisterSlotByName(const std::string& inName)
{
    if (inName == "SetTextBoxText")
        return RegisterSlot<void(const std::string&)>(inName,
                                                      [this](const std::string& inText) { SetTextBoxText(inText); });
    if (inName == "SetEditable")
        return RegisterSlot<void(int)>(inName, [this](int inValue) {
            if (inValue == 0)
            {
                CommitEditorText();
                OpenEditor(false);
            }
            mEditor.setEnabled(inValue != 0);
            mEditable = inValue != 0;
            enablementChanged();
        });
    if (inName == "OpenEditor")
        return RegisterSlot<void(int)>(inName, [this](int inValue) { OpenEditor(inValue != 0); });
    return SmartComponent::RegisterSlotByName(inName);
}
} // namespace Brevoni::JuceBrevoniLib
