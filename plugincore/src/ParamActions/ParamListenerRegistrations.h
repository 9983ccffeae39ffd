#pragma once

#include <cstdint>
#include <vector>

namespace Brevoni::WrapperLib
{
class BaseParameter;
class IParamListener;
class IParamManager;

// The parameters one listener registered with, so that exactly those registrations
// end with it, also when its creation fails half-way.
class ParamListenerRegistrations
{
public:
    explicit ParamListenerRegistrations(IParamListener& inListener);
    ~ParamListenerRegistrations();
    ParamListenerRegistrations(const ParamListenerRegistrations&) = delete;
    ParamListenerRegistrations& operator=(const ParamListenerRegistrations&) = delete;

    // Throws what IParamManager::GetParamInterface throws for an unknown id; nothing
    // is registered then.
    void Register(IParamManager& inController, uint32_t inParamId);

private:
    IParamListener& mListener;
    std::vector<BaseParameter*> mParams;
};
} // namespace Brevoni::WrapperLib
