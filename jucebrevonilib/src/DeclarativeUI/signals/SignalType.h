#pragma once

#include <string>
#include <type_traits>

namespace Brevoni::JuceBrevoniLib::DeclarativeUI
{
// The only call signatures a named signal or slot may have. A signal connects to a
// slot of the same value only; converting actions exist for everything else.
enum class SignalType : int
{
    VoidVoid = 0,         // void()
    VoidInt = 1,          // void(int)
    VoidIntInt = 2,       // void(int, int)
    VoidIntFloat = 3,     // void(int, float)
    VoidString = 4,       // void(const std::string&)
    VoidStringString = 5, // void(const std::string&, const std::string&)
    VoidStringInt = 6,    // void(const std::string&, int)
    VoidStringIntInt = 7, // void(const std::string&, int, int)
    VoidDouble = 8,       // void(double)
    VoidDoubleDouble = 9, // void(double, double)
    VoidDoubleInt = 10    // void(double, int)
};

constexpr int kSignalTypeCount = 11;

// The name a signature goes by in wiring messages ("e_void_double"); a value outside
// the eleven gives "e_unknown".
const char* GetSignalTypeName(SignalType inType);

bool IsKnownSignalType(SignalType inType);

// The eleven signatures, in the order of their SignalType values.
template <typename... Signatures>
struct SignatureList
{
};
using SignalSignatures
    = SignatureList<void(), void(int), void(int, int), void(int, float), void(const std::string&),
                    void(const std::string&, const std::string&), void(const std::string&, int),
                    void(const std::string&, int, int), void(double), void(double, double), void(double, int)>;

template <typename Signature, typename... Signatures>
constexpr int FindSignature(SignatureList<Signatures...>)
{
    int index = 0;
    const bool found = ((std::is_same_v<Signature, Signatures> || (++index, false)) || ...);
    return found ? index : -1;
}

// The SignalType of a signature, at compile time; other signatures do not compile.
template <typename Signature>
constexpr SignalType SignalTypeOf()
{
    constexpr int index = FindSignature<Signature>(SignalSignatures{});
    static_assert(index >= 0, "named signals and slots have one of the eleven SignalType signatures");
    return static_cast<SignalType>(index);
}
} // namespace Brevoni::JuceBrevoniLib::DeclarativeUI
