#pragma once

#include "look/AColour.h"

#include "basictools/description/UIBuildContext.h"

#include "basictools/XMLTools.h"

#include <string>

namespace Brevoni::JuceBrevoniLib
{
// The look of a result list or of its header, read from the element of a derived
// list or header and handed to its constructor by value. Font sizes are pixels at the
// width the component has when its children are loaded; the row height is pixels at
// the declared width; the padding is a fraction of the current width.
struct ResultListAttributes
{
    juce::Colour mTitleColour;
    juce::Colour mHeaderColour;
    juce::Colour mBarColour;
    std::string mTitleFontName;
    std::string mFontName;
    float mTitleFontSize = 0.0f;
    float mFontSize = 0.0f;
    // Kept for the derived lists; the bases do not draw a scroll bar.
    float mScrollBarWidth = 0.0f;
    float mRowHeight = 0.0f;
    float mPaddingX = 0.0f;
    juce::Colour mBgHoverColour;
    juce::Colour mBgActiveColour;
    juce::Colour mTextHoverColour;
    juce::Colour mTextActiveColour;
    juce::Colour mTextGreyColour;
    // A glyph of the icon font drawn on rows that cannot be clicked; empty for none.
    std::string mNonClickableIcon;
};

// Reads the keys in a fixed order and stops at the first missing required one,
// throwing CException "<component name>: Attribute (<key>) required not defined".
ResultListAttributes ReadResultListAttributes(const XMLNode& inElement, const std::string& inComponentName,
                                              const UIBuildContext& inContext);
} // namespace Brevoni::JuceBrevoniLib
