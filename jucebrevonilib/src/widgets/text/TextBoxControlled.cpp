#include "widgets/text/TextBoxControlled.h"

#include "DeclarativeUI/smart/IParameterController.h"

#include "basictools/CException.h"

#include <algorithm>
#include <cstring>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
using DeclarativeUI::kNoParamId;

// Longer texts cannot be an index; they would only overflow the parse.
constexpr std::size_t kLongestIndexText = 9;

// The length of the longest start of inText, at most inLimit bytes, that does not
// end inside a UTF-8 sequence.
std::size_t CodePointPrefix(const std::string& inText, std::size_t inLimit)
{
    std::size_t length = std::min(inLimit, inText.size());
    if (length == inText.size())
        return length;
    while (length > 0 && (static_cast<unsigned char>(inText[length]) & 0xC0u) == 0x80u)
        --length;
    return length;
}

// A stored text may end in a sequence that an earlier cut left unfinished.
void DropUnfinishedSequence(std::string& ioText)
{
    std::size_t lead = ioText.size();
    while (lead > 0 && ioText.size() - lead < 4)
    {
        --lead;
        const auto byte = static_cast<unsigned char>(ioText[lead]);
        if ((byte & 0xC0u) == 0x80u)
            continue;
        const std::size_t needed = byte < 0x80u ? 1 : (byte & 0xE0u) == 0xC0u ? 2 : (byte & 0xF0u) == 0xE0u ? 3 : 4;
        if (ioText.size() - lead < needed)
            ioText.resize(lead);
        return;
    }
}
} // namespace

TextBoxControlled::TextBoxControlled(const std::string& inName, const TextBoxAttributes& inAttributes,
                                     DeclarativeUI::IParameterControllerGenerator* inGenerator,
                                     std::uint32_t inParamId)
    : TextBox(inName, inAttributes), IViewControlled(inGenerator, inParamId, this)
{
}

void TextBoxControlled::CheckParameter()
{
    DeclarativeUI::IParameterController& parameter = GetParameter(kNoParamId);
    if (parameter.IsDataParam())
        return;
    const std::string name = getName().toStdString();
    if (!parameter.IsDiscrete())
        BREVONI_THROW(name + ": TextBox parameter must be data or discrete.");
    if (GetDataType() != TextBoxAttributes::kDec && GetDataType() != TextBoxAttributes::kHex)
        BREVONI_THROW(name + ": TextBox with discrete param must have data-type=\"dec\" or data-type=\"hex\".");
}

bool TextBoxControlled::HoldsText() const
{
    const int type = GetDataType();
    return type != TextBoxAttributes::kDec && type != TextBoxAttributes::kHex;
}

std::string TextBoxControlled::EncodeText(const std::string& inText, int inDataType)
{
    if (inDataType != TextBoxAttributes::kDec && inDataType != TextBoxAttributes::kHex)
        return inText;
    const auto value = ParseInteger(inText, inDataType == TextBoxAttributes::kHex);
    if (!value)
        return {};
    const auto bits = static_cast<std::uint32_t>(*value);
    std::string bytes(4, '\0');
    for (std::size_t index = 0; index < bytes.size(); ++index)
        bytes[index] = static_cast<char>((bits >> (8 * index)) & 0xFFu);
    return bytes;
}

void TextBoxControlled::OnTextChanged()
{
    TextBox::OnTextChanged();
    DeclarativeUI::IParameterController& parameter = GetParameter(kNoParamId);
    if (!parameter.IsDataParam())
    {
        WriteDiscrete();
        return;
    }
    const auto size = static_cast<std::size_t>(std::max(parameter.GetDataValue().mSize, std::int32_t{0}));
    std::string bytes = EncodeText(GetText(), GetDataType());
    // A text cut in the middle of a character would not read back as text.
    if (HoldsText())
        bytes.resize(CodePointPrefix(bytes, size));
    bytes.resize(size, '\0');
    SetActiveDataValue(bytes.data(), bytes.size(), true);
}

void TextBoxControlled::WriteDiscrete()
{
    const std::string& text = GetText();
    if (text.empty() || text.size() > kLongestIndexText)
    {
        ParamChanged(kNoParamId);
        return;
    }
    const bool hex = GetDataType() == TextBoxAttributes::kHex;
    const auto parsed = ParseInteger(text, hex);
    if (!parsed)
    {
        ParamChanged(kNoParamId);
        return;
    }
    std::int64_t index = static_cast<std::int64_t>(*parsed) - GetDiscreteOffset();
    const std::int32_t count = GetItemCount(kNoParamId);
    bool corrected = index < 0;
    if (index >= count)
    {
        index = count - 1;
        corrected = true;
    }
    const float value
        = count > 1 ? static_cast<float>(std::max<std::int64_t>(index, 0)) / static_cast<float>(count - 1) : 0.0f;
    SetActiveNormalizedValue(value, corrected);
}

std::string TextBoxControlled::TextFromModel()
{
    DeclarativeUI::IParameterController& parameter = GetParameter(kNoParamId);
    const bool hex = GetDataType() == TextBoxAttributes::kHex;
    if (parameter.IsDataParam())
    {
        const DeclarativeUI::ParamDataRef data = parameter.GetDataValue();
        const auto size = static_cast<std::size_t>(std::max(data.mSize, std::int32_t{0}));
        if (HoldsText())
        {
            // The block need not hold a zero byte: read no further than its size.
            const auto* begin = reinterpret_cast<const char*>(data.mData);
            std::string text(begin, data.mData != nullptr ? std::find(begin, begin + size, '\0') : begin);
            DropUnfinishedSequence(text);
            return text;
        }
        std::uint32_t bits = 0;
        for (std::size_t index = 0; index < std::min<std::size_t>(size, 4); ++index)
            bits |= static_cast<std::uint32_t>(data.mData[index]) << (8 * index);
        return FormatInteger(static_cast<std::int32_t>(bits), hex);
    }
    const std::int32_t count = GetItemCount(kNoParamId);
    std::int32_t index = 0;
    if (count > 0)
        index = std::clamp(static_cast<std::int32_t>(static_cast<float>(count) * GetNormalizedValue(kNoParamId)), 0,
                           count - 1);
    return FormatInteger(index + GetDiscreteOffset(), hex);
}

void TextBoxControlled::ParamChanged(std::uint32_t /*inId*/)
{
    const std::string text = TextFromModel();
    if (text == GetText())
        return;
    // Shown as it is: applying it would write it back.
    SmartComponent::SetText(text);
    ShowInEditor(text);
    ShowTextWhileClosed(text);
    repaint();
}
} // namespace Brevoni::JuceBrevoniLib
