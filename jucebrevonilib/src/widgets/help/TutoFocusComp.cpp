#include "widgets/help/TutoFocusComp.h"

#include "DeclarativeUI/builder/ComponentRegistry.h"
#include "DeclarativeUI/signals/SignalConnector.h"
#include "DeclarativeUI/builder/UIBuilder.h"
#include "widgets/help/ITutoRunner.h"
#include "widgets/windows/ZoomableComponent.h"

#include "basictools/description/UIBuilderUtils.h"
#include "basictools/CException.h"
#include "basictools/StringTools.h"

namespace Brevoni::JuceBrevoniLib
{
namespace
{
constexpr float kShade = 125.0f / 255.0f;
constexpr float kGlowAlpha = 230.0f / 255.0f;
// Bands of the glow, each at the alpha of its middle: fine enough that the fade
// shows no steps at the largest panel size.
constexpr int kGlowBands = 10;

// The outline a share of the way from the inner outline to the outer one.
juce::Path OutlineBetween(const DeclarativeUI::GLDrawing::PointList& inInner,
                          const DeclarativeUI::GLDrawing::PointList& inOuter, float inShare)
{
    juce::Path outline;
    for (std::size_t point = 0; point < inInner.size(); ++point)
    {
        const juce::Point<float> at = inInner[point] + (inOuter[point] - inInner[point]) * inShare;
        if (point == 0)
            outline.startNewSubPath(at);
        else
            outline.lineTo(at);
    }
    outline.closeSubPath();
    return outline;
}

ZoomableComponent* ReadViewport(DeclarativeUI::ComponentCreation& ioCreation)
{
    UIBuildContext& context = ioCreation.mBuilder.GetContext();
    const XMLNode* style = GetPredefinedStyleNode(ioCreation.mElement.first_attribute("predefined-style"),
                                                  context.mPredefinedStyles, context.mStringConstants);
    const XMLAttribute* attribute = GetAttributeNode("viewport", &ioCreation.mElement, style);
    if (attribute == nullptr)
        return nullptr;
    const std::string name = ExpandConstants(attribute->value(), context.mStringConstants);
    DeclarativeUI::SmartComponent* component = ioCreation.mBuilder.GetComponent(name);
    if (component == nullptr)
        BREVONI_THROW(ioCreation.mTitle + ": viewport comp " + name + " not found.");
    auto* viewport = dynamic_cast<ZoomableComponent*>(component);
    if (viewport == nullptr)
        BREVONI_THROW(ioCreation.mTitle + ": viewport comp " + name + " is not a ZoomableComponent.");
    return viewport;
}

DeclarativeUI::SmartComponent* CreateTutoFocusComp(DeclarativeUI::ComponentCreation& ioCreation)
{
    ZoomableComponent* viewport = ReadViewport(ioCreation);
    auto overlay = std::make_unique<TutoFocusComp>(ioCreation.mTitle, viewport);
    if (viewport != nullptr
        && !DeclarativeUI::SignalConnector(viewport, overlay.get()).Connect("IsScrolling", "ViewportScrolled"))
        BREVONI_THROW(ioCreation.mTitle + ": can't connect to signal IsScrolling of zoomable "
                      + viewport->getName().toStdString());
    return overlay.release();
}
} // namespace

TutoFocusComp::TutoFocusComp(const std::string& inName, ZoomableComponent* inViewport)
    : SmartComponent(inName)
    , ISmartComponentListener(inName)
    , mViewport(inViewport)
{
    RegisterSlot<void(int)>("ViewportScrolled", [this](int) { UpdateFocus(); });
}

TutoFocusComp::~TutoFocusComp()
{
    if (mViewport != nullptr)
        DeclarativeUI::SignalConnector::DisconnectReceiver(*mViewport, *this);
    for (Hover* hover : {&mCloseHover, &mNextHover, &mRestartHover})
        if (hover->mButton != nullptr)
            hover->mButton->RemoveListener(this);
}

void TutoFocusComp::RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry)
{
    ioRegistry.Register("tuto_focus_component", CreateTutoFocusComp);
}

DeclarativeUI::SmartComponent& TutoFocusComp::RequiredChild(DeclarativeUI::SmartComponent& inParent,
                                                            const std::string& inName)
{
    DeclarativeUI::SmartComponent* child = inParent.GetChild(inName, true);
    if (child == nullptr)
        BREVONI_THROW(getName().toStdString() + ": the tutorial overlay needs a component " + inName);
    return *child;
}

void TutoFocusComp::UpdateAfterChildrenLoading()
{
    mTextBox = &RequiredChild(*this, kTextBox);
    mPanel = &RequiredChild(*this, kPanel);
    const std::string box = kTextBox;
    mTitle = &RequiredChild(*mTextBox, box + "_Title");
    mText = &RequiredChild(*mTextBox, box + "_Text");
    mSteps = &RequiredChild(*mTextBox, box + "_Steps");
    mNext = &RequiredChild(*mTextBox, box + "_Next");
    mCloseHover.mButton = &RequiredChild(*mTextBox, box + "_Close");
    mNextHover.mButton = mNext;
    // A tutorial may offer no restart.
    mRestartHover.mButton = mTextBox->GetChild(box + "_Restart", true);
    for (Hover* hover : {&mCloseHover, &mNextHover, &mRestartHover})
        if (hover->mButton != nullptr)
            hover->mButton->AddListener(this);
    mNextLabel = mNext->GetText();
}

void TutoFocusComp::SetFocus(juce::Component* inTarget, std::vector<juce::Component*> inZones,
                             bool inRestrictToViewport, bool inSplitZones)
{
    mTarget = inTarget;
    mZones.assign(inZones.begin(), inZones.end());
    mRestrictToViewport = inRestrictToViewport;
    mSplitZones = inSplitZones;
}

void TutoFocusComp::UpdateFocus()
{
    std::vector<juce::Rectangle<int>> uncovered;
    const auto add = [&](juce::Component* inComponent)
    {
        if (inComponent != nullptr)
            uncovered.push_back(getLocalArea(inComponent, inComponent->getLocalBounds()));
    };
    if (mTarget != nullptr)
        add(mTarget.getComponent());
    else
        for (const auto& zone : mZones)
            add(zone.getComponent());
    const juce::Rectangle<int> viewportArea
        = mRestrictToViewport && mViewport != nullptr
              ? getLocalArea(mViewport.getComponent(), mViewport->getLocalBounds())
              : juce::Rectangle<int>();
    mGeometry = TutoFocusGeometry(getLocalBounds(), uncovered, mSplitZones, viewportArea);
    repaint();
}

void TutoFocusComp::UpdateChildrenBounds()
{
    SmartComponent::UpdateChildrenBounds();
    UpdateFocus();
}

void TutoFocusComp::ShowNextButton(bool inShow)
{
    if (!inShow)
    {
        // A press the button is still holding must not click it once it shows again;
        // the release lies outside the button, so that it is no click either.
        const juce::Time now = juce::Time::getCurrentTime();
        const juce::Point<float> outside(-1.0f, -1.0f);
        const juce::MouseEvent release(juce::Desktop::getInstance().getMainMouseSource(), outside, {}, 0.0f, 0.0f,
                                       0.0f, 0.0f, 0.0f, mNext, mNext, now, outside, now, 1, false);
        mNext->mouseUp(release);
    }
    mNext->setEnabled(inShow);
    mNext->setVisible(inShow);
}

void TutoFocusComp::SetNextButtonAsLast(bool inLast)
{
    mNext->SetText(inLast ? "Close" : mNextLabel);
}

std::optional<juce::Rectangle<int>> TutoFocusComp::ScrollBarArea() const
{
    if (mViewport == nullptr)
        return std::nullopt;
    juce::ScrollBar& bar = mViewport->GetViewport().getVerticalScrollBar();
    if (!bar.isVisible())
        return juce::Rectangle<int>();
    return getLocalArea(&bar, bar.getLocalBounds());
}

bool TutoFocusComp::hitTest(int inX, int inY)
{
    return mGeometry.TakesMouse({inX, inY}, ScrollBarArea());
}

void TutoFocusComp::FollowHover(Hover& ioHover, juce::Point<int> inPosition, bool inAllowed)
{
    if (ioHover.mButton == nullptr)
        return;
    const bool inside = inAllowed && getLocalArea(ioHover.mButton, ioHover.mButton->getLocalBounds()).contains(inPosition);
    if (inside == ioHover.mHovered)
        return;
    ioHover.mHovered = inside;
    ioHover.mButton->SetForcedHover(inside);
    const juce::MouseEvent event
        = juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), inPosition.toFloat(), {}, 0.0f, 0.0f,
                           0.0f, 0.0f, 0.0f, this, this, juce::Time::getCurrentTime(), inPosition.toFloat(),
                           juce::Time::getCurrentTime(), 0, false)
              .getEventRelativeTo(ioHover.mButton);
    if (inside)
        ioHover.mButton->mouseEnter(event);
    else
        ioHover.mButton->mouseExit(event);
    ioHover.mButton->repaint();
    if (&ioHover == &mRestartHover)
        mPanel->repaint();
}

void TutoFocusComp::mouseMove(const juce::MouseEvent& inEvent)
{
    const juce::Point<int> position = inEvent.getPosition();
    FollowHover(mCloseHover, position, true);
    FollowHover(mNextHover, position, mNext->isShowing());
    FollowHover(mRestartHover, position, true);
    if (mRunner != nullptr)
        mRunner->ShowForcedFocus();
}

DeclarativeUI::SmartComponent* TutoFocusComp::HoveredButton() const
{
    for (const Hover* hover : {&mCloseHover, &mRestartHover, &mNextHover})
        if (hover->mButton != nullptr && hover->mHovered)
            return hover->mButton;
    return nullptr;
}

void TutoFocusComp::mouseDown(const juce::MouseEvent& inEvent)
{
    if (DeclarativeUI::SmartComponent* button = HoveredButton())
        button->mouseDown(inEvent.getEventRelativeTo(button));
}

void TutoFocusComp::mouseUp(const juce::MouseEvent& inEvent)
{
    if (DeclarativeUI::SmartComponent* button = HoveredButton())
        button->mouseUp(inEvent.getEventRelativeTo(button));
}

void TutoFocusComp::mouseWheelMove(const juce::MouseEvent& inEvent, const juce::MouseWheelDetails& inWheel)
{
    juce::Component* target = mViewport != nullptr && mViewport->GetAttachedComponent() != nullptr
                                  ? static_cast<juce::Component*>(mViewport->GetAttachedComponent())
                                  : getParentComponent();
    if (target != nullptr)
        target->mouseWheelMove(inEvent.getEventRelativeTo(target), inWheel);
}

void TutoFocusComp::onSmartComponentClicked(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent&)
{
    if (mRunner == nullptr)
        return;
    if (inComponent == mRestartHover.mButton)
        mRunner->RestartTuto();
    else if (inComponent == mCloseHover.mButton)
        mRunner->StopTuto();
    else if (inComponent == mNext)
        mRunner->PressNext();
}

// Between the two outlines of each hole, fading from the inner one outwards.
void TutoFocusComp::PaintGlow(juce::Graphics& inGraphics) const
{
    const auto& inner = mGeometry.GetInnerOutlines();
    const auto& outer = mGeometry.GetOuterOutlines();
    for (std::size_t hole = 0; hole < inner.size() && hole < outer.size(); ++hole)
    {
        if (inner[hole].size() != outer[hole].size() || inner[hole].empty())
            continue;
        for (int band = 0; band < kGlowBands; ++band)
        {
            juce::Path ring = OutlineBetween(inner[hole], outer[hole], float(band + 1) / float(kGlowBands));
            ring.addPath(OutlineBetween(inner[hole], outer[hole], float(band) / float(kGlowBands)));
            ring.setUsingNonZeroWinding(false);
            const float alpha = kGlowAlpha * (1.0f - (float(band) + 0.5f) / float(kGlowBands));
            inGraphics.setColour(juce::Colour::fromFloatRGBA(1.0f, 1.0f, 0.0f, alpha));
            inGraphics.fillPath(ring);
        }
    }
}

// Painting holds the message lock, also on JUCE's render thread, so the geometry
// is read as the message thread left it.
void TutoFocusComp::PaintComponent(juce::Graphics& inGraphics)
{
    SmartComponent::PaintComponent(inGraphics);
    juce::Graphics::ScopedSaveState state(inGraphics);
    inGraphics.setColour(juce::Colours::black.withAlpha(kShade));
    const juce::Rectangle<int> viewportArea = mGeometry.GetViewportArea();
    if (!viewportArea.isEmpty())
    {
        juce::RectangleList<int> outside(getLocalBounds());
        outside.subtract(viewportArea);
        inGraphics.fillRectList(outside);
        inGraphics.reduceClipRegion(viewportArea);
    }
    inGraphics.fillRectList(mGeometry.GetMask());
    PaintGlow(inGraphics);
}
} // namespace Brevoni::JuceBrevoniLib
