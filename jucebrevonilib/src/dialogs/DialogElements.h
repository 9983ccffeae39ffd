#pragma once

namespace Brevoni::JuceBrevoniLib
{
namespace DeclarativeUI
{
class ComponentRegistry;
} // namespace DeclarativeUI

// Teaches the component factory the element names of the dialogs and message popups.
void RegisterDialogElements(DeclarativeUI::ComponentRegistry& ioRegistry);
} // namespace Brevoni::JuceBrevoniLib
