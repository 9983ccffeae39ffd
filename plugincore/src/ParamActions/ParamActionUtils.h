#pragma once

#include "basictools/XMLTools.h"

#include <cstdint>
#include <string>

// What the parameter actions share when they read their elements and look up the
// parameters every slot-0 instrument has.
namespace Brevoni
{
struct DescriptionConstants;
}

namespace Brevoni::WrapperLib
{
class IParamManager;

// The attribute's text; throws "Attribute (<name>) required not defined" located at
// inLocation and inLine when it is absent.
std::string GetRequiredText(const XMLNode& inElement, const char* inName, const char* inLocation, int inLine);
// The attribute's text with the string constants expanded; without constants, as
// written.
std::string ExpandRequiredText(const XMLNode& inElement, const char* inName, const DescriptionConstants* inContext,
                               const char* inLocation, int inLine);

// Slot 0's "PresetLoading" and "VST_PresetLoading", or ParamIds::kInvalidId when
// the instrument has none.
uint32_t GetPresetLoadingParamId(IParamManager& inController);
uint32_t GetVstPresetLoadingParamId(IParamManager& inController);

std::string GetElementName(const XMLNode& inElement);
} // namespace Brevoni::WrapperLib
