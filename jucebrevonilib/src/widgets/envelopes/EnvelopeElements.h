#pragma once

namespace Brevoni::JuceBrevoniLib
{
namespace DeclarativeUI
{
class ComponentRegistry;
} // namespace DeclarativeUI

// Teaches the component factory the element names of the envelope and MSEG editors.
void RegisterEnvelopeElements(DeclarativeUI::ComponentRegistry& ioRegistry);
} // namespace Brevoni::JuceBrevoniLib
