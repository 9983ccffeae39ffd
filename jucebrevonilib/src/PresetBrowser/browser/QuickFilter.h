#pragma once

#include <cstdint>
#include <string>

namespace juce
{
class Component;
}

namespace Brevoni::JuceBrevoniLib
{
// One quick category filter of the browser: "All Sounds" or one instrument family.
struct QuickFilter
{
    // The view's button; null until the view attaches.
    juce::Component* mButton = nullptr;
    // Instrument family, 0 for all.
    int32_t mCategory = 0;
    std::string mGroupLabel;
    std::string mValueLabel;
    // Only shown filters take part in hardware browsing.
    bool mShown = true;
    bool mHighlighted = false;
};
} // namespace Brevoni::JuceBrevoniLib
