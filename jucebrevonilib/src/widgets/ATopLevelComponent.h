#pragma once

#include "DeclarativeUI/SmartComponent.h"

#include <string>

namespace Brevoni::JuceBrevoniLib
{
// How a panel shown over the whole view behaves.
struct TopLevelFlags
{
    bool mCloseOnClick = false;
    bool mCloseOnEscape = false;
    bool mDarkeningParent = false;
    bool mResizeOnNewResOnly = false;
    bool mCenterOnOpening = true;
};

// A panel shown over the whole view; a darkening panel shades what lies below it.
class ATopLevelComponent : public DeclarativeUI::SmartComponent
{
public:
    static constexpr std::uint32_t kDarkeningShade = 0x7F000000u;

    ATopLevelComponent(const std::string& inTitle, const TopLevelFlags& inFlags);

    const TopLevelFlags& GetTopLevelFlags() const { return mFlags; }

    // A plain member: the owner may choose another shade.
    juce::Colour mShadeColour;

private:
    TopLevelFlags mFlags;
};
} // namespace Brevoni::JuceBrevoniLib
