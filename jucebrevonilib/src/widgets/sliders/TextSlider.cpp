#include "widgets/sliders/TextSlider.h"

#include "look/AColour.h"

#include "DeclarativeUI/smart/IParameterController.h"

#include "basictools/ArithmeticExpression.h"
#include "basictools/CException.h"
#include "basictools/description/UIBuilderUtils.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <iomanip>
#include <sstream>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
constexpr double kFloatMax = 3.40282e+38;

XMLNode* StyleOf(const XMLNode& inNode, const UIBuildContext& inContext)
{
    return GetPredefinedStyleNode(inNode.first_attribute("predefined-style"), inContext.mPredefinedStyles,
                                  inContext.mStringConstants);
}

// The leading decimal number of a text, 0 when it has none.
float LeadingNumber(const std::string& inText)
{
    return std::strtof(inText.c_str(), nullptr);
}

bool IsNumberName(const std::string& inName)
{
    return !inName.empty() && inName.find_first_not_of(TextSlider::kAcceptedCharacters) == std::string::npos;
}

// The item name at the parameter's current index; nothing for a parameter without names.
std::string ItemNameOf(const DeclarativeUI::IParameterController& inController)
{
    const std::vector<std::string> names = inController.GetItemNames();
    const std::int32_t index = inController.GetDiscreteIndex();
    if (index < 0 || static_cast<std::size_t>(index) >= names.size())
        return {};
    return names[static_cast<std::size_t>(index)];
}

// Editors that keep at most a few of the accepted characters.
class EntryFilter : public juce::TextEditor::InputFilter
{
public:
    juce::String filterNewText(juce::TextEditor& inEditor, const juce::String& inText) override
    {
        const juce::String kept = inText.retainCharacters(TextSlider::kAcceptedCharacters);
        const int room = TextSlider::kMaxTypedCharacters - inEditor.getTotalNumChars()
                         + inEditor.getHighlightedRegion().getLength();
        return kept.substring(0, std::max(room, 0));
    }
};
} // namespace

TextSlider::TextSlider(const std::string& inName, const ISliderAttribute& inAttributes,
                       DeclarativeUI::IParameterControllerGenerator* inGenerator, const ParamIds& inIds)
    : ISlider(inName, inAttributes, inGenerator, inIds)
{
}

TextSlider::~TextSlider()
{
    if (mListeningGlobally)
        juce::Desktop::getInstance().removeGlobalMouseListener(this);
    if (mEditor != nullptr)
        mEditor->removeListener(this);
}

void TextSlider::ReadViewAttributes(const XMLNode& inNode, UIBuildContext& ioContext)
{
    const XMLNode* style = StyleOf(inNode, ioContext);
    mDisplayMapping = GetBoolAttributeOrDefault("display-mapping", &inNode, style, true, ioContext);
    if (mDisplayMapping)
        mDisplayUnit = GetBoolAttributeOrDefault("display-unit", &inNode, style, false, ioContext);
    mPrecisionDisplayed = GetIntAttribute("precision-displayed", &inNode, style, 3, ioContext, INT_MAX);
    const std::string name = getName().toStdString();
    for (const XMLAttribute* attribute = inNode.first_attribute("text-for-value"); attribute != nullptr;
         attribute = attribute->next_attribute("text-for-value"))
    {
        const std::string text(attribute->value(), attribute->value_size());
        const std::size_t separator = text.find(';');
        if (separator == std::string::npos)
            BREVONI_THROW(std::string("text-for-value") + " attribute malformed in " + name
                          + ". Should be 'value_in_float;text'.");
        const double value = ArithmeticExpression::evaluate(text.substr(0, separator), ioContext.mNumericConstants);
        mTextForValue[static_cast<float>(value)] = text.substr(separator + 1);
    }
    mSpanHeight
        = static_cast<float>(GetDoubleAttribute("span-height", &inNode, style, mSpanHeight, ioContext, kFloatMax));
    if (const XMLAttribute* marker = GetAttributeNode("value-marker", &inNode, style))
        mValueMarker = GetBoolAttributeWithConstants(marker, name, ioContext.mNumericConstants);
}

void TextSlider::UpdateAfterChildrenLoading()
{
    RegisterSlot<void(int)>("DisplayMapping", [this](int inOn) {
        mDisplayMapping = inOn > 0;
        ParamChanged(GetPaintedParamId());
    });
    ISlider::UpdateAfterChildrenLoading();
    UpdateCursor();
    if (mEditor != nullptr)
        removeChildComponent(mEditor.get());
    mEditor = std::make_unique<juce::TextEditor>(juce::String(), juce::juce_wchar(0));
    mEditor->addListener(this);
    addChildComponent(mEditor.get());
    SetEditing(false);
    mEditor->setInputFilter(new EntryFilter(), true);
    mEditor->setColour(juce::TextEditor::backgroundColourId, juce::Colour(kUnsetColour));
    for (const int id : {static_cast<int>(juce::TextEditor::textColourId), static_cast<int>(juce::TextEditor::highlightColourId),
                         static_cast<int>(juce::TextEditor::outlineColourId),
                         static_cast<int>(juce::CaretComponent::caretColourId)})
        mEditor->setColour(id, mTextColour);
    mEditor->setColour(juce::TextEditor::highlightedTextColourId, mBgColour);
    mEditor->setFont(GetPaintFont());
    AnalyseValueNames();
    if (mValueMarker && getHeight() > 0)
        mTextRelBounds = {0.0f, 0.0f, 1.0f,
                          static_cast<float>((getHeight() + 1) / 2) / static_cast<float>(getHeight())};
}

void TextSlider::UpdateCursor()
{
    setMouseCursor(IsEnabledWithAncestors() ? juce::MouseCursor::UpDownResizeCursor
                                            : juce::MouseCursor::NormalCursor);
}

void TextSlider::enablementChanged()
{
    UpdateCursor();
    ISlider::enablementChanged();
}

// Value texts

std::string TextSlider::NumberText(float inValue) const
{
    std::ostringstream text;
    text << std::fixed << std::setprecision(std::max(mPrecisionDisplayed, 0)) << inValue;
    return text.str();
}

std::string TextSlider::MappedText(std::uint32_t inParamId)
{
    DeclarativeUI::IParameterController& controller = ControllerOf(inParamId);
    if (controller.IsDiscrete())
        return ItemNameOf(controller);
    std::string text = GetValueString(inParamId);
    const std::string unit = controller.GetUnit();
    if (mDisplayUnit && !unit.empty())
        text += " " + unit;
    return text;
}

void TextSlider::ParamChanged(std::uint32_t inId)
{
    ISlider::ParamChanged(inId);
    if (inId != GetPaintedParamId())
        return;
    const float value = GetDisplayValue(inId);
    if (!mDisplayMapping)
        SetText(NumberText(value));
    else if (const auto fixed = mTextForValue.find(value); fixed != mTextForValue.end())
        SetText(fixed->second);
    else
        SetText(MappedText(inId));
    repaint();
}

void TextSlider::SetParamIdxToPaint(std::int64_t inIndex)
{
    ISlider::SetParamIdxToPaint(inIndex);
    AnalyseValueNames();
    ParamChanged(GetPaintedParamId());
}

void TextSlider::AnalyseValueNames()
{
    mValueNamesOrder = kNamesUnordered;
    mNamesAreNumbers = false;
    DeclarativeUI::IParameterController& controller = ControllerOf(GetPaintedParamId());
    const std::vector<std::string> names = controller.GetItemNames();
    if (!controller.IsDiscrete() || names.empty())
        return;
    mNamesAreNumbers = IsNumberName(names.front());
    bool increasing = true;
    bool decreasing = true;
    const std::size_t count
        = std::min(names.size(), static_cast<std::size_t>(std::max(controller.GetItemCount(), 0)));
    for (std::size_t index = 1; index < count && mNamesAreNumbers; ++index)
    {
        mNamesAreNumbers = IsNumberName(names[index]);
        if (!mNamesAreNumbers)
            break;
        const float previous = LeadingNumber(names[index - 1]);
        const float current = LeadingNumber(names[index]);
        increasing = increasing && previous < current;
        decreasing = decreasing && previous > current;
    }
    if (increasing)
        mValueNamesOrder = kNamesIncreasing;
    else if (decreasing)
        mValueNamesOrder = kNamesDecreasing;
}

// Painting

int TextSlider::ValueHeight() const
{
    return mValueMarker ? (getHeight() + 1) / 2 : getHeight();
}

void TextSlider::PaintComponent(juce::Graphics& ioGraphics)
{
    DeclarativeUI::SmartComponent::PaintComponent(ioGraphics);
    const auto width = static_cast<float>(getWidth());
    const auto height = static_cast<float>(ValueHeight());
    if (mEntryArmed && !mEditing && mCornerFlags == 0)
    {
        const float c = 0.15f * height;
        juce::Path brackets;
        const auto corner = [&](juce::Point<float> inA, juce::Point<float> inB, juce::Point<float> inC) {
            brackets.startNewSubPath(inA);
            brackets.lineTo(inB);
            brackets.lineTo(inC);
        };
        corner({0.0f, c}, {0.0f, 0.0f}, {c, 0.0f});
        corner({width - c, 0.0f}, {width, 0.0f}, {width, c});
        corner({width, height - c}, {width, height}, {width - c, height});
        corner({c, height}, {0.0f, height}, {0.0f, height - c});
        ioGraphics.setColour(mTextColour);
        ioGraphics.strokePath(brackets, juce::PathStrokeType(1.0f));
    }
    const juce::Colour overlay = GetLearnOverlayColour();
    if (overlay.getAlpha() != 0)
    {
        ioGraphics.setColour(overlay);
        ioGraphics.fillRect(0.0f, 0.0f, width, height);
    }
    if (!IsEnabledWithAncestors() && mDisabledVeilColour.getAlpha() != 0)
    {
        ioGraphics.setColour(mDisabledVeilColour);
        ioGraphics.fillRect(0.0f, 0.0f, width, height);
    }
}

// The bar grows from the centre whatever the start.
void TextSlider::DrawValueSpan(juce::Graphics& ioGraphics, float /*inStart*/, float inLength, juce::Colour inColour,
                               juce::Colour inOverlay, bool inMirrored)
{
    ioGraphics.setColour(inColour.overlaidWith(inOverlay));
    const auto fullHeight = static_cast<float>(getHeight());
    const float centre = static_cast<float>(getWidth()) * 0.5f;
    const auto bar = [&](float inExtent, float inHeight) {
        ioGraphics.fillRect(juce::Rectangle<float>(inExtent >= 0.0f ? centre : centre + inExtent,
                                                   fullHeight - inHeight - 1.0f, std::abs(inExtent), inHeight));
    };
    bar((centre - 1.0f) * inLength, fullHeight * mSpanHeight);
    if (inMirrored)
        bar((1.0f - centre) * inLength, 0.5f * mSpanHeight * fullHeight);
}

void TextSlider::DrawValueMarker(juce::Graphics& ioGraphics, float inPosition, juce::Colour inColour,
                                 juce::Colour inOverlay)
{
    DrawValueMarkerFor(ioGraphics, inPosition, inColour, inOverlay, DeclarativeUI::kNoParamId);
}

void TextSlider::DrawValueMarkerFor(juce::Graphics& ioGraphics, float inPosition, juce::Colour inColour,
                                    juce::Colour inOverlay, std::uint32_t inParamId)
{
    if (!mValueMarker)
        return;
    const std::string text = mDisplayMapping && inParamId != DeclarativeUI::kNoParamId ? MappedText(inParamId)
                                                                                      : NumberText(inPosition);
    ioGraphics.setFont(GetPaintFont());
    ioGraphics.setColour(inColour.overlaidWith(inOverlay));
    const int half = getHeight() / 2;
    ioGraphics.drawText(juce::String(text), juce::Rectangle<float>(0.0f, static_cast<float>(half),
                                                                   static_cast<float>(getWidth()),
                                                                   static_cast<float>(half)),
                        juce::Justification(mJustification), true);
}

// Typed entry

bool TextSlider::GetEditedParamId(int inKind, const juce::MouseEvent& /*inEvent*/, std::uint32_t& /*ioParamId*/)
{
    if (inKind != kActionPress || (mEntryArmed && hasKeyboardFocus(true)) || mEditor == nullptr)
        return false;
    mEditor->clear();
    setWantsKeyboardFocus(true);
    grabKeyboardFocus();
    mEntryArmed = true;
    if (!mListeningGlobally)
        juce::Desktop::getInstance().addGlobalMouseListener(this);
    mListeningGlobally = true;
    repaint();
    return false;
}

void TextSlider::mouseDown(const juce::MouseEvent& inEvent)
{
    if (IsOwnEvent(inEvent))
        ISlider::mouseDown(inEvent);
    else if (inEvent.eventComponent != mEditor.get())
        SetEditing(false);
}

void TextSlider::mouseDrag(const juce::MouseEvent& inEvent)
{
    if (IsOwnEvent(inEvent))
        ISlider::mouseDrag(inEvent);
}

void TextSlider::mouseUp(const juce::MouseEvent& inEvent)
{
    if (IsOwnEvent(inEvent))
        ISlider::mouseUp(inEvent);
}

void TextSlider::mouseMove(const juce::MouseEvent& inEvent)
{
    if (IsOwnEvent(inEvent))
        ISlider::mouseMove(inEvent);
}

void TextSlider::mouseDoubleClick(const juce::MouseEvent& inEvent)
{
    if (IsOwnEvent(inEvent))
        ISlider::mouseDoubleClick(inEvent);
}

void TextSlider::mouseWheelMove(const juce::MouseEvent& inEvent, const juce::MouseWheelDetails& inWheel)
{
    if (IsOwnEvent(inEvent))
        ISlider::mouseWheelMove(inEvent, inWheel);
}

bool TextSlider::keyPressed(const juce::KeyPress& inKey)
{
    if (!mEntryArmed || mEditing || mEditor == nullptr)
        return false;
    const juce::juce_wchar character = inKey.getTextCharacter();
    const bool accepted = (character != 0 && juce::String(kAcceptedCharacters).containsChar(character))
                          || inKey == juce::KeyPress::escapeKey
                          || (inKey.getKeyCode() == juce::KeyPress::returnKey
                              && !inKey.getModifiers().isAnyModifierKeyDown());
    if (accepted)
        return mEditor->keyPressed(inKey);
    SetEditing(false);
    return false;
}

void TextSlider::textEditorTextChanged(juce::TextEditor& ioEditor)
{
    if (!mEntryArmed || mEditing)
        return;
    ioEditor.setBounds(GetTextBox().withPosition(0, 0).withSize(getWidth(), ValueHeight()));
    const juce::Font font = GetPaintFont();
    ioEditor.applyFontToAllText(font.withHeight(std::min(font.getHeight(), static_cast<float>(ioEditor.getHeight() + 2))));
    SetEditing(true);
}

bool TextSlider::TypedValue(float inTyped, float& outValue)
{
    DeclarativeUI::IParameterController& controller = ControllerOf(GetPaintedParamId());
    if (!controller.IsDiscrete())
    {
        outValue = mMapping.PlainToNormalized(inTyped);
        return true;
    }
    const std::int32_t count = controller.GetItemCount();
    const auto toValue = [count](std::size_t inIndex) {
        return count > 1 ? static_cast<float>(inIndex) / static_cast<float>(count - 1) : 0.0f;
    };
    const std::vector<std::string> names = controller.GetItemNames();
    if (!mNamesAreNumbers || names.empty())
    {
        outValue = toValue(static_cast<std::size_t>(std::max(std::trunc(inTyped), 0.0f)));
        return true;
    }
    for (std::size_t index = 0; index < names.size(); ++index)
    {
        const float number = LeadingNumber(names[index]);
        const bool found = mValueNamesOrder == kNamesIncreasing   ? number >= inTyped
                           : mValueNamesOrder == kNamesDecreasing ? number <= inTyped
                                                                  : number == inTyped;
        if (found)
        {
            outValue = toValue(index);
            return true;
        }
    }
    if (mValueNamesOrder == kNamesUnordered)
        return false;
    outValue = toValue(names.size() - 1);
    return true;
}

void TextSlider::textEditorReturnKeyPressed(juce::TextEditor& ioEditor)
{
    if (!mEditing)
        return;
    float value = 0.0f;
    if (!TypedValue(LeadingNumber(ioEditor.getText().toStdString()), value))
        return;
    SetValue(value);
    SetEditing(false);
}

void TextSlider::textEditorEscapeKeyPressed(juce::TextEditor& /*ioEditor*/)
{
    SetEditing(false);
}

void TextSlider::textEditorFocusLost(juce::TextEditor& /*ioEditor*/)
{
    SetEditing(false);
}

void TextSlider::SetEditing(bool inOn)
{
    mEditing = inOn;
    mTextDisplay = !inOn;
    if (mEditor != nullptr)
    {
        mEditor->setWantsKeyboardFocus(inOn);
        mEditor->setVisible(inOn);
        mEditor->setInterceptsMouseClicks(inOn, inOn);
        mEditor->setCaretVisible(inOn);
        if (inOn)
        {
            setWantsKeyboardFocus(false);
            mEditor->grabKeyboardFocus();
        }
        else
            mEditor->clear();
    }
    if (!inOn)
    {
        if (mListeningGlobally)
            juce::Desktop::getInstance().removeGlobalMouseListener(this);
        mListeningGlobally = false;
        mEntryArmed = false;
    }
    repaint();
}
} // namespace Brevoni::JuceBrevoniLib
