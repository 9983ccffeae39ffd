#include "widgets/XYParameterPinTimer.h"

#include "widgets/XYParameterPin.h"

namespace Brevoni::JuceBrevoniLib
{
void XYParameterPinTimer::timerCallback()
{
    mPin.StepGlide();
}
} // namespace Brevoni::JuceBrevoniLib
