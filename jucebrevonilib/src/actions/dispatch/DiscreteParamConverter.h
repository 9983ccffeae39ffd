#pragma once

#include "DeclarativeUI/smart/IViewControlled.h"
#include "actions/dispatch/DiscreteSignalConverter.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Brevoni::JuceBrevoniLib
{
// A discrete converter bound to a discrete parameter: it converts the parameter's
// index whenever the parameter changes (and once the interface is built), and sets
// the parameter to an index on its "SetParamValue" slots. Without items, an int
// converter counts the parameter's indices and a string converter names its items.
// An action of the UI description; message thread only.
class DiscreteParamConverter : public DeclarativeUI::IViewControlled, public DiscreteSignalConverter
{
public:
    // Throws CException for a parameter without items, or with another number of
    // items than the converter has.
    DiscreteParamConverter(const std::string& inTitle, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                           std::uint32_t inParamId, Type inType, std::vector<Item> inItems,
                           bool inSignalOnParamChanged);

    void ParamChanged(std::uint32_t inId) override;
    void InitAfterAllGUILoaded() override;

    void SetParamValue(int inIndex);
    void ConvertAndSignalParam();

private:
    void AddDefaultItems(std::int32_t inCount);

    std::uint32_t mParamId;
    bool mSignalOnParamChanged;
};
} // namespace Brevoni::JuceBrevoniLib
