#pragma once

#include "look/PredefinedImage.h"

#include "basictools/CSingleton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

namespace Brevoni::JuceBrevoniLib
{
// The bitmaps and drawables the interface paints. Paths are relative to the
// resources folder and may hold the markers "__SKIN__" and "__SIZE__" (the current
// skin and size folder); entries keep the path as given, so that a skin or size
// change reloads what depends on it. Used on the message thread only.
class BrevoniImageManager : public CSingleton<BrevoniImageManager>
{
public:
    ~BrevoniImageManager() override;

    // Both reload the marked entries when the value changes.
    void SetSkin(const std::string& inSkin);
    void SetSizeFolder(const std::string& inSizeFolder);
    const std::string& GetSkin() const { return mSkin; }
    const std::string& GetSizeFolder() const { return mSizeFolder; }

    // The absolute path of the file inPath names (markers expanded, found through the
    // resource search); empty when no resource folder holds it.
    std::string ReplaceSkinAndSize(const std::string& inPath);
    // outResolvedName: the found folder followed by inPath as given. A strip is found
    // by its first frame, else by its own name.
    bool FindImageFile(const std::string& inPath, std::string& outResolvedName, bool inIsStrip, bool inWarnIfMissing);
    // Not kept here (JUCE's image cache shares the bitmap); null when not loadable.
    juce::Image LoadImageFromFile(const std::string& inPath);

    void ReloadImage(const std::string& inName);
    // Valid until the entry is reloaded or the list cleared.
    juce::Image* FindImage(const std::string& inName);
    juce::Image* GetImage(int inKey);
    juce::Image* GetImage(PredefinedImage inKey) { return GetImage(static_cast<int>(inKey)); }
    // Empty for a key outside the table.
    std::string GetPredefinedImagePath(int inKey) const;

    // A strip is one file per frame: "knob.png" has the frames "knob0.png", "knob1.png"...
    void ReloadImageStrip(const std::string& inName);
    juce::Image GetStripImage(const std::string& inName, int inFrame);

    // Resolved once and kept for the manager's life, a failure included.
    juce::Drawable* GetDrawable(const std::string& inPath);

    // From the file's header only: JPEG, GIF and PNG.
    bool ReadImageSize(const std::string& inPath, std::int32_t& outWidth, std::int32_t& outHeight);

    void ReloadAllImages();
    // On while a panel is built: every image path found must have the case stored on
    // disk, so that a description that works here works on case-sensitive systems too.
    void SetBuildCacheEnabled(bool inEnabled);
    // Throws CException on a case mismatch or a vanished component.
    void CheckPathCase(const std::string& inPath);
    // Drawables and the predefined table stay.
    void ClearImages();
    // Microseconds spent loading images since the manager was created.
    std::int32_t GetImageLoadingTime() const { return mLoadingTime; }

private:
    friend class CSingleton<BrevoniImageManager>;
    BrevoniImageManager();

    struct ImageEntry
    {
        std::string mName;
        std::unique_ptr<juce::Image> mImage;
    };
    struct StripEntry
    {
        std::string mName;
        std::string mPath;
    };

    std::string ExpandMarkers(const std::string& inPath) const;
    ImageEntry* FindImageEntry(const std::string& inName);
    StripEntry* FindStripEntry(const std::string& inName);

    std::int32_t mLoadingTime = 0;
    std::map<std::string, std::unique_ptr<juce::Drawable>> mDrawables;
    std::vector<ImageEntry> mImages;
    std::vector<StripEntry> mStrips;
    const std::map<int, std::string> mPredefinedImagePaths;
    std::string mSkin;
    std::string mSizeFolder;
    bool mCaseCheck = false;
    std::unordered_set<std::string> mCheckedPaths;
};

// True when no pixel is visible, a null or empty image included.
bool IsImageFullyTransparent(const juce::Image& inImage);
bool IsSvgPath(const std::string& inPath);
// From the last "." to the end, dot included; empty when there is no dot in the
// path's last component.
std::string GetFileExtension(const std::string& inPath);
} // namespace Brevoni::JuceBrevoniLib
