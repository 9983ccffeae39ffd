#pragma once

namespace Brevoni::WrapperLib
{
class ParamMappingMgr;

// A UI builder that serves a slot of the edit controller: the mapping widgets it
// builds take the controller's mapping manager from it.
class IParamMappingMgrProvider
{
public:
    virtual ~IParamMappingMgrProvider() = default;
    // Null when the builder serves no controller.
    virtual ParamMappingMgr* GetParamMappingMgr() const = 0;
};
} // namespace Brevoni::WrapperLib
