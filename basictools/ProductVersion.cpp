#include "basictools/ProductVersion.h"

namespace Brevoni
{
const char* ProductVersion()
{
    return TARSINE_PRODUCT_VERSION;
}

unsigned ProductBuildNumber()
{
    return TARSINE_PRODUCT_BUILD;
}

const char* ProductBuildTag()
{
    return TARSINE_DEVELOPMENT_BUILD ? "_DEVBUILD" : "";
}
} // namespace Brevoni
