#include "look/AFont.h"

#include "look/ResourceFiles.h"

#include "basictools/CException.h"
#include "basictools/CLog.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <fstream>
#include <iterator>
#include <set>
#include <vector>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
constexpr const char* kLoadFontLocation = "Brevoni::JuceBrevoniLib::AFont::LoadFont";
const std::string kFontFolder = "fonts/";

// A font loaded from memory keeps its family name; making a copy bold or italic looks
// that family up among the known fonts, so the folder's other styles must be known.
// Scanning a folder twice would list its fonts twice, and the list outlives the cache.
void ScanFontFolderOnce(const std::string& inFolder)
{
    static std::set<std::string> sScannedFolders;
    if (sScannedFolders.insert(inFolder).second)
        juce::Typeface::scanFolderForFonts(juce::File(juce::String::fromUTF8(inFolder.c_str())));
}

// JUCE takes any bytes for a font and fails on the first use of one FreeType cannot
// open; such a file must be refused before it gets there.
bool IsReadableFont(const std::vector<char>& inData)
{
    FT_Library library = nullptr;
    if (inData.empty() || FT_Init_FreeType(&library) != 0)
        return false;
    FT_Face face = nullptr;
    const bool readable = FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(inData.data()),
                                             static_cast<FT_Long>(inData.size()), 0, &face)
                          == 0;
    if (face != nullptr)
        FT_Done_Face(face);
    FT_Done_FreeType(library);
    return readable;
}

std::vector<char> ReadWholeFile(const std::string& inPath)
{
    std::ifstream file(inPath, std::ios::binary);
    if (!file)
        throw CException("Failed to open file " + inPath, kLoadFontLocation, __LINE__);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}
} // namespace

AFont::AFont()
    : mSystemFamilyNames(juce::Font::findAllTypefaceNames())
{
    mSystemFamilyNames.sort(false);
}

juce::Font AFont::GetFont(const std::string& inName)
{
    if (const auto cached = mFonts.find(inName); cached != mFonts.end())
        return cached->second;
    juce::Font font;
    const juce::String name = juce::String::fromUTF8(inName.c_str());
    if (mSystemFamilyNames.contains(name, false))
    {
        font.setTypefaceName(name);
    }
    else
    {
        CLog::GetInstance()->LogText("gui", CLog::kInfo, "Font " + inName + " not available on the system");
        font = juce::Font(LoadFont(inName));
    }
    mFonts.emplace(inName, font);
    return font;
}

juce::Typeface::Ptr AFont::LoadFont(const std::string& inFileName)
{
    const std::string relativePath = kFontFolder + inFileName;
    std::string folder;
    if (!FindResourceFolder(relativePath, folder, true))
        throw CException("Font " + inFileName + " not existing on folder fonts/", kLoadFontLocation, __LINE__);
    const std::string path = folder + relativePath;
    const std::vector<char> data = ReadWholeFile(path);
    if (!IsReadableFont(data))
        throw CException("Failed to read font file " + path, kLoadFontLocation, __LINE__);
    juce::Typeface::Ptr typeface = juce::Typeface::createSystemTypefaceFor(data.data(), data.size());
    ScanFontFolderOnce(folder + kFontFolder);
    return typeface;
}
} // namespace Brevoni::JuceBrevoniLib
