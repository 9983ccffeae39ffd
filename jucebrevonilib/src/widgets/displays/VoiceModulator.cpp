#include "widgets/displays/VoiceModulator.h"

#include "look/AColour.h"
#include "DeclarativeUI/builder/ComponentRegistry.h"
#include "DeclarativeUI/smart/IParameterController.h"
#include "DeclarativeUI/builder/ParametersAttributes.h"
#include "DeclarativeUI/builder/UIBuilder.h"

#include <cmath>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
VoiceModulator* CreateVoiceModulator(DeclarativeUI::ComponentCreation& ioCreation)
{
    UIBuildContext& context = ioCreation.mBuilder.GetContext();
    const DeclarativeUI::ParametersAttributes parameters
        = DeclarativeUI::GetParametersAttributes(ioCreation.mElement, ioCreation.mTitle, context);
    juce::Colour active(0x00000000u);
    if (const XMLAttribute* colour = ioCreation.mElement.first_attribute("active-color"))
        active = GetColourFromAttribute(colour, context);
    const bool listMode = !parameters.mIds.empty();
    return new VoiceModulator(ioCreation.mTitle, &ioCreation.mBuilder,
                              listMode ? parameters.mIds : DeclarativeUI::IViewControlled::ParamIds{parameters.mId},
                              listMode, active);
}
} // namespace

void VoiceModulator::RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry)
{
    ioRegistry.Register("voicemodulator", [](DeclarativeUI::ComponentCreation& ioCreation) {
        return static_cast<DeclarativeUI::SmartComponent*>(CreateVoiceModulator(ioCreation));
    });
}

VoiceModulator::VoiceModulator(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                               const ParamIds& inParamIds, bool inListMode, juce::Colour inActiveColour)
    : SmartComponent(inName), IViewControlled(inGenerator, inParamIds, this), mListMode(inListMode),
      mBaseId(inListMode ? inParamIds.front() : 0), mActiveColour(inActiveColour)
{
}

VoiceModulator::~VoiceModulator()
{
    stopTimer();
}

void VoiceModulator::UpdateAfterChildrenLoading()
{
    mLit.assign(GetChildren().size(), false);
}

// Activity is only shown to someone looking; a modulator without children has
// nothing to light.
void VoiceModulator::ParamChanged(std::uint32_t inId)
{
    if (!isShowing() || mLit.empty() || mLit.size() != GetChildren().size())
        return;
    const float value = GetParameter(inId).GetNormalizedValue();
    if (mListMode)
        ShowListActivity(inId, value);
    else
        ShowSingleActivity(value);
}

void VoiceModulator::ShowSingleActivity(float inValue)
{
    const long count = long(mLit.size());
    const long child = std::lround(inValue * float(count - 1)) % count;
    UnlightAll();
    Light(std::size_t(child < 0 ? child + count : child));
}

void VoiceModulator::ShowListActivity(std::uint32_t inId, float inValue)
{
    const std::int64_t count = std::int64_t(mLit.size());
    const std::int64_t offset = (std::int64_t(inId) - std::int64_t(mBaseId)) % count;
    const std::size_t child = std::size_t(offset < 0 ? offset + count : offset);
    if (inValue == 1.0f && !mLit[child])
        Light(child);
    else if (int(child) == mLastLit)
        startTimer(kLitTimeMs);
    else
        Unlight(child);
}

DeclarativeUI::SmartComponent& VoiceModulator::ChildAt(std::size_t inChild) const
{
    return *GetChildren()[inChild].mChild;
}

void VoiceModulator::Light(std::size_t inChild)
{
    stopTimer();
    SmartComponent& child = ChildAt(inChild);
    mSavedColour = child.GetForegroundColour();
    child.SetForegroundColour(mActiveColour);
    child.repaint();
    repaint();
    mLit[inChild] = true;
    mLastLit = int(inChild);
    startTimer(kLitTimeMs);
}

void VoiceModulator::Unlight(std::size_t inChild)
{
    if (!mLit[inChild])
        return;
    mLit[inChild] = false;
    SmartComponent& child = ChildAt(inChild);
    child.SetForegroundColour(mSavedColour);
    child.repaint();
}

void VoiceModulator::UnlightAll()
{
    for (std::size_t child = 0; child < mLit.size(); ++child)
        Unlight(child);
}

void VoiceModulator::OnTimer()
{
    stopTimer();
    UnlightAll();
}
} // namespace Brevoni::JuceBrevoniLib
