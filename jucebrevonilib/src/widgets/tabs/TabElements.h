#pragma once

namespace Brevoni::JuceBrevoniLib
{
namespace DeclarativeUI
{
class ActionRegistry;
class ComponentRegistry;
} // namespace DeclarativeUI

// Teaches the component factory the element names of the tabbed groups.
void RegisterTabElements(DeclarativeUI::ComponentRegistry& ioRegistry);

// Teaches the action factory the element names of the tabbed groups' actions.
void RegisterTabActions(DeclarativeUI::ActionRegistry& ioRegistry);
} // namespace Brevoni::JuceBrevoniLib
