#include "PresetBrowser/search/SearchChoice.h"

#include "PresetBrowser/browser/PresetBrowserController.h"

#include <stdexcept>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
using ListOf = SmartFilledController& (*)(PresetBrowserController&);

SearchChoice::Function ToggleIn(ListOf inList)
{
    return [inList](const std::string& inValueName, PresetBrowserController* inController)
    {
        if (inController != nullptr)
            inList(*inController).ToggleSelection(inValueName, true, true, false);
    };
}

SmartFilledController& Types(PresetBrowserController& ioController)
{
    return ioController.GetTypes();
}

SmartFilledController& Styles(PresetBrowserController& ioController)
{
    return ioController.GetCharacteristics();
}

SmartFilledController& Packs(PresetBrowserController& ioController)
{
    return ioController.GetPacks();
}

SmartFilledController& Instruments(PresetBrowserController& ioController)
{
    return ioController.GetVariations();
}

SearchChoice::Function ChoiceFunction(FilterType inType)
{
    switch (inType)
    {
    case kFilterInstrument:
        return ToggleIn(Instruments);
    case kFilterType:
        return ToggleIn(Types);
    case kFilterStyle:
        return ToggleIn(Styles);
    case kFilterUserBank:
    case kFilterBank:
        return ToggleIn(Packs);
    case kFilterCategory:
    case kFilterCustom:
    case kFilterStoreBank:
    case kFilterStorePreset:
        return [](const std::string&, PresetBrowserController*) {};
    default:
        throw std::runtime_error("Filter callback not found");
    }
}
} // namespace

void SearchChoice::Apply() const
{
    if (mChoose)
        mChoose(mValueName, mController);
}

SearchChoice MakeSearchChoice(FilterType inType, const std::string& inValueName, PresetBrowserController* inController)
{
    return SearchChoice{inType, inValueName, ChoiceFunction(inType), inController};
}

std::string JoinIntSet(const std::string& inSeparator, const std::set<int32_t>& inValues)
{
    std::string joined;
    for (const int32_t value : inValues)
    {
        if (!joined.empty())
            joined += inSeparator;
        joined += std::to_string(value);
    }
    return joined;
}
} // namespace Brevoni::JuceBrevoniLib
