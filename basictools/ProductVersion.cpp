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
} // namespace Brevoni
