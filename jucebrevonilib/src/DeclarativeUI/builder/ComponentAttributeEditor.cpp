#include "DeclarativeUI/builder/ComponentAttributeEditor.h"

#include "look/AColour.h"

namespace Brevoni::JuceBrevoniLib::DeclarativeUI
{
namespace
{
constexpr int kHeight = 30;
constexpr int kEditorY = 5;
constexpr int kEditorHeight = 20;
} // namespace

ComponentAttributeEditor::ComponentAttributeEditor(const std::string& inName, int inWidth, int inLabelWidth)
    : SmartComponent(inName), mLabel(std::make_unique<SmartComponent>(inName + "_label"))
{
    setSize(inWidth, kHeight);
    mLabel->setBounds(0, 0, inLabelWidth, kHeight);
    mLabel->SetText(inName);
    mLabel->SetTextColour(AColour::GetInstance()->GetColour("popupmenu-text"));
    mEditor.setBounds(inLabelWidth, kEditorY, inWidth - inLabelWidth, kEditorHeight);
    addAndMakeVisible(*mLabel);
    addAndMakeVisible(mEditor);
}

ComponentAttributeEditor::~ComponentAttributeEditor()
{
    removeAllChildren();
}
} // namespace Brevoni::JuceBrevoniLib::DeclarativeUI
