#pragma once

#include <pluginterfaces/vst/ivsteditcontroller.h>
#include <pluginterfaces/vst/ivstmidicontrollers.h>

#include <array>
#include <atomic>

namespace Brevoni::WrapperLib
{
// The parameter each MIDI controller of each channel drives, as the edit controller's
// MIDI mapping assigns it: the controller numbers, channel pressure and pitch bend a
// VST3 host would map. Asked of the controller off the audio thread whenever its
// assignments or channels change, so that the audio thread reads a table and never
// calls into the controller.
//
// Every entry is a word of its own that a reader takes whole: a new table is published
// entry by entry while the audio thread goes on reading, which neither locks nor
// allocates, and a controller read during the update is on its old or its new map.
class Vst2MidiMapping
{
public:
    static constexpr int kChannels = 16;

    // Asks the controller again; every entry is unmapped when it has no mapping.
    void Update(Steinberg::Vst::IEditController* inController);
    // kNoParamId when the controller drives no parameter or is out of range.
    Steinberg::Vst::ParamID Find(int inChannel, int inController) const;

private:
    using Channel = std::array<std::atomic<Steinberg::Vst::ParamID>, Steinberg::Vst::kCountCtrlNumber>;
    std::array<Channel, kChannels> mIds{};
};
} // namespace Brevoni::WrapperLib
