#pragma once

namespace Brevoni::JuceBrevoniLib
{
namespace DeclarativeUI
{
class ActionRegistry;
class ComponentRegistry;
} // namespace DeclarativeUI

// Teaches the component factory the element names of the selectors and XY pads.
void RegisterSelectorElements(DeclarativeUI::ComponentRegistry& ioRegistry);

// Teaches the action factory the element names of the selectors and XY pads' actions.
void RegisterSelectorActions(DeclarativeUI::ActionRegistry& ioRegistry);
} // namespace Brevoni::JuceBrevoniLib
