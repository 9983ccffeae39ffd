#include "Preset/ProductIdentity.h"

#include "basictools/Resources.h"

#include <array>
#include <filesystem>
#include <random>
#include <set>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
constexpr unsigned kProductIndex = 7;
// Shown without its version number, whatever the row says.
constexpr unsigned kUnversionedIndex = 15;

constexpr const char* kWebSite = "https://www.brevoni.com";
constexpr const char* kStoreBase = "https://www.brevoni.com/store/";
// The stem of the library's test program.
constexpr const char* kLibraryTestsModule = "jucebrevonilibtests";

// A constant table: other static initialisers may ask it before this file's run.
// Rows this product does not need to recognise stay empty; their numbers stay
// reserved because stored presets and database rows refer to them.
constexpr std::array<InstrumentTableEntry, kNbInstruments> kInstrumentTable = [] {
    std::array<InstrumentTableEntry, kNbInstruments> table{};
    table[kPresetPlayerIndex] = {"Patchdeck", 4, " ", "patchdeck", 4, "patchdeck2"};
    table[kProductIndex] = {"Tarsine", 3, " Synth", "tarsine-synth", 1, "tarsine", true};
    return table;
}();

const InstrumentTableEntry kEmptyEntry{};

std::set<int> ParseInstrumentIds(const std::vector<std::string>& inInstrumentIds)
{
    std::set<int> indexes{static_cast<int>(kNoInstrumentIndex)};
    for (const std::string& id : inInstrumentIds)
        indexes.insert(std::stoi(id));
    return indexes;
}

const InstrumentVariations* FindVariations(int inIndex, const InstrumentVariationTable& inTable)
{
    const auto found = inTable.find(inIndex);
    if (found == inTable.end() || !found->second.mHasVariations)
        return nullptr;
    return &found->second;
}

int CountMenuItems(int inIndex, const InstrumentVariationTable& inTable)
{
    const InstrumentVariations* variations = FindVariations(inIndex, inTable);
    return variations != nullptr ? static_cast<int>(variations->mNames.size()) : 1;
}

std::string ProductUrl(unsigned inIndex, const char* inPage)
{
    return std::string(kWebSite) + "/products/" + std::string(GetInstrumentTableEntry(inIndex).mWebSlug) + inPage;
}
} // namespace

const InstrumentTableEntry& GetInstrumentTableEntry(unsigned inIndex)
{
    return inIndex < kNbInstruments ? kInstrumentTable[inIndex] : kEmptyEntry;
}

const InstrumentVariationTable& GetInstrumentVariationTable()
{
    static const InstrumentVariationTable sTable{
        {static_cast<int>(kNoInstrumentIndex), InstrumentVariations{"", {"Undefined"}, false}},
    };
    return sTable;
}

unsigned GetInstrumentIndexFromName(const std::string& inBaseName)
{
    for (unsigned index = 0; index < kNbInstruments; ++index)
    {
        if (kInstrumentTable[index].mBaseName == inBaseName)
            return index;
    }
    return kNoInstrumentIndex;
}

std::string GetInstrumentFullName(unsigned inIndex)
{
    if (inIndex == kNoInstrumentIndex)
        return {};
    return GetInstrumentTableEntry(inIndex).GetFullName(inIndex != kUnversionedIndex);
}

unsigned GetInstrumentIndexFromFullName(const std::string& inFullName)
{
    for (unsigned index = 0; index < kNbInstruments; ++index)
    {
        if (GetInstrumentFullName(index) == inFullName)
            return index;
    }
    return kNoInstrumentIndex;
}

unsigned GetCurrentInstrumentIndex()
{
    return GetInstrumentIndexFromFullName(kProductFullName);
}

int CountInstrumentVariations(const std::vector<std::string>& inInstrumentIds)
{
    return CountInstrumentVariations(inInstrumentIds, GetInstrumentVariationTable());
}

int CountInstrumentVariations(const std::vector<std::string>& inInstrumentIds, const InstrumentVariationTable& inTable)
{
    int count = 0;
    for (const int index : ParseInstrumentIds(inInstrumentIds))
        count += CountMenuItems(index, inTable);
    return count;
}

std::pair<int, std::string> GetInstrumentVariationIndexAndName(const std::vector<std::string>& inInstrumentIds,
                                                               int inInstrument, int inVariation)
{
    return GetInstrumentVariationIndexAndName(inInstrumentIds, inInstrument, inVariation,
                                              GetInstrumentVariationTable());
}

std::pair<int, std::string> GetInstrumentVariationIndexAndName(const std::vector<std::string>& inInstrumentIds,
                                                               int inInstrument, int inVariation,
                                                               const InstrumentVariationTable& inTable)
{
    const std::set<int> indexes = ParseInstrumentIds(inInstrumentIds);
    if (indexes.count(inInstrument) == 0)
        return {0, std::string()};

    int itemIndex = 0;
    for (auto index = indexes.begin(); *index < inInstrument; ++index)
        itemIndex += CountMenuItems(*index, inTable);

    std::string name;
    if (inInstrument >= 0)
        name = GetInstrumentTableEntry(static_cast<unsigned>(inInstrument)).mBaseName;
    const InstrumentVariations* variations = FindVariations(inInstrument, inTable);
    if (inVariation >= 0 && variations != nullptr && static_cast<size_t>(inVariation) < variations->mNames.size())
    {
        itemIndex += inVariation;
        name = variations->mNames[static_cast<size_t>(inVariation)];
    }
    return {itemIndex, name};
}

std::pair<std::string, std::string> GetPartNames(int inPart, int inInstrument)
{
    const std::string number = std::to_string(inPart);
    const std::string nextNumber = std::to_string(inPart + 1);
    switch (inInstrument)
    {
    case 1:
        if (inPart == 0)
            return {};
        return {"_Slot" + number + "_", "Part " + number};
    case 4:
        return {"Patch" + number + "_", "Patch " + nextNumber};
    case 7:
        return {"PROG" + number + "_", inPart == 0 ? "Upper" : "Lower"};
    case 13:
    case 26:
        return {"Voice" + number + "_", "Voice " + nextNumber};
    default:
        return {};
    }
}

std::string GetProductResourcesUrl(unsigned inIndex)
{
    return ProductUrl(inIndex, "/resources");
}

std::string GetProductFaqUrl(unsigned inIndex)
{
    return ProductUrl(inIndex, "/faq");
}

std::string GetProductOverviewUrl(unsigned inIndex)
{
    return ProductUrl(inIndex, "/overview");
}

std::string GetProductStoreUrl(unsigned inIndex)
{
    return kStoreBase + std::string(GetInstrumentTableEntry(inIndex).mWebSlug);
}

std::string MakeRandomHexName(std::string inPattern)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    std::mt19937 generator(std::random_device{}());
    for (char& character : inPattern)
    {
        if (character == '%')
            character = kDigits[generator() & 0xFu];
    }
    return inPattern;
}

std::string Trim(const std::string& inText)
{
    const size_t first = inText.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    const size_t last = inText.find_last_not_of(' ');
    return inText.substr(first, last - first + 1);
}

bool IsRunningInLibraryTests()
{
    return std::filesystem::path(GetDyLibFullPath()).stem() == kLibraryTestsModule;
}
} // namespace Brevoni::JuceBrevoniLib
