#pragma once

#include "DeclarativeUI/smart/SmartComponent.h"

#include <string>

namespace Brevoni::JuceBrevoniLib
{
namespace DeclarativeUI
{
class ComponentRegistry;
}

// A drawn cable between two stomp slots ("stomp-cable"); it draws as any component.
class StompCable : public DeclarativeUI::SmartComponent
{
public:
    static void RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry);

    StompCable(const std::string& inName, int inFromSlot, int inToSlot);

    int GetFromSlot() const { return mFromSlot; }
    int GetToSlot() const { return mToSlot; }

private:
    int mFromSlot;
    int mToSlot;
};
} // namespace Brevoni::JuceBrevoniLib
