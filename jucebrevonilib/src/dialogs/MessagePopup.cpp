#include "dialogs/MessagePopup.h"

#include "DeclarativeUI/builder/ComponentRegistry.h"
#include "DeclarativeUI/builder/UIBuilder.h"
#include "widgets/buttons/Button.h"

#include "basictools/CException.h"
#include "basictools/CLog.h"
#include "basictools/description/UIBuilderUtils.h"

#include <algorithm>
#include <stdexcept>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
constexpr const char* kPopupWord = "MessagePopup";
// The share of the popup's chrome the message keeps around its text.
constexpr float kMessageMargin = 0.15f;

std::string PrefixOf(const std::string& inName)
{
    const std::size_t found = inName.rfind(kPopupWord);
    if (found == std::string::npos)
        BREVONI_THROW(std::string("Popup title must have the format \"<some optional string> ") + kPopupWord + "\"");
    return inName.substr(0, found);
}
} // namespace

MessagePopup::MessagePopup(const std::string& inName, bool inDarkening)
    : ATopLevelComponent(inName, true, false, inDarkening, true, true), mPrefix(PrefixOf(inName))
{
}

MessagePopup::~MessagePopup()
{
    for (ButtonEntry& entry : mButtons)
        if (entry.mButton != nullptr)
            entry.mButton->RemoveListener(this);
}

void MessagePopup::RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry)
{
    ioRegistry.Register("message-popup",
                        [](DeclarativeUI::ComponentCreation& ioCreation) -> DeclarativeUI::SmartComponent* {
                            const bool darkening = GetBoolAttributeOrDefault(
                                "darkening-parent", &ioCreation.mElement, nullptr, true,
                                ioCreation.mBuilder.GetContext());
                            return new MessagePopup(ioCreation.mTitle, darkening);
                        });
}

Button* MessagePopup::FindButton(const std::string& inSuffix) const
{
    return dynamic_cast<Button*>(GetChild(mPrefix + kPopupWord + inSuffix, true));
}

void MessagePopup::UpdateAfterChildrenLoading()
{
    ATopLevelComponent::UpdateAfterChildrenLoading();
    mTitle = FindButton(" Title");
    mMessage = GetChild(mPrefix + kPopupWord + " Message", true);
    if (mTitle == nullptr || mMessage == nullptr)
        BREVONI_THROW("Missing mandatory button in MessagePopup");
    mChromeHeight = getHeight() - mMessage->getHeight();
    mCheckbox = FindButton(" Checkbox");
    mCheckboxText = GetChild(mPrefix + kPopupWord + " Checkbox Text", true);
    for (int i = 0; i < kButtonCount; ++i)
    {
        ButtonEntry& entry = mButtons[std::size_t(i)];
        entry.mButton = FindButton(" Buttons " + std::to_string(i + 1));
        if (entry.mButton != nullptr)
            entry.mButton->AddListener(this);
    }
    Reset();
}

void MessagePopup::UpdateChildrenBounds()
{
    if (mResizing)
        return;
    ATopLevelComponent::UpdateChildrenBounds();
    mChromeHeight = getHeight() - (mMessage != nullptr ? mMessage->getHeight() : 0);
}

// ---- Content ----

void MessagePopup::Reset()
{
    if (mTitle != nullptr)
    {
        mTitle->SetText("Info");
        mTitle->SetIconText(kInfoIcon);
    }
    SetMessage("");
    SetButton(0, "Ok", [] {}, true);
    SetButton(1, "", [] {}, true);
    SetButton(2, "", [] {}, true);
    mCheckboxShown = false;
    if (mCheckbox != nullptr)
        mCheckbox->setVisible(false);
    if (mCheckboxText != nullptr)
    {
        mCheckboxText->setVisible(false);
        mCheckboxText->SetText("");
    }
    mCheckboxCallback = [] {};
    mCheckboxButtons.clear();
    bool firstPresent = true;
    for (ButtonEntry& entry : mButtons)
    {
        if (entry.mButton == nullptr)
            continue;
        if (!firstPresent)
            entry.mButton->SwitchToNotVisible("");
        firstPresent = false;
    }
}

void MessagePopup::SetTitle(const std::string& inText)
{
    if (mTitle != nullptr)
        mTitle->SetText(inText);
}

void MessagePopup::SetMessage(const std::string& inText)
{
    if (mMessage == nullptr)
        return;
    mMessage->SetMultiline();
    mMessage->SetText(inText);
    ResizeToMessage(inText);
}

void MessagePopup::SetButton(int inIndex, const std::string& inText, Callback inCallback, bool inVisible)
{
    if (inIndex < 0 || inIndex >= kButtonCount)
        throw std::out_of_range("MessagePopup has no button " + std::to_string(inIndex));
    ButtonEntry& entry = mButtons[std::size_t(inIndex)];
    if (entry.mButton == nullptr)
        return;
    entry.mButton->SetText(inText);
    entry.mButton->SwitchToVisible("");
    entry.mButton->setVisible(inVisible);
    entry.mCallback = std::move(inCallback);
    entry.mClosesAfterClick = true;
}

void MessagePopup::SetCheckbox(const std::string& inText, Callback inCallback, std::vector<int> inButtons)
{
    if (mCheckbox == nullptr || mCheckboxText == nullptr)
    {
        BREVONI_LOG("gui", CLog::kWarning, "Trying to use a checkbox in a popup that does not have it.");
        return;
    }
    mCheckboxShown = true;
    mCheckboxText->SetText(inText);
    mCheckboxCallback = std::move(inCallback);
    mCheckboxButtons = std::move(inButtons);
    mCheckbox->setVisible(true);
    mCheckboxText->setVisible(true);
    mCheckbox->SetToggleState(false);
}

// ---- Size ----

// The height of the glyph boxes of the text laid out as the message draws it.
float MessagePopup::MeasureMessage(const std::string& inText) const
{
    const juce::Font font = mMessage->GetScaledFont();
    juce::GlyphArrangement glyphs;
    glyphs.addJustifiedText(font, juce::String::fromUTF8(inText.c_str()), 0.0f, 0.0f,
                            static_cast<float>(mMessage->getWidth()),
                            juce::Justification(mMessage->GetJustification()));
    juce::Rectangle<float> bounds;
    for (int i = 0; i < glyphs.getNumGlyphs(); ++i)
    {
        const juce::PositionedGlyph& glyph = glyphs.getGlyph(i);
        const juce::Rectangle<float> box(glyph.getLeft(), glyph.getBaselineY() - font.getAscent(),
                                         glyph.getRight() - glyph.getLeft(), font.getHeight());
        bounds = i == 0 ? box : bounds.getUnion(box);
    }
    return bounds.getHeight();
}

void MessagePopup::RecordBounds(DeclarativeUI::SmartComponent& ioChild)
{
    if (DeclarativeUI::SmartComponent* parent = ioChild.GetParentSmartComponent())
        parent->SetChildRelativeBounds(&ioChild, ioChild.getX(), ioChild.getY(), ioChild.getWidth(),
                                       ioChild.getHeight());
}

void MessagePopup::ResizeToMessage(const std::string& inText)
{
    if (mMessage == nullptr)
        return;
    mResizing = true;
    const int messageHeight = static_cast<int>(MeasureMessage(inText) + kMessageMargin * float(mChromeHeight));
    const juce::Font font = mMessage->GetScaledFont();
    mMessage->SetHeight(messageHeight);
    mMessage->SetFont(font);
    std::array<int, kButtonCount> fromBottom{};
    for (std::size_t i = 0; i < mButtons.size(); ++i)
        if (mButtons[i].mButton != nullptr)
            fromBottom[i] = getHeight() - mButtons[i].mButton->getY();
    const int height = mChromeHeight + messageHeight;
    setSize(getWidth(), height);
    RecordBounds(*this);
    ResizeDrawables();
    RecordBounds(*mMessage);
    for (std::size_t i = 0; i < mButtons.size(); ++i)
    {
        if (Button* button = mButtons[i].mButton)
        {
            button->setTopLeftPosition(button->getX(), height - fromBottom[i]);
            RecordBounds(*button);
        }
    }
    // A popup without width has no proportions to keep.
    SetHeightRatio(getWidth() > 0 ? float(height) / float(getWidth()) : 0.0f);
    mResizing = false;
    repaint();
}

// ---- Clicks ----

void MessagePopup::onSmartComponentClicked(DeclarativeUI::SmartComponent* inComponent,
                                           const juce::MouseEvent& /*inEvent*/)
{
    int clicked = kButtonCount;
    bool close = true;
    for (int i = 0; i < kButtonCount; ++i)
    {
        const ButtonEntry& entry = mButtons[std::size_t(i)];
        if (entry.mButton == nullptr || entry.mButton != inComponent)
            continue;
        clicked = i;
        close = entry.mClosesAfterClick;
        // The callback may set the popup up again and so replace itself.
        const Callback callback = entry.mCallback;
        if (callback)
            callback();
        break;
    }
    if (mCheckboxShown && mCheckbox != nullptr && mCheckbox->GetToggleState()
        && std::find(mCheckboxButtons.begin(), mCheckboxButtons.end(), clicked) != mCheckboxButtons.end())
    {
        const Callback callback = mCheckboxCallback;
        if (callback)
            callback();
    }
    if (close)
        SwitchToNotVisible("");
}
} // namespace Brevoni::JuceBrevoniLib
