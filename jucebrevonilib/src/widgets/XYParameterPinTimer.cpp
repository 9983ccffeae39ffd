#include "widgets/XYParameterPinTimer.h"

#include "widgets/XYParameterPin.h"

namespace Brevoni::JuceBrevoniLib
{
void XYParameterPinTimer::OnTimer()
{
    mPin.StepGlide();
}
} // namespace Brevoni::JuceBrevoniLib
