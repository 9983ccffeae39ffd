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
// Where a panel first needs the screen: connects JUCE's desktop to the X server and
// makes the look-and-feel its default. False, logged, when no display can be had.
bool OpenJuceDesktop();
int GetJuceGuiUserCount();
} // namespace Brevoni::JuceBrevoniLib
