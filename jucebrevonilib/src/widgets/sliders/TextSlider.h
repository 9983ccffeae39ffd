#pragma once

#include "widgets/sliders/ISlider.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace Brevoni::JuceBrevoniLib
{
// The slider that shows its value as text and takes a typed value: a press arms
// keyboard entry (idle -> armed), the first accepted character opens an inline
// editor over the text (armed -> editing), Return writes what was typed and
// Escape, a refused key or a press elsewhere go back to idle without writing.
class TextSlider : public ISlider, private juce::TextEditor::Listener
{
public:
    static constexpr const char* kElementName = "textslider";
    // What the editor accepts, and how many of them.
    static constexpr const char* kAcceptedCharacters = "-0.123456789";
    static constexpr int kMaxTypedCharacters = 6;

    // Order of the numbers that the item names of a discrete parameter are.
    enum NamesOrder : std::int32_t
    {
        kNamesUnordered = 0,
        kNamesIncreasing = 1,
        kNamesDecreasing = 2
    };

    TextSlider(const std::string& inName, const ISliderAttribute& inAttributes,
               DeclarativeUI::IParameterControllerGenerator* inGenerator, const ParamIds& inIds);
    ~TextSlider() override;

    // juce::Component / SmartComponent
    void mouseDown(const juce::MouseEvent& inEvent) override;
    void mouseDrag(const juce::MouseEvent& inEvent) override;
    void mouseUp(const juce::MouseEvent& inEvent) override;
    void mouseMove(const juce::MouseEvent& inEvent) override;
    void mouseDoubleClick(const juce::MouseEvent& inEvent) override;
    void mouseWheelMove(const juce::MouseEvent& inEvent, const juce::MouseWheelDetails& inWheel) override;
    void enablementChanged() override;
    bool keyPressed(const juce::KeyPress& inKey) override;
    void UpdateAfterChildrenLoading() override;
    void PaintComponent(juce::Graphics& ioGraphics) override;

    // ISlider
    void SetParamIdxToPaint(std::int64_t inIndex) override;
    void DrawValueSpan(juce::Graphics& ioGraphics, float inStart, float inLength, juce::Colour inColour,
                       juce::Colour inOverlay, bool inMirrored) override;
    void DrawValueMarker(juce::Graphics& ioGraphics, float inPosition, juce::Colour inColour,
                         juce::Colour inOverlay) override;
    // The marker with the text of a parameter's current value; kNoParamId texts the position.
    void DrawValueMarkerFor(juce::Graphics& ioGraphics, float inPosition, juce::Colour inColour,
                            juce::Colour inOverlay, std::uint32_t inParamId);
    // Throws CException for a malformed "text-for-value".
    void ReadViewAttributes(const XMLNode& inNode, UIBuildContext& ioContext) override;
    // Arms keyboard entry on a press; never takes the action over.
    bool GetEditedParamId(int inKind, const juce::MouseEvent& inEvent, std::uint32_t& ioParamId) override;

    // IViewControlled
    void ParamChanged(std::uint32_t inId) override;

    void SetEditing(bool inOn);
    void AnalyseValueNames();

    bool IsEntryArmed() const { return mEntryArmed; }
    bool IsEditing() const { return mEditing; }
    juce::TextEditor* GetEditor() const { return mEditor.get(); }
    const std::string& GetShownText() const { return mText; }
    bool NamesAreNumbers() const { return mNamesAreNumbers; }
    std::int32_t GetValueNamesOrder() const { return mValueNamesOrder; }

private:
    // juce::TextEditor::Listener
    void textEditorTextChanged(juce::TextEditor& ioEditor) override;
    void textEditorReturnKeyPressed(juce::TextEditor& ioEditor) override;
    void textEditorEscapeKeyPressed(juce::TextEditor& ioEditor) override;
    void textEditorFocusLost(juce::TextEditor& ioEditor) override;

    // The text of a parameter's current value, as the mapping shows it.
    std::string MappedText(std::uint32_t inParamId);
    std::string NumberText(float inValue) const;
    // The normalised value that typed text selects; false when it selects nothing.
    bool TypedValue(float inTyped, float& outValue);
    bool IsOwnEvent(const juce::MouseEvent& inEvent) const { return inEvent.eventComponent == this; }
    // Height of the area the value text and the frame use.
    int ValueHeight() const;
    void UpdateCursor();

    bool mDisplayMapping = true;
    bool mDisplayUnit = false;
    std::int32_t mPrecisionDisplayed = 3;
    std::unique_ptr<juce::TextEditor> mEditor;
    bool mEditing = false;
    bool mEntryArmed = false;
    bool mNamesAreNumbers = false;
    std::int32_t mValueNamesOrder = kNamesUnordered;
    std::map<float, std::string> mTextForValue;
    float mSpanHeight = 0.2f;
    bool mValueMarker = false;
    bool mListeningGlobally = false;
};
} // namespace Brevoni::JuceBrevoniLib
