#pragma once

#include "basictools/description/DescriptionConstants.h"

#include "basictools/XMLTools.h"

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

// The build state names the objects of the interface library by pointer only.
namespace Brevoni::JuceBrevoniLib::DeclarativeUI
{
class ISmartComponentListener;
class SmartComponent;
class UIBuilder;
} // namespace Brevoni::JuceBrevoniLib::DeclarativeUI

namespace Brevoni::JuceBrevoniLib
{
class ParamTooltipManager;
class TextTooltipManager;
} // namespace Brevoni::JuceBrevoniLib

namespace Brevoni
{
// One size of the panel: a name such as "90%", its image folder and its pixel size.
struct Resolution
{
    std::string mName;
    std::string mPath;
    std::int32_t mWidth = 0;
    std::int32_t mHeight = 0;
};

using PredefinedStyles = std::map<std::string, XMLNode*>;
// Colours as 32-bit ARGB, so that the context needs no graphics headers.
using ColourConstants = std::map<std::string, std::uint32_t>;

// The build state of one UI builder, handed by reference to every reader of the
// description it builds.
struct UIBuildContext : DescriptionConstants
{
    PredefinedStyles mPredefinedStyles;
    ColourConstants mColourConstants;
    // The skin whose text colours the drawables take while the description is built.
    std::string mCurrentSkin;
    // A view hosted inside another view hides and disables what its description marks
    // as not meant for hosting.
    bool mHosted = false;
    // Components must lie inside their parents unless a description opts out.
    bool mCheckBounds = true;
    // When recording is on, readers add the names of the elements and attributes the
    // description uses, so that unused parts of the vocabulary can be found. A record
    // of what was read, not build state: readers that take the context as const add to it.
    bool mRecordUsedNames = false;
    mutable std::set<std::string> mUsedNames;

    std::vector<Resolution> mResolutions;
    std::string mCurrentResolution;
    float mScale = 1.0f;
    // The view slot built: 0 is the instrument's own panel.
    std::int32_t mSlotIndex = 0;
    std::string mResourcesFolder;
    std::string mSizeText;
    std::int32_t mSizeParameter = -1;
    bool mDebugToolbar = false;
    // An unknown parameter name is an error instead of being read as a number.
    bool mStrictParameterNames = false;
    bool mStandaloneHost = false;
    JuceBrevoniLib::DeclarativeUI::SmartComponent* mRootComponent = nullptr;
    JuceBrevoniLib::DeclarativeUI::UIBuilder* mBuilder = nullptr;
    // Every component and action built, by title; they stay registered for the
    // builder's life, so that widgets and actions resolve names after the build.
    std::map<std::string, JuceBrevoniLib::DeclarativeUI::SmartComponent*> mNamedComponents;
    std::map<std::string, JuceBrevoniLib::DeclarativeUI::ISmartComponentListener*> mNamedActions;
    // The help managers of the description's shared help display; null without one
    // (the parameter one also without a message manager).
    JuceBrevoniLib::ParamTooltipManager* mParamTooltipManager = nullptr;
    JuceBrevoniLib::TextTooltipManager* mTextTooltipManager = nullptr;
    // (component title, parameter name, out is-internal) -> parameter id.
    std::function<std::int32_t(const std::string&, const std::string&, bool&)> mParameterResolver;
};
} // namespace Brevoni
