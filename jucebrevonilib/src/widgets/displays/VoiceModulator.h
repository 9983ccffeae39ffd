#pragma once

#include "DeclarativeUI/smart/GuardedTimer.h"
#include "DeclarativeUI/smart/IViewControlled.h"
#include "DeclarativeUI/smart/SmartComponent.h"

#include <juce_events/juce_events.h>

#include <cstdint>
#include <string>
#include <vector>

namespace Brevoni::JuceBrevoniLib
{
namespace DeclarativeUI
{
class ComponentRegistry;
}

// An activity display made of its children: the child that matches a parameter's
// activity lights in the active colour and goes dark again kLitTimeMs after the last
// activity. Bound to one parameter, its value picks the child; bound to a list, each
// parameter has its child and lights it at 1.
class VoiceModulator : public DeclarativeUI::SmartComponent,
                       public DeclarativeUI::IViewControlled,
                       private DeclarativeUI::GuardedTimer
{
public:
    static constexpr int kLitTimeMs = 300;

    // Adds the creator of "voicemodulator".
    static void RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry);

    // inListMode: each of inParamIds stands for one child, in order.
    VoiceModulator(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                   const ParamIds& inParamIds, bool inListMode, juce::Colour inActiveColour);
    ~VoiceModulator() override;

    bool IsLit(std::size_t inChild) const { return inChild < mLit.size() && mLit[inChild]; }
    int GetLastLit() const { return mLastLit; }

    void UpdateAfterChildrenLoading() override;
    void ParamChanged(std::uint32_t inId) override;

private:
    void OnTimer() override;
    void ShowSingleActivity(float inValue);
    void ShowListActivity(std::uint32_t inId, float inValue);
    void Light(std::size_t inChild);
    void Unlight(std::size_t inChild);
    void UnlightAll();
    DeclarativeUI::SmartComponent& ChildAt(std::size_t inChild) const;

    bool mListMode;
    std::uint32_t mBaseId;
    juce::Colour mActiveColour;
    juce::Colour mSavedColour;
    std::vector<bool> mLit;
    int mLastLit = -1;
};
} // namespace Brevoni::JuceBrevoniLib
