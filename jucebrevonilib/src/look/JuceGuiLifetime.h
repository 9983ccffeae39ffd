#pragma once

// The JUCE user interface is shared by every user of the module (each edit
// controller registers itself): the first user starts it and installs the
// look-and-feel, the last one shuts it down and deletes the interface's singletons.
// Message thread only (or under the message manager's lock).
namespace Brevoni::JuceBrevoniLib
{
void InitialiseJuceGui(const void* inUser);
// Removes the first registration of the user; a user that never registered changes
// nothing but the count it logs.
void ShutdownJuceGui(const void* inUser);
int GetJuceGuiUserCount();
} // namespace Brevoni::JuceBrevoniLib
