#pragma once

#include "Preset/InstrumentVariations.h"

#include <string>
#include <vector>

namespace Brevoni::JuceBrevoniLib
{
// The preset browser's controller, as far as the interface description reads it:
// the instruments it browses and the variations it offers for them.
class PresetBrowserController
{
public:
    virtual ~PresetBrowserController() = default;

    // Texts holding decimal instrument ids.
    const std::vector<std::string>& GetInstrumentList() const { return mInstrumentList; }
    void SetInstrumentList(std::vector<std::string> inInstruments) { mInstrumentList = std::move(inInstruments); }
    void SetInstrumentVariations(InstrumentVariationTable inVariations) { mVariations = std::move(inVariations); }

    // Each distinct instrument id of the list, and id 0, counts its number of
    // variations, or 1 when it has none.
    int GetNumberOfVariations(const std::vector<std::string>& inInstruments) const;

private:
    std::vector<std::string> mInstrumentList;
    InstrumentVariationTable mVariations;
};
} // namespace Brevoni::JuceBrevoniLib
