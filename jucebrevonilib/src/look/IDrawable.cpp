#include "look/IDrawable.h"

#include "basictools/CException.h"

#include <utility>

namespace Brevoni::JuceBrevoniLib
{
IDrawable::IDrawable(std::string inName)
    : mName(std::move(inName))
{
}

void IDrawable::SetParentBounds(int inWidth, int inHeight)
{
    mParentBounds = {0, 0, inWidth, inHeight};
}

void IDrawable::SetSkin(const std::string&)
{
}

void IDrawable::SetRoomShrink(float)
{
}

void IDrawable::CheckParentBounds() const
{
    constexpr const char* kLocation = "Brevoni::JuceBrevoniLib::IDrawable::CheckParentBounds";
    if (mParentBounds.getWidth() == 0)
        throw CException("Parent Component WIDTH of drawable " + mName + " is null", kLocation, __LINE__);
    if (mParentBounds.getHeight() == 0)
        throw CException("Parent Component HEIGHT of drawable " + mName + " is null", kLocation, __LINE__);
}
} // namespace Brevoni::JuceBrevoniLib
