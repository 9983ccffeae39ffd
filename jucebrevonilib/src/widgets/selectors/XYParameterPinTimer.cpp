#include "widgets/selectors/XYParameterPinTimer.h"

#include "widgets/selectors/XYParameterPin.h"

namespace Brevoni::JuceBrevoniLib
{
void XYParameterPinTimer::OnTimer()
{
    mPin.StepGlide();
}
} // namespace Brevoni::JuceBrevoniLib
