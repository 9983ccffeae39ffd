#include "look/BrevoniImageManager.h"

#include "look/ResourceFiles.h"

#include "basictools/CException.h"
#include "basictools/CLog.h"
#include "basictools/StringTools.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <fstream>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
constexpr const char* kLocation = "jucebrevonilib/src/BrevoniImageManager";
constexpr const char* kSkinMarker = "__SKIN__";
constexpr const char* kSizeMarker = "__SIZE__";

bool HasMarker(const std::string& inName)
{
    return inName.find(kSkinMarker) != std::string::npos || inName.find(kSizeMarker) != std::string::npos;
}

bool FindAbsoluteImageFile(const std::string& inPath, const std::string& inExpanded, std::string& outResolvedName,
                           bool inWarnIfMissing)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(inExpanded, error))
    {
        if (inWarnIfMissing)
            BREVONI_LOG("gui", CLog::kWarning, "image was not found : " << inExpanded);
        return false;
    }
    outResolvedName = inPath;
    return true;
}

std::string WithoutExtension(const std::string& inPath)
{
    return inPath.substr(0, inPath.size() - GetFileExtension(inPath).size());
}

std::string UpperCase(std::string inText)
{
    for (char& character : inText)
        character = static_cast<char>(std::toupper(static_cast<unsigned char>(character)));
    return inText;
}

std::unique_ptr<juce::Drawable> ReadDrawable(const std::string& inPath)
{
    juce::FileInputStream stream{juce::File(juce::String::fromUTF8(inPath.c_str()))};
    if (!stream.openedOk())
        return nullptr;
    juce::MemoryBlock data;
    stream.readIntoMemoryBlock(data);
    const std::size_t size = data.getSize();
    // SVG text is parsed as a string.
    data.append("", 1);
    return juce::Drawable::createFromImageData(data.getData(), size);
}

using Header = std::array<unsigned char, 24>;

std::int32_t BigEndian16(const unsigned char* inBytes)
{
    return (inBytes[0] << 8) | inBytes[1];
}

std::int32_t LittleEndian16(const unsigned char* inBytes)
{
    return inBytes[0] | (inBytes[1] << 8);
}

std::int32_t BigEndian32(const unsigned char* inBytes)
{
    return static_cast<std::int32_t>((static_cast<std::uint32_t>(inBytes[0]) << 24) | (inBytes[1] << 16)
                                     | (inBytes[2] << 8) | inBytes[3]);
}

bool IsStartOfFrame(unsigned char inMarker)
{
    return ((inMarker + 0x40) & 0xF4) == 0 && inMarker != 0xC8;
}

// Walks the segments from the first one after the start-of-image marker to the frame
// header, which holds the size.
bool ReadJpegSize(std::ifstream& ioFile, std::uint64_t inFileSize, const Header& inHeader, std::int32_t& outWidth,
                  std::int32_t& outHeight)
{
    std::array<unsigned char, 12> segment{};
    std::copy(inHeader.begin() + 2, inHeader.begin() + 14, segment.begin());
    std::uint64_t offset = 2;
    while (!IsStartOfFrame(segment[1]))
    {
        offset += static_cast<std::uint64_t>(BigEndian16(&segment[2])) + 2;
        if (offset + segment.size() > inFileSize)
            return false;
        ioFile.seekg(static_cast<std::streamoff>(offset));
        if (!ioFile.read(reinterpret_cast<char*>(segment.data()), segment.size()) || segment[0] != 0xFF)
            return false;
    }
    outHeight = BigEndian16(&segment[5]);
    outWidth = BigEndian16(&segment[7]);
    return true;
}

bool IsPng(const Header& inHeader)
{
    static constexpr std::array<unsigned char, 8> kSignature{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    static constexpr std::array<unsigned char, 4> kHeaderChunk{'I', 'H', 'D', 'R'};
    return std::equal(kSignature.begin(), kSignature.end(), inHeader.begin())
           && std::equal(kHeaderChunk.begin(), kHeaderChunk.end(), inHeader.begin() + 12);
}
} // namespace

BrevoniImageManager::BrevoniImageManager()
    : mPredefinedImagePaths{
        {0, "bitmap/predefined/CrossBtn_Pressed.png"},
        {1, "bitmap/predefined/CrossBtn_Hover.png"},
        {2, "bitmap/predefined/CrossBtn_Inactive.png"},
        {3, "bitmap/predefined/Export.svg"},
        {4, "bitmap/predefined/Import.svg"},
        {5, "bitmap/predefined/Infos.svg"},
        {6, "bitmap/predefined/Save.svg"},
        {7, "bitmap/predefined/Save.svg"},
        {8, "bitmap/predefined/Settings.svg"},
        {9, "bitmap/predefined/Zoom.svg"},
        {11, "bitmap/predefined/Choice.svg"},
        {12, "bitmap/predefined/Firmware.svg"},
        {13, "bitmap/predefined/PenCursor.png"},
        {14, "bitmap/predefined/EraserCursor.png"},
        {15, "bitmap/predefined/Tutos.svg"},
        {16, "bitmap/predefined/Projet.svg"},
        {17, "bitmap/predefined/NewPreset.svg"},
        {18, "bitmap/predefined/Delete.svg"},
        {19, "bitmap/predefined/Help.svg"},
    }
{
}

BrevoniImageManager::~BrevoniImageManager() = default;

void BrevoniImageManager::SetSkin(const std::string& inSkin)
{
    if (inSkin == mSkin)
        return;
    mSkin = inSkin;
    ReloadAllImages();
}

void BrevoniImageManager::SetSizeFolder(const std::string& inSizeFolder)
{
    if (inSizeFolder == mSizeFolder)
        return;
    mSizeFolder = inSizeFolder;
    ReloadAllImages();
}

std::string BrevoniImageManager::ExpandMarkers(const std::string& inPath) const
{
    return ExpandConstants(inPath, {{kSkinMarker, mSkin}, {kSizeMarker, mSizeFolder}});
}

std::string BrevoniImageManager::ReplaceSkinAndSize(const std::string& inPath)
{
    const std::string expanded = ExpandMarkers(inPath);
    if (expanded.empty() || std::filesystem::path(expanded).is_absolute())
        return expanded;
    std::string folder;
    if (!FindResourceFolder(expanded, folder, true))
        return {};
    return folder + expanded;
}

bool BrevoniImageManager::FindImageFile(const std::string& inPath, std::string& outResolvedName, bool inIsStrip,
                                        bool inWarnIfMissing)
{
    const std::string expanded = ExpandMarkers(inPath);
    // Pictures outside the resources, such as a store pack's icons, are named by their
    // absolute path and found there or not at all.
    if (std::filesystem::path(expanded).is_absolute())
        return FindAbsoluteImageFile(inPath, expanded, outResolvedName, inWarnIfMissing);
    std::string folder;
    std::string candidate;
    if (inIsStrip)
    {
        candidate = WithoutExtension(expanded) + "1" + GetFileExtension(expanded);
        if (!FindResourceFolder(candidate, folder, inWarnIfMissing))
            candidate.clear();
    }
    if (candidate.empty())
    {
        if (!FindResourceFolder(expanded, folder, inWarnIfMissing))
            return false;
        candidate = expanded;
    }
    // The name keeps its markers, so that a later skin or size change resolves it anew.
    outResolvedName = folder + inPath;
    if (mCaseCheck)
        CheckPathCase(folder + candidate);
    return true;
}

juce::Image BrevoniImageManager::LoadImageFromFile(const std::string& inPath)
{
    BREVONI_LOG("gui", CLog::kInfo, "[BrevoniImageManager] Load image from file " << inPath);
    const std::string resolved = ReplaceSkinAndSize(inPath);
    if (resolved.empty())
        return {};
    const auto start = std::chrono::steady_clock::now();
    juce::Image image = juce::ImageCache::getFromFile(juce::File(juce::String::fromUTF8(resolved.c_str())));
    const auto elapsed = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
    mLoadingTime += static_cast<std::int32_t>(elapsed.count());
    return image;
}

BrevoniImageManager::ImageEntry* BrevoniImageManager::FindImageEntry(const std::string& inName)
{
    for (ImageEntry& entry : mImages)
    {
        if (entry.mName == inName)
            return &entry;
    }
    return nullptr;
}

BrevoniImageManager::StripEntry* BrevoniImageManager::FindStripEntry(const std::string& inName)
{
    for (StripEntry& entry : mStrips)
    {
        if (entry.mName == inName)
            return &entry;
    }
    return nullptr;
}

void BrevoniImageManager::ReloadImage(const std::string& inName)
{
    if (inName.empty())
        return;
    std::string expanded;
    try
    {
        expanded = ExpandMarkers(inName);
        auto image = std::make_unique<juce::Image>(LoadImageFromFile(expanded));
        if (ImageEntry* entry = FindImageEntry(inName))
            entry->mImage = std::move(image);
        else
            mImages.push_back({inName, std::move(image)});
    }
    catch (const std::exception&)
    {
        BREVONI_LOG("gui", CLog::kError, "image was not found : " << expanded << "(" << inName << ")");
    }
}

juce::Image* BrevoniImageManager::FindImage(const std::string& inName)
{
    ImageEntry* entry = FindImageEntry(inName);
    return entry != nullptr ? entry->mImage.get() : nullptr;
}

juce::Image* BrevoniImageManager::GetImage(int inKey)
{
    const auto path = mPredefinedImagePaths.find(inKey);
    if (path == mPredefinedImagePaths.end())
    {
        BREVONI_LOG("gui", CLog::kError, "Predefined image path not found : " << inKey);
        return nullptr;
    }
    std::string resolved;
    FindImageFile(path->second, resolved, false, true);
    if (juce::Image* image = FindImage(resolved))
        return image;
    ReloadImage(resolved);
    return FindImage(resolved);
}

std::string BrevoniImageManager::GetPredefinedImagePath(int inKey) const
{
    const auto path = mPredefinedImagePaths.find(inKey);
    return path != mPredefinedImagePaths.end() ? path->second : std::string();
}

void BrevoniImageManager::ReloadImageStrip(const std::string& inName)
{
    std::string expanded;
    try
    {
        expanded = ExpandMarkers(inName);
        if (StripEntry* entry = FindStripEntry(inName))
            entry->mPath = expanded;
        else
            mStrips.push_back({inName, expanded});
    }
    catch (const std::exception&)
    {
        BREVONI_LOG("gui", CLog::kError, "image was not found : " << expanded << "(" << inName << ")");
    }
}

juce::Image BrevoniImageManager::GetStripImage(const std::string& inName, int inFrame)
{
    StripEntry* entry = FindStripEntry(inName);
    if (entry == nullptr)
    {
        ReloadImageStrip(inName);
        entry = FindStripEntry(inName);
    }
    if (entry == nullptr)
        return {};
    const std::string& path = entry->mPath;
    const std::string frame = std::to_string(static_cast<std::uint32_t>(inFrame));
    return LoadImageFromFile(WithoutExtension(path) + frame + GetFileExtension(path));
}

juce::Drawable* BrevoniImageManager::GetDrawable(const std::string& inPath)
{
    if (const auto found = mDrawables.find(inPath); found != mDrawables.end())
        return found->second.get();
    if (inPath.empty())
        return nullptr;
    try
    {
        const std::string resolved = ReplaceSkinAndSize(inPath);
        // A missing file is remembered like an unreadable one: the disk is asked once.
        std::unique_ptr<juce::Drawable> drawable = resolved.empty() ? nullptr : ReadDrawable(resolved);
        juce::Drawable* result = drawable.get();
        mDrawables[inPath] = std::move(drawable);
        return result;
    }
    catch (const std::exception&)
    {
        BREVONI_LOG("gui", CLog::kError, "drawable image was not found : " << inPath);
        return nullptr;
    }
}

bool BrevoniImageManager::ReadImageSize(const std::string& inPath, std::int32_t& outWidth, std::int32_t& outHeight)
{
    const std::string path = ReplaceSkinAndSize(inPath);
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (path.empty() || !file)
        return false;
    const auto fileSize = static_cast<std::uint64_t>(file.tellg());
    Header header{};
    if (fileSize < header.size())
        return false;
    file.seekg(0);
    if (!file.read(reinterpret_cast<char*>(header.data()), header.size()))
        return false;
    if (header[0] == 0xFF && header[1] == 0xD8 && header[2] == 0xFF)
        return ReadJpegSize(file, fileSize, header, outWidth, outHeight);
    if (header[0] == 'G' && header[1] == 'I' && header[2] == 'F')
    {
        outWidth = LittleEndian16(&header[6]);
        outHeight = LittleEndian16(&header[8]);
        return true;
    }
    if (IsPng(header))
    {
        outWidth = BigEndian32(&header[16]);
        outHeight = BigEndian32(&header[20]);
        return true;
    }
    return false;
}

void BrevoniImageManager::ReloadAllImages()
{
    for (ImageEntry& entry : mImages)
    {
        if (HasMarker(entry.mName))
            entry.mImage = std::make_unique<juce::Image>(LoadImageFromFile(ExpandMarkers(entry.mName)));
    }
    for (StripEntry& entry : mStrips)
    {
        if (HasMarker(entry.mName))
            entry.mPath = ExpandMarkers(entry.mName);
    }
}

void BrevoniImageManager::SetBuildCacheEnabled(bool inEnabled)
{
    mCaseCheck = inEnabled;
    if (!inEnabled)
        mCheckedPaths.clear();
}

void BrevoniImageManager::CheckPathCase(const std::string& inPath)
{
    namespace fs = std::filesystem;
    if (mCheckedPaths.count(inPath) != 0)
        return;
    std::error_code error;
    // A component whose case differs is missing on a case-sensitive disk: only the part
    // that exists is resolved, the rest is checked by name below.
    fs::path path = fs::weakly_canonical(fs::path(inPath), error);
    if (error)
        path = fs::absolute(fs::path(inPath)).lexically_normal();
    fs::path reached = path.root_path();
    for (const fs::path& component : path.relative_path())
    {
        const std::string name = component.string();
        if (name.empty())
            continue;
        std::string onDisk;
        for (const fs::directory_entry& entry : fs::directory_iterator(reached, error))
        {
            const std::string entryName = entry.path().filename().string();
            if (UpperCase(entryName) == UpperCase(name))
            {
                onDisk = entryName;
                break;
            }
        }
        if (onDisk.empty())
            throw CException("Internal error: path doesn't exist: " + inPath, kLocation, __LINE__);
        if (onDisk != name)
        {
            const std::string message = "Path " + inPath + " doesn't have the right case: expected " + onDisk;
            BREVONI_LOG("gui", CLog::kError, message);
            throw CException(message, kLocation, __LINE__);
        }
        reached /= onDisk;
    }
    mCheckedPaths.insert(inPath);
}

void BrevoniImageManager::ClearImages()
{
    mImages.clear();
    mStrips.clear();
}

bool IsImageFullyTransparent(const juce::Image& inImage)
{
    if (!inImage.isValid())
        return true;
    const juce::Image::BitmapData pixels(inImage, juce::Image::BitmapData::readOnly);
    for (int x = 0; x < pixels.width; ++x)
    {
        for (int y = 0; y < pixels.height; ++y)
        {
            if (pixels.getPixelColour(x, y).getAlpha() != 0)
                return false;
        }
    }
    return true;
}

bool IsSvgPath(const std::string& inPath)
{
    return !inPath.empty() && GetFileExtension(inPath) == ".svg";
}

std::string GetFileExtension(const std::string& inPath)
{
    const std::size_t dot = inPath.rfind('.');
    if (dot == std::string::npos || inPath.find_first_of("/\\", dot) != std::string::npos)
        return {};
    return inPath.substr(dot);
}
} // namespace Brevoni::JuceBrevoniLib
