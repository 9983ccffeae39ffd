#include "widgets/envelopes/MsegShapeTool.h"

#include "DeclarativeUI/builder/ComponentRegistry.h"

#include "basictools/CException.h"

#include <algorithm>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
// A palette without its buttons is a fault of the drawer it belongs to.
constexpr const char* kLocation = "jucebrevonilib/src/widgets/MsegShapeDrawer";

int AlphaByte(float inAlpha)
{
    return std::clamp(juce::roundToInt(inAlpha * 255.0f), 0, 255);
}
} // namespace

MsegShapeTool::MsegShapeTool(const std::string& inName) : SmartComponent(inName), ISmartComponentListener(inName)
{
}

MsegShapeTool::~MsegShapeTool()
{
    stopTimer();
    ForgetButtons();
}

void MsegShapeTool::RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry)
{
    ioRegistry.Register("msegshapetool", [](DeclarativeUI::ComponentCreation& ioCreation) -> DeclarativeUI::SmartComponent* {
        return new MsegShapeTool(ioCreation.mTitle);
    });
}

void MsegShapeTool::UpdateAfterChildrenLoading()
{
    SmartComponent::UpdateAfterChildrenLoading();
    ForgetButtons();
    const std::string name = getName().toStdString();
    for (int shape = 0; shape < kShapeCount; ++shape)
    {
        DeclarativeUI::SmartComponent* button = GetChild(name + "_Shape" + std::to_string(shape), false);
        if (button == nullptr)
            break;
        button->AddListener(this);
        mButtons.push_back(button);
    }
    if (static_cast<int>(mButtons.size()) < kShapeCount)
        throw CException("[Shape drawer] Inconsistent nb of shape buttons in" + name, kLocation, __LINE__);
}

void MsegShapeTool::ForgetButtons()
{
    for (DeclarativeUI::SmartComponent* button : mButtons)
        button->RemoveListener(this);
    mButtons.clear();
}

void MsegShapeTool::OnComponentDeleted(DeclarativeUI::SmartComponent* /*inComponent*/)
{
    mButtons.clear();
}

void MsegShapeTool::onSmartComponentClicked(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& /*inEvent*/)
{
    const auto found = std::find(mButtons.begin(), mButtons.end(), inComponent);
    if (found != mButtons.end())
        mSelectedShape = static_cast<int>(found - mButtons.begin());
}

// ---- Hover and fade ----

void MsegShapeTool::OnComponentMouseEnter(DeclarativeUI::SmartComponent* /*inComponent*/,
                                          const juce::MouseEvent& /*inEvent*/)
{
    OnHoverStart();
}

void MsegShapeTool::OnComponentMouseExit(DeclarativeUI::SmartComponent* /*inComponent*/, const juce::MouseEvent& inEvent)
{
    OnHoverEnd(inEvent.getEventRelativeTo(this));
}

void MsegShapeTool::mouseEnter(const juce::MouseEvent& inEvent)
{
    SmartComponent::mouseEnter(inEvent);
    OnHoverStart();
}

void MsegShapeTool::mouseMove(const juce::MouseEvent& inEvent)
{
    SmartComponent::mouseMove(inEvent);
    OnHoverStart();
}

void MsegShapeTool::mouseExit(const juce::MouseEvent& inEvent)
{
    SmartComponent::mouseExit(inEvent);
    OnHoverEnd(inEvent);
}

void MsegShapeTool::OnHoverStart()
{
    if (!mInside)
        StartFade(kRestAlpha, kHoverAlpha);
}

void MsegShapeTool::OnHoverEnd(const juce::MouseEvent& inEvent)
{
    mInside = getLocalBounds().contains(inEvent.getPosition());
    if (!mInside)
        StartFade(kHoverAlpha, kRestAlpha);
}

// A fade turned back half-way continues from the mirrored step, so that the palette
// does not jump to the other end first. Asking again for the fade under way, or for
// the alpha the tool already has, changes nothing: every mouse move asks.
void MsegShapeTool::StartFade(float inFrom, float inTo)
{
    if (isTimerRunning() ? mFadeEnd == inTo : AlphaByte(getAlpha()) == AlphaByte(inTo))
        return;
    mFadeStart = inFrom;
    mFadeEnd = inTo;
    if (isTimerRunning())
    {
        stopTimer();
        mFadeStep = kFadeSteps - mFadeStep;
    }
    startTimer(kTickMs);
}

// A cubic ease-out from the start alpha to the end alpha.
void MsegShapeTool::OnTimer()
{
    const float distance = static_cast<float>(mFadeStep) * 0.1f - 1.0f;
    const float alpha = (distance * distance * distance + 1.0f) * (mFadeEnd - mFadeStart) + mFadeStart;
    const int byte = AlphaByte(alpha);
    if (byte != AlphaByte(getAlpha()))
        setAlpha(static_cast<float>(byte) / 255.0f);
    if (++mFadeStep > kFadeSteps)
    {
        stopTimer();
        mFadeStep = 0;
    }
    repaint();
}

void MsegShapeTool::ResetFade()
{
    stopTimer();
    mFadeStep = 0;
    mFadeStart = kRestAlpha;
    mFadeEnd = kRestAlpha;
}

// ---- Visibility ----

// The drawer shows the tool anew at the mouse: it starts faint whatever it was when
// it was hidden.
void MsegShapeTool::SwitchToVisible(const std::string& inText)
{
    ResetFade();
    mInside = false;
    setAlpha(kRestAlpha);
    SmartComponent::SwitchToVisible(inText);
    setVisible(true);
    setEnabled(true);
    toFront(false);
}

void MsegShapeTool::SwitchToNotVisible(const std::string& inText)
{
    ResetFade();
    setVisible(false);
    setEnabled(false);
    toBack();
    SmartComponent::SwitchToNotVisible(inText);
}
} // namespace Brevoni::JuceBrevoniLib
