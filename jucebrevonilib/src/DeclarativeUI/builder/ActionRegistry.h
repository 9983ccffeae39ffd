#pragma once

#include "basictools/XMLTools.h"

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

namespace Brevoni::JuceBrevoniLib::DeclarativeUI
{
class ISmartComponentListener;
class UIBuilder;

// What a creator gets for one child of an actions element of a description.
struct ActionCreation
{
    XMLNode& mElement;
    const std::string& mTitle;
    UIBuilder& mBuilder;
};

// Creates the non-visual action of a description element; the builder owns the
// result. A bad description throws.
using ActionCreator = std::function<ISmartComponentListener*(ActionCreation&)>;

// The creators of the action factory, keyed by the hash of the element name they
// answer to. The layouts and animators are there from the start, then the rooms above
// the builder add their actions through RegisterInterfaceActions.
class ActionRegistry
{
public:
    static ActionRegistry& GetInstance();

    // A later registration of the same name replaces the earlier one.
    void Register(std::string_view inElementName, ActionCreator inCreator);
    // Null when no creator answers to the hash.
    ActionCreator Find(std::uint64_t inHash) const;

private:
    ActionRegistry();

    mutable std::mutex mMutex;
    std::map<std::uint64_t, ActionCreator> mCreators;
};

// Defined at the top of the library, which calls each room's own registration in the
// order of building; the registry calls it once, as it is first used.
void RegisterInterfaceActions(ActionRegistry& ioRegistry);
} // namespace Brevoni::JuceBrevoniLib::DeclarativeUI
