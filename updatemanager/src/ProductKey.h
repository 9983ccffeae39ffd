#pragma once

#include <string>

namespace Brevoni::UpdateManager
{
// Identity of a product: its SKU (or product number) and its type ("soft",
// "firmware" or "manual"). Ordered by sku, then type, byte by byte.
struct ProductKey
{
    std::string sku;
    std::string type;

    friend bool operator==(const ProductKey& inLeft, const ProductKey& inRight)
    {
        return inLeft.sku == inRight.sku && inLeft.type == inRight.type;
    }

    friend bool operator<(const ProductKey& inLeft, const ProductKey& inRight)
    {
        if (inLeft.sku != inRight.sku)
            return inLeft.sku < inRight.sku;
        return inLeft.type < inRight.type;
    }
};
} // namespace Brevoni::UpdateManager
