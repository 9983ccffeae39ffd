#pragma once

namespace Brevoni::JuceBrevoniLib
{
// The favourite mark a user gave a factory preset, kept beside the factory file
// because the file itself is never rewritten.
struct PresetDataFactoryModified
{
    bool mIsFavorite = false;
};
} // namespace Brevoni::JuceBrevoniLib
