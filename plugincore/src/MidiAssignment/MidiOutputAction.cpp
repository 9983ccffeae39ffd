#include "MidiOutputAction.h"

namespace Brevoni::WrapperLib
{
std::optional<MidiOutputActionKind> MidiOutputAction::KindFromName(std::string_view inName)
{
    for (std::size_t kind = 0; kind < kMidiOutputActionNames.size(); ++kind)
    {
        if (kMidiOutputActionNames[kind] == inName)
            return static_cast<MidiOutputActionKind>(kind);
    }
    return std::nullopt;
}

std::string MidiOutputAction::NameOf(MidiOutputActionKind inKind)
{
    const auto index = static_cast<int64_t>(inKind);
    if (index < 0 || index >= static_cast<int64_t>(kMidiOutputActionNames.size()))
        return std::string();
    return std::string(kMidiOutputActionNames[static_cast<std::size_t>(index)]);
}
} // namespace Brevoni::WrapperLib
