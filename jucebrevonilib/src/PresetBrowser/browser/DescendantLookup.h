#pragma once

#include <string>

namespace Brevoni::JuceBrevoniLib
{
namespace DeclarativeUI
{
class SmartComponent;
}

// The browser's named parts by name among all of inRoot's descendants, also those a
// scrolling viewport holds: a viewport takes its content out of the smart children,
// where a plain search no longer sees it.
DeclarativeUI::SmartComponent* FindDescendant(const DeclarativeUI::SmartComponent& inRoot, const std::string& inName);
} // namespace Brevoni::JuceBrevoniLib
