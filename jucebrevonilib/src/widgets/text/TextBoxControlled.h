#pragma once

#include "DeclarativeUI/smart/IViewControlled.h"
#include "widgets/text/TextBox.h"

#include <cstdint>
#include <string>

namespace Brevoni::JuceBrevoniLib
{
// A text box bound to one parameter. A data parameter holds the text itself, or a
// 32-bit little-endian integer for the dec and hex types; a discrete parameter shows
// its value index shifted by the discrete offset. What the user applies is written
// back; a change of the parameter is shown without being written again.
class TextBoxControlled : public TextBox, public DeclarativeUI::IViewControlled
{
public:
    TextBoxControlled(const std::string& inName, const TextBoxAttributes& inAttributes,
                      DeclarativeUI::IParameterControllerGenerator* inGenerator, std::uint32_t inParamId);

    // Throws CException when the parameter cannot be shown as text.
    void CheckParameter();
    // The bytes a data parameter receives for a text, before padding.
    std::string EncodeText(const std::string& inText, int inDataType);

    void OnTextChanged() override;
    // The bound parameter changed, whoever changed it.
    void ParamChanged(std::uint32_t inId) override;

private:
    bool HoldsText() const;
    std::string TextFromModel();
    void WriteDiscrete();
};
} // namespace Brevoni::JuceBrevoniLib
