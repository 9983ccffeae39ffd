#include "BrevoniProcessor/ScopedDenormalFlush.h"

#if defined(__x86_64__) || defined(__i386__)
#include <xmmintrin.h>
#else
#error "The engine's denormal handling is written for the SSE control register"
#endif

namespace Brevoni::WrapperLib
{
ScopedDenormalFlush::ScopedDenormalFlush()
    : mSavedState(GetControlState())
{
    SetControlState(mSavedState | kFlushDenormals);
}

ScopedDenormalFlush::~ScopedDenormalFlush()
{
    SetControlState(mSavedState);
}

unsigned int ScopedDenormalFlush::GetControlState()
{
    return _mm_getcsr();
}

void ScopedDenormalFlush::SetControlState(unsigned int inState)
{
    _mm_setcsr(inState);
}
} // namespace Brevoni::WrapperLib
