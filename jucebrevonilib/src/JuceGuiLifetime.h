#pragma once

// The JUCE user interface is shared by every editor of the module: the first user
// starts it and installs the look-and-feel, the last one shuts it down and deletes
// the interface's singletons. Message thread only.
namespace Brevoni::JuceBrevoniLib
{
void InitialiseJuceGui();
void ShutdownJuceGui();
} // namespace Brevoni::JuceBrevoniLib
