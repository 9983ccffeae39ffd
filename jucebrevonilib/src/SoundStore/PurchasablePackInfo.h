#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace Brevoni::JuceBrevoniLib
{
// One pack of the store's catalogue as the store shows it: a row of
// Purchasable_Packs with the names of its preview presets and of all its presets.
struct PurchasablePackInfo
{
    using Parent = std::pair<int, std::string>;

    int mProductId = 0;
    std::string mName;
    int mPresetCount = 0;
    std::string mIconsFolder;
    std::string mBaseline;
    int mState = 0;
    std::vector<Parent> mParents;
    std::string mSoundDesigner;
    std::string mDescription;
    std::vector<std::string> mPreviewNames;
    std::vector<std::string> mPresetNames;

    // "id,name;id,name"; empty for no parents.
    static std::string EncodeParents(const std::vector<Parent>& inParents);
    // Parts of one field give an empty name, empty parts nothing, ids that are no
    // number 0; sorted by name.
    static std::vector<Parent> DecodeParents(const std::string& inText);

    // "<icons folder>/<product id>.png" when that file exists, else the folder's
    // "default.png".
    std::string GetIconPath() const;
};
} // namespace Brevoni::JuceBrevoniLib
