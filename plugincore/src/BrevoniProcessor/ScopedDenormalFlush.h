#pragma once

namespace Brevoni::WrapperLib
{
// Runs an engine with denormal numbers flushed to zero (on x86 each denormal operand
// costs the audio thread a slow microcode path) and gives the host back exactly the
// floating-point mode it had, also when the engine throws: the host's own code may
// rely on gradual underflow or on its rounding mode.
class ScopedDenormalFlush
{
public:
    ScopedDenormalFlush();
    ~ScopedDenormalFlush();
    ScopedDenormalFlush(const ScopedDenormalFlush&) = delete;
    ScopedDenormalFlush& operator=(const ScopedDenormalFlush&) = delete;

    // The SSE control and status register of the calling thread.
    static unsigned int GetControlState();
    static void SetControlState(unsigned int inState);

    // Flush-to-zero for results and denormals-are-zero for operands.
    static constexpr unsigned int kFlushDenormals = 0x8040u;

private:
    unsigned int mSavedState;
};
} // namespace Brevoni::WrapperLib
