#pragma once

#include <string>

namespace Brevoni::JuceBrevoniLib::DeclarativeUI
{
// A parameter controller whose parameter keeps the engine's display text of its
// current value, for the value texts the host and the panel read of that value later.
// The edit controller's parameters do; a parameter without an engine does not.
// Message thread only.
class IEngineTextKeeper
{
public:
    virtual ~IEngineTextKeeper() = default;
    virtual void KeepEngineText(const std::string& inText) = 0;
};
} // namespace Brevoni::JuceBrevoniLib::DeclarativeUI
