#pragma once

#include <cstdint>

namespace Brevoni::Processor
{
// The key and display name of every parameter index of the instrument's filter: the
// names the plug-in binds its parameters to. The mappers that serve the indices are
// built on this table; an index without a mapper has its fixed name or none.
class ParameterKeyTable
{
public:
    static constexpr std::int32_t kCount = 986;

    struct Entry
    {
        const char* mKey;
        // What the index's mapper shows before any value was set; empty where it
        // shows nothing or depends on a selection made later.
        const char* mDisplayName;
    };

    // Null outside 0 .. kCount - 1.
    static const Entry* Find(std::int32_t inIndex);
    // Empty texts outside the table.
    static const char* GetKey(std::int32_t inIndex);
    static const char* GetDisplayName(std::int32_t inIndex);

private:
    static const Entry sEntries[kCount];
};
} // namespace Brevoni::Processor
