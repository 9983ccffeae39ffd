#pragma once

#include "basictools/CSingleton.h"

#include <juce_graphics/juce_graphics.h>

#include <map>
#include <string>

namespace Brevoni::JuceBrevoniLib
{
// The fonts of the user interface by name: the family name of an installed font, or
// the file name of a font of the resources' "fonts/" folder, loaded into memory. Each
// name is resolved once; callers copy the cached base font and change its height and
// style on their copy. Used on the message thread only.
class AFont : public CSingleton<AFont>
{
public:
    ~AFont() override = default;

    // Throws what LoadFont throws; nothing is cached then, so a later call tries again.
    juce::Font GetFont(const std::string& inName);
    // "fonts/" + inFileName from the resources, as a typeface private to the process.
    juce::Typeface::Ptr LoadFont(const std::string& inFileName);

private:
    friend class CSingleton<AFont>;
    AFont();

    std::map<std::string, juce::Font> mFonts;
    juce::StringArray mSystemFamilyNames;
};
} // namespace Brevoni::JuceBrevoniLib
