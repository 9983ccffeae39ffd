#include "actions/placement/MouseBoundsScroll.h"

#include "DeclarativeUI/builder/ActionRegistry.h"
#include "DeclarativeUI/builder/ExpandedAttribute.h"
#include "DeclarativeUI/smart/SmartComponent.h"
#include "DeclarativeUI/builder/UIBuilder.h"
#include "widgets/editing/DraggablePoint.h"
#include "widgets/editing/IAutoScrollRuler.h"
#include "widgets/editing/IMouseBoundsScrollComp.h"

#include "basictools/CException.h"
#include "basictools/StringTools.h"

namespace Brevoni::JuceBrevoniLib
{
void MouseBoundsScroll::RegisterElement(DeclarativeUI::ActionRegistry& ioRegistry)
{
    ioRegistry.Register("mouseboundsscroll",
                        [](DeclarativeUI::ActionCreation& inCreation)
                        {
                            return static_cast<DeclarativeUI::ISmartComponentListener*>(
                                Create(inCreation.mElement, inCreation.mTitle, inCreation.mBuilder).release());
                        });
}

std::unique_ptr<MouseBoundsScroll> MouseBoundsScroll::Create(XMLNode& inElement, const std::string& inTitle,
                                                             DeclarativeUI::UIBuilder& ioBuilder)
{
    const ConstantMap& constants = ioBuilder.GetContext().mStringConstants;
    const std::string editorName = DeclarativeUI::GetRequiredExpandedAttribute(&inElement, "dragged-comp", constants);
    const std::string rulerName = DeclarativeUI::GetRequiredExpandedAttribute(&inElement, "time-ruler", constants);
    DeclarativeUI::SmartComponent* editorComponent = ioBuilder.GetComponent(editorName);
    if (editorComponent == nullptr)
        BREVONI_THROW("Dragged Comp " + editorName + " not found for MouseBoundsScroll " + inTitle);
    auto* editor = dynamic_cast<IMouseBoundsScrollComp*>(editorComponent);
    if (editor == nullptr)
        BREVONI_THROW("Dragged Comp " + editorName + " is not a IMouseDragAutoComp ");
    DeclarativeUI::SmartComponent* rulerComponent = ioBuilder.GetComponent(rulerName);
    if (rulerComponent == nullptr)
        BREVONI_THROW("TimeRuler " + rulerName + " not found for MouseBoundsScroll " + inTitle);
    auto* ruler = dynamic_cast<IAutoScrollRuler*>(rulerComponent);
    if (ruler == nullptr)
        BREVONI_THROW("TimerRuler " + rulerName + " is not a TimeRuler ");
    return std::make_unique<MouseBoundsScroll>(inTitle, ruler, editor, editorComponent);
}

MouseBoundsScroll::MouseBoundsScroll(const std::string& inTitle, IAutoScrollRuler* inRuler, IMouseBoundsScrollComp* inEditor,
                                     DeclarativeUI::SmartComponent* inEditorComponent)
    : ISmartComponentListener(inTitle)
    , mRuler(inRuler)
    , mEditor(inEditor)
    , mEditorComponent(inEditorComponent)
{
    if (mEditor == nullptr || mEditorComponent == nullptr)
        BREVONI_THROW("Dragged Comp  is NULL ");
    if (mRuler == nullptr)
        BREVONI_THROW("TimeRuler is NULL " + inTitle);
    mEditorComponent->AddListener(this);
}

MouseBoundsScroll::~MouseBoundsScroll()
{
    stopTimer();
    if (mEditorComponent != nullptr)
        mEditorComponent->RemoveListener(this);
}

// The tick scrolls at once, then the timer keeps scrolling while the mouse rests:
// a drag that stops near an edge sends no further events.
void MouseBoundsScroll::OnComponentMouseDrag(DeclarativeUI::SmartComponent*, const juce::MouseEvent&)
{
    if (mEditor == nullptr || mRuler == nullptr)
        return;
    if (!mInCallback)
        OnTimer();
    if (!isTimerRunning())
        startTimer(kPeriodMs);
}

// A step left over would carry the next drag's point by a scroll it never saw.
void MouseBoundsScroll::OnComponentMouseUp(DeclarativeUI::SmartComponent*, const juce::MouseEvent&)
{
    stopTimer();
    mStep = 0;
}

void MouseBoundsScroll::OnComponentDeleted(DeclarativeUI::SmartComponent* inComponent)
{
    if (inComponent != mEditorComponent)
        return;
    stopTimer();
    mEditor = nullptr;
    mEditorComponent = nullptr;
}

void MouseBoundsScroll::OnTimer()
{
    if (mEditor == nullptr || mRuler == nullptr)
        return;
    mInCallback = true;
    ReplayDrag();
    mStep = mRuler->GetAutoScrollStep(mEditor->GetDraggedX(), GetMargin());
    if (mStep != 0)
        mRuler->ScrollBy(mStep);
    mInCallback = false;
}

// The point follows the scroll of the last tick: its drag start moves back by that
// scroll, and the last event of the drag places it again.
void MouseBoundsScroll::ReplayDrag()
{
    if (mStep == 0 || mEditor->GetDraggedIndex() == -1 || mEditor->GetLastMouseEvent() == nullptr)
        return;
    DraggablePoint* point = mEditor->GetPoint(mEditor->GetDraggedIndex());
    if (point == nullptr)
        return;
    // The editor replaces its stored event while the point handles this one.
    const juce::MouseEvent event(*mEditor->GetLastMouseEvent());
    point->mDragStartCentre.x -= mStep;
    point->mouseDrag(event);
}

int MouseBoundsScroll::GetMargin()
{
    const DraggablePoint* point = mEditor->GetPoint(mEditor->GetDraggedIndex());
    return point != nullptr ? int(point->mDrawnSize * 0.5f) : 0;
}
} // namespace Brevoni::JuceBrevoniLib
