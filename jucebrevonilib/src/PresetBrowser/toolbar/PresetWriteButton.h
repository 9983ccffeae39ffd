#pragma once

#include <string>

namespace Brevoni::JuceBrevoniLib
{
class Button;

// A button that saves or deletes presets where they cannot be written is disabled,
// and its help says why instead of what it would do (inHelp), so that a click that
// could only fail is never offered. Message thread only.
void ShowPresetWriteAllowed(Button& ioButton, const std::string& inRefusal, const std::string& inHelp);
} // namespace Brevoni::JuceBrevoniLib
