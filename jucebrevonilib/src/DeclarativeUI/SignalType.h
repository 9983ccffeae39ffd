#pragma once

#include <string>

namespace Brevoni::JuceBrevoniLib::DeclarativeUI
{
// The only call signatures a named signal or slot may have. A signal connects to a
// slot of the same value only; converting actions exist for everything else.
enum class SignalType : int
{
    VoidVoid = 0,           // void()
    VoidInt = 1,            // void(int)
    VoidIntInt = 2,         // void(int, int)
    VoidIntFloat = 3,       // void(int, float)
    VoidString = 4,         // void(const std::string&)
    VoidStringString = 5,   // void(const std::string&, const std::string&)
    VoidStringInt = 6,      // void(const std::string&, int)
    VoidStringIntInt = 7,   // void(const std::string&, int, int)
    VoidDouble = 8,         // void(double)
    VoidDoubleDouble = 9,   // void(double, double)
    VoidDoubleInt = 10      // void(double, int)
};

constexpr int kSignalTypeCount = 11;

// The name a signature goes by in wiring messages ("e_void_double"); a value outside
// the eleven gives "e_unknown".
const char* GetSignalTypeName(SignalType inType);

bool IsKnownSignalType(SignalType inType);

// Maps a signature to its SignalType at compile time; signatures outside the eleven
// do not compile.
template <typename Signature>
struct SignalTypeOf;

template <> struct SignalTypeOf<void()> { static constexpr SignalType kValue = SignalType::VoidVoid; };
template <> struct SignalTypeOf<void(int)> { static constexpr SignalType kValue = SignalType::VoidInt; };
template <> struct SignalTypeOf<void(int, int)> { static constexpr SignalType kValue = SignalType::VoidIntInt; };
template <> struct SignalTypeOf<void(int, float)> { static constexpr SignalType kValue = SignalType::VoidIntFloat; };
template <> struct SignalTypeOf<void(const std::string&)> { static constexpr SignalType kValue = SignalType::VoidString; };
template <> struct SignalTypeOf<void(const std::string&, const std::string&)> { static constexpr SignalType kValue = SignalType::VoidStringString; };
template <> struct SignalTypeOf<void(const std::string&, int)> { static constexpr SignalType kValue = SignalType::VoidStringInt; };
template <> struct SignalTypeOf<void(const std::string&, int, int)> { static constexpr SignalType kValue = SignalType::VoidStringIntInt; };
template <> struct SignalTypeOf<void(double)> { static constexpr SignalType kValue = SignalType::VoidDouble; };
template <> struct SignalTypeOf<void(double, double)> { static constexpr SignalType kValue = SignalType::VoidDoubleDouble; };
template <> struct SignalTypeOf<void(double, int)> { static constexpr SignalType kValue = SignalType::VoidDoubleInt; };
} // namespace Brevoni::JuceBrevoniLib::DeclarativeUI
