#pragma once

#include "Preset/InstrumentTableEntry.h"
#include "Preset/InstrumentVariations.h"

#include <string>
#include <utility>
#include <vector>

// The maker's instrument table and what is derived from it: presets, database rows
// and slots name instruments by their index in it, and this product finds its own
// row by its full name.
namespace Brevoni::JuceBrevoniLib
{
inline constexpr unsigned kNbInstruments = 45;
// Index 0 stands for no instrument and answers every failed look-up.
inline constexpr unsigned kNoInstrumentIndex = 0;
// The multi-instrument preset player, whose presets are containers of parts.
inline constexpr unsigned kPresetPlayerIndex = 1;
inline constexpr const char* kProductFullName = "Tarsine Synth3";

// The row of an index; an empty row past the table.
const InstrumentTableEntry& GetInstrumentTableEntry(unsigned inIndex);
const InstrumentVariationTable& GetInstrumentVariationTable();

// First index whose base name is exactly inBaseName; 0 when none.
unsigned GetInstrumentIndexFromName(const std::string& inBaseName);
// Base name, suffix and version (from 2 up; never for index 15); empty for index 0
// and past the table.
std::string GetInstrumentFullName(unsigned inIndex);
// First index whose full name is exactly inFullName; 0 when none.
unsigned GetInstrumentIndexFromFullName(const std::string& inFullName);
unsigned GetCurrentInstrumentIndex();

// Instrument menus list every variation of an instrument as an item of its own;
// inInstrumentIds are decimal texts of indexes (std::stoi throws on others) and
// index 0 always counts. These count the items, and give the running item number
// and name of one variation. The overloads taking a table serve other tables.
int CountInstrumentVariations(const std::vector<std::string>& inInstrumentIds);
int CountInstrumentVariations(const std::vector<std::string>& inInstrumentIds,
                              const InstrumentVariationTable& inTable);
std::pair<int, std::string> GetInstrumentVariationIndexAndName(const std::vector<std::string>& inInstrumentIds,
                                                               int inInstrument, int inVariation);
std::pair<int, std::string> GetInstrumentVariationIndexAndName(const std::vector<std::string>& inInstrumentIds,
                                                               int inInstrument, int inVariation,
                                                               const InstrumentVariationTable& inTable);

// Part inPart (from 0) of a multi of inInstrument: the prefix its parameters carry in
// a preset, and the name the views show.
std::pair<std::string, std::string> GetPartNames(int inPart, int inInstrument);

std::string GetProductResourcesUrl(unsigned inIndex);
std::string GetProductFaqUrl(unsigned inIndex);
std::string GetProductOverviewUrl(unsigned inIndex);
std::string GetProductStoreUrl(unsigned inIndex);

// Every '%' of inPattern replaced by a random lower-case hexadecimal digit, for
// names of temporary files and folders.
std::string MakeRandomHexName(std::string inPattern);
// Without leading and trailing blanks (' ' only; other white space is kept).
std::string Trim(const std::string& inText);
// Whether this code runs inside the library's own test program.
bool IsRunningInLibraryTests();
} // namespace Brevoni::JuceBrevoniLib
