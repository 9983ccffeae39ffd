#include "widgets/lists/ResultListAttributes.h"

#include "basictools/StringTools.h"
#include "basictools/description/UIBuilderUtils.h"

#include <cfloat>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
// The missing-colour error names the colour reader, as every colour of a
// description does.
constexpr const char* kColourReader = "jucebrevonilib/src/AColour";

class ResultListReader
{
public:
    ResultListReader(const XMLNode& inElement, const std::string& inName, const UIBuildContext& inContext)
        : mElement(inElement)
        , mName(inName)
        , mContext(inContext)
        , mStyle(GetPredefinedStyleNode(GetAttributeNode("predefined-style", &inElement, nullptr),
                                        inContext.mPredefinedStyles, inContext.mStringConstants))
    {
    }

    juce::Colour Colour(const char* inKey) const
    {
        const XMLAttribute* attribute = Attr(inKey);
        ThrowIfAttributeMissing(attribute, kColourReader, __LINE__, inKey, mName);
        return GetColourFromAttribute(attribute, mContext);
    }

    std::string Text(const char* inKey) const
    {
        return GetStringAttribute(inKey, &mElement, mStyle, mContext.mStringConstants, mName);
    }

    std::string TextOr(const char* inKey, const std::string& inDefault) const
    {
        return GetStringAttributeOrDefault(inKey, &mElement, mStyle, inDefault, mContext.mStringConstants);
    }

    float Number(const char* inKey) const
    {
        ThrowIfAttributeMissing(Attr(inKey), __FILE__, __LINE__, inKey, mName);
        return NumberOr(inKey, 0.0f);
    }

    float NumberOr(const char* inKey, float inDefault) const
    {
        return static_cast<float>(GetDoubleAttribute(inKey, &mElement, mStyle, inDefault, mContext, DBL_MAX));
    }

    std::string ExpandedTextOr(const char* inKey) const
    {
        const XMLAttribute* attribute = Attr(inKey);
        if (attribute == nullptr)
            return {};
        return ExpandConstants(std::string(attribute->value(), attribute->value_size()), mContext.mStringConstants);
    }

private:
    XMLAttribute* Attr(const char* inKey) const { return GetAttributeNode(inKey, &mElement, mStyle); }

    const XMLNode& mElement;
    const std::string& mName;
    const UIBuildContext& mContext;
    const XMLNode* mStyle;
};
} // namespace

ResultListAttributes ReadResultListAttributes(const XMLNode& inElement, const std::string& inComponentName,
                                              const UIBuildContext& inContext)
{
    const ResultListReader reader(inElement, inComponentName, inContext);
    ResultListAttributes record;
    record.mTitleColour = reader.Colour("title-color");
    record.mHeaderColour = reader.Colour("header-color");
    record.mBarColour = reader.Colour("bar-color");
    record.mFontName = reader.Text("font");
    record.mTitleFontName = reader.TextOr("font-title", record.mFontName);
    record.mTitleFontSize = reader.Number("fontsize-title");
    record.mFontSize = reader.Number("fontsize");
    record.mScrollBarWidth = reader.Number("scrollbar-width");
    record.mRowHeight = reader.Number("row-height");
    record.mBgHoverColour = reader.Colour("bg-hover-color");
    record.mBgActiveColour = reader.Colour("bg-active-color");
    record.mTextHoverColour = reader.Colour("text-hover-color");
    record.mTextActiveColour = reader.Colour("text-active-color");
    record.mTextGreyColour = reader.Colour("text-color-grey");
    record.mPaddingX = reader.NumberOr("padding-x", 0.0f);
    record.mNonClickableIcon = reader.ExpandedTextOr("non-clickable-icon");
    return record;
}
} // namespace Brevoni::JuceBrevoniLib
