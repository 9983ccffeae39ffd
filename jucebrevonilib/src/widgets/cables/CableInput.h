#pragma once

#include "DeclarativeUI/smart/SmartComponent.h"

#include <cstdint>
#include <string>

namespace Brevoni::JuceBrevoniLib
{
namespace DeclarativeUI
{
class ComponentRegistry;
struct ComponentCreation;
} // namespace DeclarativeUI

// The socket of one connection parameter ("cableinput"). It only carries data: the
// cable manager above it draws, drags and offers menus.
class CableInput : public DeclarativeUI::SmartComponent
{
public:
    static constexpr int kNoIndex = -1;

    struct Indexes
    {
        int mNone = kNoIndex;
        int mBypass = kNoIndex;
    };

    static void RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry);
    // "none-index" and "bypass-index" of the element or its style.
    static Indexes ReadIndexes(const DeclarativeUI::ComponentCreation& inCreation);

    CableInput(const std::string& inName, std::uint32_t inParamId, Indexes inIndexes);

    std::uint32_t GetParamId() const { return mParamId; }
    // What "Remove Connection" writes; kNoIndex when the description gives none.
    int GetNoneIndex() const { return mIndexes.mNone; }
    // What "Bypass Default Connection" writes; kNoIndex: the command is not offered.
    int GetBypassIndex() const { return mIndexes.mBypass; }
    // The border marks a socket that can take the cable being dragged.
    void ShowBorder(bool inShown);
    bool IsBorderShown() const { return mBorder; }

private:
    std::uint32_t mParamId;
    Indexes mIndexes;
};
} // namespace Brevoni::JuceBrevoniLib
