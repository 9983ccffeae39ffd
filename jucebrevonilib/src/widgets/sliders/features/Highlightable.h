#pragma once

#include <cstdint>

namespace Brevoni::JuceBrevoniLib
{
// A slider that can mark a range of its travel, kept in a parameter of its own, so
// that a component holding it can take that parameter over and start or clear the
// range. Message thread only.
class Highlightable
{
public:
    virtual ~Highlightable() = default;
    // The id of the parameter holding the range.
    virtual std::uint32_t GetHighlightParamId() = 0;
    // A range around the slider's value, unless one is already marked.
    virtual void AddHighlight() = 0;
    virtual void RemoveHighlight() = 0;
};
} // namespace Brevoni::JuceBrevoniLib
