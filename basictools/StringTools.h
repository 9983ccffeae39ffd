#pragma once

#include "basictools/platform/KnownFolders.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace Brevoni
{
// Named constants of a description file: name to value text, walked in name order.
using ConstantMap = std::map<std::string, std::string>;

// Replaces every occurrence of inSearch, left to right, never searching inside a
// replacement already made. Answers whether anything was replaced; an empty search
// text replaces nothing.
bool ReplaceAll(std::string& ioText, std::string_view inSearch, std::string_view inReplacement);

// ReplaceAll on a copy.
std::string ReplaceAllOccurrences(std::string inText, std::string_view inSearch, std::string_view inReplacement);

// Replaces the constants' names in inText by their values, in name order, so a value
// inserted for one name is searched by the names that sort after it. A text that is
// (or expands to) exactly a constant's name gives that constant's value.
std::string ExpandConstants(const std::string& inText, const ConstantMap& inConstants);

// inWholeString true: inDelimiter is one separator string; every piece is kept, empty
// ones included, and a leading delimiter is skipped. An empty delimiter gives the
// whole text as one piece.
// inWholeString false: every character of inDelimiter separates; only the non-empty
// runs between separators are pieces.
std::vector<std::string> SplitString(const std::string& inText, const std::string& inDelimiter, bool inWholeString);

// The folder of a path, with "/" separators ("\" from files written on Windows counts
// as a separator too). Trailing separators are ignored and the result never ends with
// one, so the root folder is the empty string: callers append "/" and a name, which
// lands in the root. A bare name has no folder and gives the empty string too.
std::string GetParentFolder(const std::string& inPath);

// Upper-cases a leading drive letter ("c:/x" becomes "C:/x"); other paths are left alone.
void UpperCaseDriveLetter(std::string& ioPath);

// The known folder's path without a trailing separator; false (outPath unchanged)
// when the platform cannot tell.
bool GetKnownFolderPath(Platform::KnownFolder inFolder, std::string& outPath);

// The item a normalised control position selects among inCount items: the integer
// part of inCount * inValue, kept within 0 ... inCount - 1 (0 when there are none).
int NormalizedToDiscreteIndex(float inValue, int inCount);

// inValue rounded (halves away from zero) and printed with inDecimals decimals. A
// negative count picks the decimals from the magnitude: 3 below 1, 2 below 10, 1 below
// 100, 0 above (2 for zero). Never prints a negative zero.
std::string FloatToStringWithPrecision(float inValue, int inDecimals);

// Whether a description's attribute text is a whole decimal number: an optional sign
// then digits only, with nothing around them. Any number of digits counts, however
// large the number.
bool IsIntegerString(std::string_view inText);

// Whether a name the user typed for something they save may be used; when not,
// outMessage says why (and is left alone otherwise). Characters are bytes, so a
// letter outside ASCII is refused like any other character outside the set.
bool IsValidConfigName(std::string_view inName, int inMaxLength, std::string& outMessage);
} // namespace Brevoni
