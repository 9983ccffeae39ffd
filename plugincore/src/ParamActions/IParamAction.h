#pragma once

#include "Params/IParamListener.h"

namespace Brevoni::WrapperLib
{
// A non-visual behaviour of an actions file: it watches parameters of one slot and
// changes others. The slot's action list owns it and deletes it through this base.
class IParamAction : public IParamListener
{
public:
    ~IParamAction() override = default;
};
} // namespace Brevoni::WrapperLib
