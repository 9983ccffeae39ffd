#include "ParamActions/ParamListenerRegistrations.h"

#include "Params/BaseParameter.h"
#include "Params/IParamManager.h"

namespace Brevoni::WrapperLib
{
ParamListenerRegistrations::ParamListenerRegistrations(IParamListener& inListener)
    : mListener(inListener)
{
}

ParamListenerRegistrations::~ParamListenerRegistrations()
{
    for (BaseParameter* param : mParams)
        param->RemoveListener(&mListener);
}

void ParamListenerRegistrations::Register(IParamManager& inController, uint32_t inParamId)
{
    BaseParameter& param = inController.GetParamInterface(inParamId);
    mParams.reserve(mParams.size() + 1);
    param.AddListener(&mListener);
    mParams.push_back(&param);
}
} // namespace Brevoni::WrapperLib
