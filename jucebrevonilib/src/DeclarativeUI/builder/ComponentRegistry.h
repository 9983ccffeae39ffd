#pragma once

#include "basictools/XMLTools.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace Brevoni::JuceBrevoniLib::DeclarativeUI
{
class ADebugToolbar;
class ISharedElements;
class SmartComponent;
class UIBuilder;

// What a creator gets for one component element of a description.
struct ComponentCreation
{
    XMLNode& mElement;
    const std::string& mTitle;
    UIBuilder& mBuilder;
    // Cleared by creators of widgets that read their own children.
    bool& mBuildChildren;
};

// Creates a component for a description element; the caller owns the result. A bad
// description throws.
using ComponentCreator = std::function<SmartComponent*(ComponentCreation&)>;
// Makes a builder's part for the shared elements of one room.
using SharedElementsCreator = std::function<std::unique_ptr<ISharedElements>(UIBuilder&)>;
using DebugToolbarCreator = std::function<std::unique_ptr<ADebugToolbar>()>;

// The creators of the component factory, keyed by the hash of the element name they
// answer to. The builder's own components are there from the start, then every room
// above the builder adds its own through RegisterInterfaceElements; the builder knows
// none of their widgets. The same rooms supply the parts of the builder that make the
// shared elements, and the view's debug toolbar.
class ComponentRegistry
{
public:
    static ComponentRegistry& GetInstance();

    // A later registration of the same name replaces the earlier one.
    void Register(std::string_view inElementName, ComponentCreator inCreator);
    // Null when no creator answers to the hash.
    ComponentCreator Find(std::uint64_t inHash) const;

    // Each builder gets one part of each creator, in the order of registration.
    void RegisterSharedElements(SharedElementsCreator inCreator);
    std::vector<std::unique_ptr<ISharedElements>> CreateSharedElements(UIBuilder& ioBuilder) const;
    // A later registration replaces the earlier one.
    void RegisterDebugToolbar(DebugToolbarCreator inCreator);
    // Null when no room makes one.
    std::unique_ptr<ADebugToolbar> CreateDebugToolbar() const;

private:
    ComponentRegistry();

    mutable std::mutex mMutex;
    std::map<std::uint64_t, ComponentCreator> mCreators;
    std::vector<SharedElementsCreator> mSharedElementsCreators;
    DebugToolbarCreator mDebugToolbarCreator;
};

// Defined at the top of the library, which calls each room's own registration in the
// order of building; the registry calls it once, as it is first used.
void RegisterInterfaceElements(ComponentRegistry& ioRegistry);
} // namespace Brevoni::JuceBrevoniLib::DeclarativeUI
