#include "windowing/KeyScanCode.h"

#include "windowing/X11Connection.h"

#include <X11/Xlib.h>

#include <cctype>
#include <string_view>

namespace Brevoni::Platform
{
namespace
{
// X numbers its key codes 8 above the kernel's.
constexpr int kX11KeycodeOffset = 8;
// Keysyms of Latin-1 characters are the characters; the others carry this bit.
constexpr uint32_t kUnicodeKeysymFlag = 0x01000000;
constexpr uint32_t kLastLatin1 = 0xFF;

// The character rows of a US keyboard and the scan code of each row's first key.
struct KeyRow
{
    int mFirstScanCode;
    std::string_view mCharacters;
};
constexpr KeyRow kUsRows[] = {
    {2, "1234567890-="},
    {16, "qwertyuiop[]"},
    {30, "asdfghjkl;'`"},
    {43, "\\zxcvbnm,./"},
    {57, " "},
};

uint32_t LowerCase(uint32_t inCharacter)
{
    return inCharacter < 0x80 ? static_cast<uint32_t>(std::tolower(static_cast<int>(inCharacter))) : inCharacter;
}
} // namespace

int GetUsLayoutScanCode(uint32_t inCharacter)
{
    const uint32_t character = LowerCase(inCharacter);
    if (character >= 0x80)
        return kNoScanCode;
    for (const KeyRow& row : kUsRows)
    {
        const size_t position = row.mCharacters.find(static_cast<char>(character));
        if (position != std::string_view::npos)
            return row.mFirstScanCode + static_cast<int>(position);
    }
    return kNoScanCode;
}

int GetKeyScanCode(uint32_t inCharacter)
{
    const uint32_t character = LowerCase(inCharacter);
    Display* display = GetX11Connection();
    if (display == nullptr || character < 0x20)
        return GetUsLayoutScanCode(character);
    const KeySym keysym = character <= kLastLatin1 ? character : (character | kUnicodeKeysymFlag);
    const KeyCode keycode = XKeysymToKeycode(display, keysym);
    if (keycode < kX11KeycodeOffset)
        return GetUsLayoutScanCode(character);
    return static_cast<int>(keycode) - kX11KeycodeOffset;
}
} // namespace Brevoni::Platform
