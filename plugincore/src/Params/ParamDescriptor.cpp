#include "Params/ParamDescriptor.h"

namespace Brevoni::WrapperLib
{
ParamDescriptor::ParamDescriptor()
{
    mStorageFlags.set(kSavedInHostState);
    mStorageFlags.set(kSavedInPreset);
    mStorageFlags.set(kTransmittedToProcessor);
}
} // namespace Brevoni::WrapperLib
