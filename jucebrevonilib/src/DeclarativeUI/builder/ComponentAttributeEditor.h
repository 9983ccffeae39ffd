#pragma once

#include "DeclarativeUI/smart/SmartComponent.h"

#include <memory>
#include <string>

namespace Brevoni::JuceBrevoniLib::DeclarativeUI
{
// One labelled text field of the layout tools, named after the attribute it edits.
class ComponentAttributeEditor : public SmartComponent
{
public:
    static constexpr int kDefaultWidth = 80;
    static constexpr int kDefaultLabelWidth = 30;

    explicit ComponentAttributeEditor(const std::string& inName, int inWidth = kDefaultWidth,
                                      int inLabelWidth = kDefaultLabelWidth);
    ~ComponentAttributeEditor() override;

    juce::TextEditor& GetTextEditor() { return mEditor; }
    std::string GetEditedText() const { return mEditor.getText().toStdString(); }
    void SetEditedText(const std::string& inText) { mEditor.setText(inText, false); }

private:
    std::unique_ptr<SmartComponent> mLabel;
    juce::TextEditor mEditor;
};
} // namespace Brevoni::JuceBrevoniLib::DeclarativeUI
