#pragma once

#include "EditController/IVst2Effect.h"

#include <pluginterfaces/vst/ivsteditcontroller.h>

#include <cstddef>
#include <vector>

namespace Brevoni::WrapperLib
{
// The parameters a VST2 host sees: the edit controller's in its own order, without
// the hidden ones. Those are the MIDI controller helpers, there for VST3's controller
// mapping; a VST2 host sends its controllers as MIDI events. They come after every
// other parameter, so index i is still the parameter of identifier i, the identifier
// stored presets and assignments already rely on. Texts are asked of the controller
// each time: a parameter's name may change while the plug-in runs.
class Vst2ParameterList
{
public:
    Vst2ParameterList() = default;
    explicit Vst2ParameterList(Steinberg::Vst::IEditController& inController);

    size_t GetCount() const { return mEntries.size(); }
    bool Has(int inIndex) const { return inIndex >= 0 && static_cast<size_t>(inIndex) < mEntries.size(); }
    // For an index Has accepts.
    Steinberg::Vst::ParamID GetId(size_t inIndex) const { return mEntries[inIndex].mId; }

    // The name (cut to the 8 bytes hosts reserve for effGetParamName), the unit or the
    // value's text of a parameter, as UTF-8; false for an index out of the list.
    bool GetText(int inIndex, int inOpcode, char* outText) const;
    // The whole name, a short label and the steps of a discrete parameter.
    bool GetProperties(int inIndex, Vst2ParameterProperties& outProperties) const;
    bool CanBeAutomated(int inIndex) const;

private:
    struct Entry
    {
        Steinberg::Vst::ParamID mId;
        Steinberg::int32 mControllerIndex;
    };

    bool GetInfo(int inIndex, Steinberg::Vst::ParameterInfo& outInfo) const;

    Steinberg::Vst::IEditController* mController = nullptr;
    std::vector<Entry> mEntries;
};
} // namespace Brevoni::WrapperLib
