#pragma once

#include <string>

// Where both components find the instrument's description file and the hardware
// controllers' MIDI assignment file.
namespace Brevoni::WrapperLib::DescriptionFiles
{
// The plug-in module's file name without its folder and without a leading "lib".
std::string GetModuleName();
// The full path of "<module base name>.xml" found through the resource search; empty,
// after an error log, when it is nowhere.
std::string FindDescriptionFile(const std::string& inModuleName);
// "controllers/controllers.prefmidi.xml" beside the description, else
// "controllers/controllers-common.prefmidi.xml", else empty.
std::string FindControllersMidiFile(const std::string& inDescriptionPath);
} // namespace Brevoni::WrapperLib::DescriptionFiles
