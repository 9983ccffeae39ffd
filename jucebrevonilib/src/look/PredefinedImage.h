#pragma once

namespace Brevoni::JuceBrevoniLib
{
// Keys of the images every product ships under "bitmap/predefined/". The values are
// stable: callers store them.
enum class PredefinedImage : int
{
    CrossBtnPressed = 0,
    CrossBtnHover = 1,
    CrossBtnInactive = 2,
    Export = 3,
    Import = 4,
    Infos = 5,
    Save = 6,
    SaveAs = 7,
    Settings = 8,
    Zoom = 9,
    Choice = 11,
    Firmware = 12,
    PenCursor = 13,
    EraserCursor = 14,
    Tutorials = 15,
    Project = 16,
    NewPreset = 17,
    Delete = 18,
    Help = 19
};
} // namespace Brevoni::JuceBrevoniLib
