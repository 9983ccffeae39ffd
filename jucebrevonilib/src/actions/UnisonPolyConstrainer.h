#pragma once

#include "DeclarativeUI/smart/ISmartComponentListener.h"
#include "DeclarativeUI/smart/IViewControlled.h"
#include "DeclarativeUI/signals/Signals.h"

#include "basictools/XMLTools.h"

#include <boost/signals2/signal.hpp>

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace Brevoni::JuceBrevoniLib
{
namespace DeclarativeUI
{
class ActionRegistry;
class UIBuilder;
} // namespace DeclarativeUI

// Keeps the voice settings within the engine's 32 voices: in polyphonic mode the
// unison voice count times the polyphony may not exceed 32. Follows the voice mode,
// unison count and polyphony parameters, lowers the polyphony when needed and tells
// the polyphony selector which of its ten choices to disable ("DisableItem"). An
// action of the UI description; message thread only.
class UnisonPolyConstrainer : public DeclarativeUI::ISmartComponentListener,
                              public DeclarativeUI::IViewControlled,
                              public DeclarativeUI::Signals
{
public:
    // The voice count each value index of the unison and polyphony parameters stands for.
    static constexpr std::array<std::int32_t, 10> kVoiceCounts{1, 2, 3, 4, 5, 6, 7, 8, 16, 32};
    static constexpr std::int32_t kMaxVoices = 32;

    struct Settings
    {
        bool mInvertPolyMode = false;
        std::int32_t mMaxUnisonVoices = 4;
    };

    // Throws CException for every fault of the element.
    static std::unique_ptr<UnisonPolyConstrainer> Create(XMLNode& inElement, const std::string& inTitle,
                                                         DeclarativeUI::UIBuilder& ioBuilder);
    static void RegisterElement(DeclarativeUI::ActionRegistry& ioRegistry);

    // The ids are the voice mode, the unison voice count and the polyphony, in that
    // order. Throws CException for fewer ids or a count parameter with more values
    // than the table has.
    UnisonPolyConstrainer(const std::string& inTitle, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                          const ParamIds& inIds, Settings inSettings);

    void ParamChanged(std::uint32_t inId) override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent*, const juce::MouseEvent&) override {}

private:
    void CheckCountParameter(std::uint32_t inId, const std::string& inTitle);
    std::int32_t VoiceCountOf(std::uint32_t inId);
    void ModeChanged();
    void UnisonChanged();
    void PolyphonyChanged();
    void ApplyPolyLimit();

    std::uint32_t mModeId;
    std::uint32_t mUnisonId;
    std::uint32_t mPolyphonyId;
    Settings mSettings;
    bool mPolyMode = false;
    std::int32_t mUnisonVoices = 1;
    std::int32_t mPolyphony = 1;
    boost::signals2::signal<void(int, int)> mDisableItem;
};
} // namespace Brevoni::JuceBrevoniLib
