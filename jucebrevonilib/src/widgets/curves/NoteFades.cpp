#include "widgets/curves/NoteFades.h"

namespace Brevoni::JuceBrevoniLib
{
bool NoteFades::Tick()
{
    bool showing = false;
    for (int& ticks : mTicks)
        if (ticks > 0)
            showing = --ticks > 0 || showing;
    return showing;
}
} // namespace Brevoni::JuceBrevoniLib
