#pragma once

#include "updatemanager/src/ProductDefinition.h"

#include <functional>
#include <optional>
#include <string>

namespace Brevoni::UpdateManager
{
// Gives the text for the name between "<" and ">", or nothing to keep the
// placeholder as written.
using PlaceholderLookup = std::function<std::optional<std::string>(const std::string& inName)>;

// Replaces the placeholders "<name>" from left to right. A "<" without a ">" after it
// ends the scan; inserted text is never scanned again.
std::string ExpandPlaceholders(std::string inText, const PlaceholderLookup& inLookup);

// "<pf86>", "<pf64>", "<data>" and "<user>": the install folders, spelt exactly so.
// A folder the system does not have leaves its placeholder unchanged.
std::string ExpandPathMacros(const std::string& inText);

// "<name>", "<sku>", "<product_id>", "<type>", and any key the product's properties
// hold exactly once.
std::string ExpandProductMacros(const std::string& inText, const ProductDefinition& inProduct);
} // namespace Brevoni::UpdateManager
