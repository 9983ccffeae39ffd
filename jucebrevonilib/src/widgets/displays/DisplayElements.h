#pragma once

namespace Brevoni::JuceBrevoniLib
{
namespace DeclarativeUI
{
class ComponentRegistry;
} // namespace DeclarativeUI

// Teaches the component factory the element names of the live displays.
void RegisterDisplayElements(DeclarativeUI::ComponentRegistry& ioRegistry);
} // namespace Brevoni::JuceBrevoniLib
