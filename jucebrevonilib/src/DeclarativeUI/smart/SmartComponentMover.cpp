#include "DeclarativeUI/smart/SmartComponentMover.h"

#include "basictools/ArithmeticExpression.h"
#include "basictools/CLog.h"

#include <algorithm>
#include <cmath>

namespace Brevoni::JuceBrevoniLib::DeclarativeUI
{
namespace
{
constexpr int kPanelHeight = 30;
constexpr int kTitleWidth = 180;
constexpr int kTitleLabelWidth = 150;

// Inside the parent: never below 0, never past the parent's edge minus the size.
int Limit(int inPosition, int inParentSize, int inSize)
{
    return std::max(std::min(inPosition, inParentSize - inSize), 0);
}

int ReadInteger(const std::string& inText)
{
    return static_cast<int>(std::trunc(ArithmeticExpression::evaluate(inText, {})));
}
} // namespace

SmartComponentMover::SmartComponentMover(const std::string& inName)
    : ISmartComponentListener(inName), SmartComponent(inName)
{
    mEditors[kTitle] = std::make_unique<ComponentAttributeEditor>("title", kTitleWidth, kTitleLabelWidth);
    mEditors[kX] = std::make_unique<ComponentAttributeEditor>("x");
    mEditors[kY] = std::make_unique<ComponentAttributeEditor>("y");
    mEditors[kWidth] = std::make_unique<ComponentAttributeEditor>("w");
    mEditors[kHeight] = std::make_unique<ComponentAttributeEditor>("h");
    int x = 0;
    for (auto& editor : mEditors)
    {
        const int width = std::max(ComponentAttributeEditor::kDefaultWidth, editor->getWidth());
        editor->setBounds(x, 0, width, kPanelHeight);
        addAndMakeVisible(*editor);
        editor->GetTextEditor().addListener(this);
        x += width;
    }
    setSize(x, kPanelHeight);
    UpdateEditors();
}

SmartComponentMover::~SmartComponentMover()
{
    ClearSelection();
    for (auto& editor : mEditors)
        editor->GetTextEditor().removeListener(this);
    removeAllChildren();
}

void SmartComponentMover::OnComponentMouseDown(SmartComponent* inComponent, const juce::MouseEvent& inEvent)
{
    if (inEvent.mods.isAltDown())
        Select(inComponent);
    else
        ClearSelection();
    UpdateEditors();
}

void SmartComponentMover::Select(SmartComponent* inComponent)
{
    if (SmartComponent* previous = mSelected.getComponent())
    {
        previous->SetHighlighted(false);
        previous->repaint();
    }
    mSelected = inComponent;
    inComponent->SetHighlighted(true);
    inComponent->repaint();
    setWantsKeyboardFocus(true);
    // Only a panel on the screen can take the focus (not so while the view is hidden).
    if (isShowing())
        grabKeyboardFocus();
    mSavedX = inComponent->getX();
    mSavedY = inComponent->getY();
}

void SmartComponentMover::ClearSelection()
{
    if (SmartComponent* selected = mSelected.getComponent())
    {
        selected->SetHighlighted(false);
        selected->repaint();
    }
    mSelected = nullptr;
    setWantsKeyboardFocus(false);
}

void SmartComponentMover::OnComponentMouseDrag(SmartComponent* inComponent, const juce::MouseEvent& inEvent)
{
    SmartComponent* parent = inComponent->GetParentSmartComponent();
    if (!inEvent.mods.isAltDown() || parent == nullptr)
        return;
    int x = std::min(mSavedX + juce::roundToInt(float(inEvent.getDistanceFromDragStartX())),
                     parent->getWidth() - inComponent->getWidth());
    int y = std::min(mSavedY + juce::roundToInt(float(inEvent.getDistanceFromDragStartY())),
                     parent->getHeight() - inComponent->getHeight());
    x = x < 1 ? 0 : x;
    y = y < 1 ? 0 : y;
    inComponent->setBounds(x, y, inComponent->getWidth(), inComponent->getHeight());
    parent->SetChildRelativeBounds(inComponent, x, y, inComponent->getWidth(), inComponent->getHeight());
    UpdateEditors();
}

void SmartComponentMover::OnComponentDeleted(SmartComponent* inComponent)
{
    if (inComponent == mSelected.getComponent())
        mSelected = nullptr;
}

bool SmartComponentMover::keyPressed(const juce::KeyPress& inKey)
{
    if (mSelected == nullptr)
        return false;
    const int code = inKey.getKeyCode();
    if (code == juce::KeyPress::leftKey)
        MoveSelection(-1, 0);
    else if (code == juce::KeyPress::rightKey)
        MoveSelection(1, 0);
    else if (code == juce::KeyPress::upKey)
        MoveSelection(0, -1);
    else if (code == juce::KeyPress::downKey)
        MoveSelection(0, 1);
    else
        return false;
    return true;
}

void SmartComponentMover::MoveSelection(int inX, int inY)
{
    SmartComponent* selected = mSelected.getComponent();
    juce::Component* parent = selected->getParentComponent();
    if (parent == nullptr)
        return;
    const int x = Limit(selected->getX() + inX, parent->getWidth(), selected->getWidth());
    const int y = Limit(selected->getY() + inY, parent->getHeight(), selected->getHeight());
    selected->setTopLeftPosition(x, y);
    if (SmartComponent* smartParent = selected->GetParentSmartComponent())
        smartParent->SetChildRelativeBounds(selected, x, y, selected->getWidth(), selected->getHeight());
    UpdateEditors();
}

// Typed text comes straight from the keyboard: a bad expression is logged and the
// component stays where it is, since nothing may throw into the message loop.
void SmartComponentMover::textEditorReturnKeyPressed(juce::TextEditor& /*inEditor*/)
{
    if (mSelected == nullptr)
        return;
    try
    {
        ApplyTypedBounds();
    }
    catch (const std::exception& inError)
    {
        BREVONI_LOG("gui", CLog::kError, "Bounds not applied to " << mSelected->getName() << ": " << inError.what());
    }
}

// The parent's recorded bounds are left alone: a later re-layout of the parent
// places the component again where the description put it.
void SmartComponentMover::ApplyTypedBounds()
{
    const int x = ReadInteger(mEditors[kX]->GetEditedText());
    const int y = ReadInteger(mEditors[kY]->GetEditedText());
    const int width = ReadInteger(mEditors[kWidth]->GetEditedText());
    const int height = ReadInteger(mEditors[kHeight]->GetEditedText());
    mSelected->setBounds(x, y, width, height);
}

void SmartComponentMover::UpdateEditors()
{
    SmartComponent* selected = mSelected.getComponent();
    if (selected == nullptr)
    {
        mEditors[kTitle]->SetEditedText("Undefined");
        for (std::size_t field = kX; field < kFieldCount; ++field)
            mEditors[field]->SetEditedText("");
        return;
    }
    mEditors[kTitle]->SetEditedText(selected->getName().toStdString());
    const juce::Rectangle<int> bounds = selected->getBounds();
    mEditors[kX]->SetEditedText(std::to_string(bounds.getX()));
    mEditors[kY]->SetEditedText(std::to_string(bounds.getY()));
    mEditors[kWidth]->SetEditedText(std::to_string(bounds.getWidth()));
    mEditors[kHeight]->SetEditedText(std::to_string(bounds.getHeight()));
}
} // namespace Brevoni::JuceBrevoniLib::DeclarativeUI
