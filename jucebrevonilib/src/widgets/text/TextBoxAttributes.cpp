// The description attributes of text boxes and the creator of "textbox".
#include "widgets/text/TextBox.h"
#include "widgets/text/TextBoxControlled.h"

#include "DeclarativeUI/builder/ComponentRegistry.h"
#include "DeclarativeUI/builder/ParametersAttributes.h"
#include "DeclarativeUI/builder/UIBuilder.h"

#include "basictools/CException.h"
#include "basictools/StringTools.h"
#include "basictools/description/UIBuilderUtils.h"

#include <array>
#include <climits>
#include <memory>
#include <utility>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
constexpr std::array<const char*, 5> kDataTypeNames{"string", "filename", "limited-string", "dec", "hex"};

class TextBoxReader
{
public:
    TextBoxReader(const XMLNode& inNode, const UIBuildContext& inContext)
        : mNode(inNode)
        , mContext(inContext)
        , mStyle(GetPredefinedStyleNode(GetAttributeNode("predefined-style", &inNode, nullptr),
                                        inContext.mPredefinedStyles, inContext.mStringConstants))
        , mElement(inNode.name())
    {
    }

    TextBoxAttributes Read() const
    {
        TextBoxAttributes record;
        if (const XMLAttribute* type = Attr("data-type"))
            record.mDataType = DataType(type->value());
        if (const XMLAttribute* password = Attr("password-char"))
            record.mPasswordChar = PasswordChar(password->value());
        Flag("editable", record.mEditable);
        Flag("show-scrollbar", record.mShowScrollbar);
        record.mMaxLength = GetIntAttribute("max-length", &mNode, mStyle, record.mMaxLength, mContext, INT_MAX);
        if (Attr("multiline") != nullptr)
        {
            Flag("multiline", record.mMultiline);
            Flag("return-starts-new-line", record.mReturnStartsNewLine);
        }
        Flag("immediate-text-update", record.mImmediateTextUpdate);
        Colour("highlight-color", record.mHighlightColour);
        Colour("highlighted-text-color", record.mHighlightedTextColour);
        Colour("focused-border-color", record.mFocusedBorderColour);
        if (const XMLAttribute* empty = Attr("empty-text"))
            record.mEmptyText = ExpandConstants(empty->value(), mContext.mStringConstants);
        Flag("dont-edit-on-simple-click", record.mDontEditOnSimpleClick);
        record.mDiscreteOffset
            = GetIntAttribute("discrete-offset", &mNode, mStyle, record.mDiscreteOffset, mContext, INT_MAX);
        Flag("ellipsize", record.mEllipsize);
        Flag("hide-editor-if-not-focused", record.mHideEditorIfNotFocused);
        return record;
    }

    bool HasParam() const { return Attr("param") != nullptr; }

private:
    XMLAttribute* Attr(const char* inName) const { return GetAttributeNode(inName, &mNode, mStyle); }
    void Flag(const char* inName, bool& ioValue) const
    {
        ioValue = GetBoolAttributeOrDefault(inName, &mNode, mStyle, ioValue, mContext);
    }

    int DataType(const std::string& inValue) const
    {
        for (std::size_t index = 0; index < kDataTypeNames.size(); ++index)
            if (inValue == kDataTypeNames[index])
                return static_cast<int>(index);
        BREVONI_THROW(mElement + ": unknown data type '" + inValue + "'");
    }

    char16_t PasswordChar(const std::string& inValue) const
    {
        const std::string expanded = ExpandConstants(inValue, mContext.mStringConstants);
        if (expanded.empty())
            return 0;
        const juce::String text = juce::String::fromUTF8(expanded.c_str());
        const juce::CharPointer_UTF16::CharType* units = text.toUTF16().getAddress();
        if (units[0] == 0 || units[1] != 0)
            BREVONI_THROW(mElement + ": password-char: must be only one unicode character.");
        return static_cast<char16_t>(units[0]);
    }

    void Colour(const char* inName, juce::Colour& outColour) const
    {
        const XMLAttribute* attribute = Attr(inName);
        if (attribute == nullptr)
            return;
        outColour = GetColourFromAttribute(attribute, mContext);
        if (IsUnsetColour(outColour))
            BREVONI_THROW("Cannot use transparentwhite colour for attribute " + std::string(inName) + " on component "
                          + mElement + " as it is the default value");
    }

    const XMLNode& mNode;
    const UIBuildContext& mContext;
    const XMLNode* mStyle;
    const std::string mElement;
};

DeclarativeUI::SmartComponent* CreateTextBox(DeclarativeUI::ComponentCreation& ioCreation)
{
    UIBuildContext& context = ioCreation.mBuilder.GetContext();
    const TextBoxReader reader(ioCreation.mElement, context);
    const TextBoxAttributes attributes = reader.Read();
    if (!reader.HasParam())
        return new TextBox(ioCreation.mTitle, attributes);
    const DeclarativeUI::ParametersAttributes parameters
        = DeclarativeUI::GetParametersAttributes(ioCreation.mElement, ioCreation.mTitle, context);
    auto box = std::make_unique<TextBoxControlled>(ioCreation.mTitle, attributes, &ioCreation.mBuilder,
                                                   parameters.mId);
    box->CheckParameter();
    box->ParamChanged(DeclarativeUI::kNoParamId);
    return box.release();
}
} // namespace

TextBoxAttributes TextBox::GetTextBoxAttribute(const XMLNode& inNode, const UIBuildContext& inContext)
{
    return TextBoxReader(inNode, inContext).Read();
}

void TextBox::RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry)
{
    ioRegistry.Register("textbox", CreateTextBox);
}
} // namespace Brevoni::JuceBrevoniLib
