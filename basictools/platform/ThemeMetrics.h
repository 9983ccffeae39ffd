#pragma once

namespace Brevoni::Platform
{
// Window frame sizes that the panel keeps free on screen, in pixels. Window managers
// here give no theme query, so these are the sizes of a common desktop theme.
struct ThemeMetrics
{
    // Padding around a window's sizing border.
    static constexpr int kPaddedBorderWidth = 4;
    // Height of a caption button.
    static constexpr int kCaptionButtonHeight = 22;
};
} // namespace Brevoni::Platform
