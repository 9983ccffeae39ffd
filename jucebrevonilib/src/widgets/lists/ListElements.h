#pragma once

namespace Brevoni::JuceBrevoniLib
{
namespace DeclarativeUI
{
class ComponentRegistry;
} // namespace DeclarativeUI

// Teaches the component factory the element names of the lists and combo boxes.
void RegisterListElements(DeclarativeUI::ComponentRegistry& ioRegistry);
} // namespace Brevoni::JuceBrevoniLib
