#pragma once

struct _XDisplay;

namespace Brevoni::Platform
{
// The module's own connection to the X server for its queries, opened on first use
// while JUCE's windowing has one (DisplayConnection): the host's and the toolkit's are
// not ours to use. Null without one. Message thread only.
_XDisplay* GetX11Connection();
// Lets the connection go (its server was lost, or no panel is left); the next query
// opens another.
void CloseX11Connection();
} // namespace Brevoni::Platform
