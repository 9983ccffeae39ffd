// ADrawable's reading of a description element and its two small flag parsers.
#include "look/ADrawable.h"

#include "look/AColour.h"
#include "look/AFont.h"

#include "basictools/description/UIBuilderUtils.h"

#include "basictools/CException.h"
#include "basictools/StringTools.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <optional>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
constexpr const char* kReaderLocation = "Brevoni::JuceBrevoniLib::ADrawable::GetDrawableAttribute";
constexpr const char* kJustificationLocation = "Brevoni::JuceBrevoniLib::ADrawable::GetJustificationFromAttribute";
constexpr const char* kCornerLocation = "Brevoni::JuceBrevoniLib::ADrawable::GetCornerFromAttribute";
constexpr float kRadiansPerDegree = 0.017453292f;

const char* const kFontAttributes[] = {"font", "fontsize", "bold", "italic", "underline"};

// The attributes of one element, looked for on the element and then on its style.
class AttributeSource
{
public:
    AttributeSource(const XMLNode* inElement, const Brevoni::UIBuildContext& inContext,
                    const std::string& inDrawableName)
        : mElement(inElement)
        , mStyle(Brevoni::GetPredefinedStyleNode(inElement->first_attribute("predefined-style"),
                                                 inContext.mPredefinedStyles, inContext.mStringConstants))
        , mContext(inContext)
        , mDrawableName(inDrawableName)
    {
    }

    const XMLAttribute* Find(const char* inName) const { return Brevoni::GetAttributeNode(inName, mElement, mStyle); }
    bool Has(const char* inName) const { return Find(inName) != nullptr; }

    // Numbers become lengths, sizes and thicknesses: one that is not finite would
    // poison every later computation of the look.
    std::optional<float> Number(const char* inName) const
    {
        const std::optional<double> value = Brevoni::GetOptionalDoubleAttribute(inName, mElement, mStyle, mContext);
        if (!value)
            return std::nullopt;
        return CheckFinite(inName, *value);
    }

    std::optional<std::int32_t> Integer(const char* inName) const
    {
        const std::optional<double> value = Brevoni::GetOptionalDoubleAttribute(inName, mElement, mStyle, mContext);
        if (!value)
            return std::nullopt;
        return Brevoni::TruncateToInt32(*value);
    }

    float PlainNumber(const XMLAttribute* inAttribute) const
    {
        return CheckFinite(inAttribute->name(), std::atof(inAttribute->value()));
    }

    bool Bool(const XMLAttribute* inAttribute) const { return GetBoolAttribute(inAttribute, mElement->name()); }
    bool Bool(const char* inName, bool inDefault) const
    {
        const XMLAttribute* attribute = Find(inName);
        return attribute != nullptr ? Bool(attribute) : inDefault;
    }
    bool BoolWithConstants(const char* inName, bool inDefault) const
    {
        return Brevoni::GetBoolAttributeOrDefault(inName, mElement, mStyle, inDefault, mContext);
    }

    juce::Colour Colour(const char* inName, juce::Colour inDefault) const
    {
        return GetColourAttributeOrDefault(inName, mElement, mStyle, inDefault, mContext);
    }

    std::string Text(const XMLAttribute* inAttribute) const
    {
        return Brevoni::ExpandConstants(inAttribute->value(), mContext.mStringConstants);
    }

    [[noreturn]] void Fail(const std::string& inProblem, int inLine) const
    {
        throw CException("Component: " + mDrawableName + ", " + inProblem, kReaderLocation, inLine);
    }

    const Brevoni::UIBuildContext& GetContext() const { return mContext; }

private:
    float CheckFinite(const std::string& inName, double inValue) const
    {
        const auto value = static_cast<float>(inValue);
        if (!std::isfinite(value))
            Fail(inName + " is not a finite number.", __LINE__);
        return value;
    }

    const XMLNode* mElement;
    const XMLNode* mStyle;
    const Brevoni::UIBuildContext& mContext;
    const std::string& mDrawableName;
};

std::string Quoted(const std::string& inText)
{
    return ": \"" + inText + "\".";
}

// strtol in base 0: decimal, "0x" hexadecimal or leading-zero octal. Empty when no
// character could be read as a number.
std::optional<long> ReadFlagNumber(const std::string& inText)
{
    const char* start = inText.c_str();
    char* end = nullptr;
    const long value = std::strtol(start, &end, 0);
    if (value == 0 && end == start)
        return std::nullopt;
    return value;
}

juce::StringArray GetFamilyStyles(const juce::Font& inFont)
{
    return juce::Font::findAllTypefaceStyles(inFont.getTypefacePtr()->getName());
}
} // namespace

int ADrawable::GetJustificationFromAttribute(const std::string& inText, const std::string& inDrawableName)
{
    if (const std::optional<long> number = ReadFlagNumber(inText))
        return static_cast<int>(std::clamp<long>(*number, INT_MIN, INT_MAX));
    const std::string where = " for drawable " + inDrawableName + Quoted(inText);
    if (inText.empty() || inText.size() > 2)
        throw CException("Bad justification type" + where, kJustificationLocation, __LINE__);
    int flags = 0;
    bool horizontal = false;
    bool vertical = false;
    for (const char letter : inText)
    {
        int flag = 0;
        bool isHorizontal = false;
        switch (std::tolower(static_cast<unsigned char>(letter)))
        {
        case 'l':
            flag = juce::Justification::left;
            isHorizontal = true;
            break;
        case 'r':
            flag = juce::Justification::right;
            isHorizontal = true;
            break;
        case 'j':
            flag = juce::Justification::horizontallyJustified;
            isHorizontal = true;
            break;
        case 't':
            flag = juce::Justification::top;
            break;
        case 'b':
            flag = juce::Justification::bottom;
            break;
        case 'c':
            continue;
        default:
            throw CException(std::string("Unknown justification flag '") + letter + "'" + where,
                             kJustificationLocation, __LINE__);
        }
        if (isHorizontal && horizontal)
            throw CException("2 horizontal flags in justification type" + where, kJustificationLocation, __LINE__);
        if (!isHorizontal && vertical)
            throw CException("2 vertical flags in justification type" + where, kJustificationLocation, __LINE__);
        (isHorizontal ? horizontal : vertical) = true;
        flags |= flag;
    }
    if (!horizontal)
        flags |= juce::Justification::horizontallyCentred;
    if (!vertical)
        flags |= juce::Justification::verticallyCentred;
    return flags;
}

int ADrawable::GetCornerFromAttribute(const std::string& inText, const std::string& inElementName)
{
    constexpr int kAllCorners = 15;
    if (const std::optional<long> number = ReadFlagNumber(inText))
        return *number == 1 ? kAllCorners : 0;
    const std::string where = " for drawable " + inElementName + Quoted(inText);
    if (inText.empty() || inText.size() > 2)
        throw CException("Bad corner flag" + where, kCornerLocation, __LINE__);
    int flags = 0;
    for (const char letter : inText)
    {
        switch (std::tolower(static_cast<unsigned char>(letter)))
        {
        case 'a':
            flags |= kAllCorners;
            break;
        case 't':
            flags |= 1;
            break;
        case 'b':
            flags |= 2;
            break;
        case 'l':
            flags |= 4;
            break;
        case 'r':
            flags |= 8;
            break;
        default:
            throw CException(std::string("Unknown Corner flag '") + letter + "'" + where, kCornerLocation, __LINE__);
        }
    }
    return flags;
}

class ADrawable::AttributeReader
{
public:
    AttributeReader(const XMLNode* inElement, const Brevoni::UIBuildContext& inContext, ADrawable& ioDrawable)
        : mElement(inElement)
        , mSource(inElement, inContext, ioDrawable.mName)
        , mDrawable(ioDrawable)
    {
    }

    void ReadBounds(bool inIgnoreBounds)
    {
        const int parentWidth = mDrawable.mParentBounds.getWidth();
        const int parentHeight = mDrawable.mParentBounds.getHeight();
        if (inIgnoreBounds)
            mDrawable.SetRelBounds(0, 0, parentWidth, parentHeight);
        else
            mDrawable.SetRelBounds(mSource.Integer("x").value_or(0), mSource.Integer("y").value_or(0),
                                   mSource.Integer("w").value_or(parentWidth),
                                   mSource.Integer("h").value_or(parentHeight));
        mDrawable.mBgColour = mSource.Colour("bg-color", mDrawable.mBgColour);
    }

    // Every read sets the whole gradient, so that nothing of an earlier look survives.
    void ReadGradient()
    {
        const juce::Colour unset(kUnsetColour);
        mDrawable.mGradDown = mSource.Bool("grad-down", false);
        mDrawable.mGradientColour = mSource.Colour("gradient-color", unset);
        RecordUse("gradient-color");
        mDrawable.mGradOutlineColour = mSource.Colour("grad-outline-color", unset);
        RecordUse("grad-outline-color");
        mDrawable.mGradVerticalOutline = mSource.Bool("grad-vertical-outline", false);
        mDrawable.mGradientSize = mSource.Number("gradient-size").value_or(0.0f);
        mDrawable.mGradInvertHover = mSource.Bool("grad-invert-hover", false);
        mDrawable.mGradientDirection = ReadGradientDirection();
    }

    void ReadText()
    {
        if (const XMLAttribute* text = mSource.Find("text"))
            mDrawable.SetText(mSource.Text(text));
        if (mSource.Has("uppercase"))
            mDrawable.mUppercase = true;
        const XMLAttribute* justify = mSource.Find("text-justify");
        mDrawable.mJustification = justify != nullptr
                                       ? GetJustificationFromAttribute(justify->value(), mDrawable.mName)
                                       : static_cast<int>(juce::Justification::centred);
        ReadTextBox();
    }

    void ReadFont()
    {
        bool anyFontAttribute = false;
        for (const char* name : kFontAttributes)
            anyFontAttribute = anyFontAttribute || mSource.Has(name);
        if (!anyFontAttribute)
            return;
        const XMLAttribute* family = mSource.Find("font");
        juce::Font font = family != nullptr ? AFont::GetInstance()->GetFont(mSource.Text(family)) : juce::Font();
        if (const std::optional<float> points = mSource.Number("fontsize"))
            font = font.withPointHeight(*points);
        if (mSource.Bool("bold", false))
            MakeBold(font);
        if (const XMLAttribute* italic = mSource.Find("italic"))
            font.setItalic(mSource.Bool(italic));
        if (const XMLAttribute* underline = mSource.Find("underline"))
            font.setUnderline(mSource.Bool(underline));
        mDrawable.mResizeFont = mSource.Bool("resize-font", mDrawable.mResizeFont);
        mDrawable.SetFont(font);
    }

    void ReadTextStyle()
    {
        if (mSource.Has("text-color"))
            mDrawable.SetTextColour(mSource.Colour("text-color", mDrawable.mTextColour));
        if (const XMLAttribute* style = mSource.Find("text-color-style"))
        {
            mDrawable.mTextColourStyle = style->value();
            mDrawable.SetSkin(mSource.GetContext().mCurrentSkin);
        }
        mDrawable.mTextDisplay = mSource.Bool("text-display", mDrawable.mTextDisplay);
        ReadRotation();
        ReadMultilineAndFitted();
        mDrawable.mTextGlow = mSource.Bool("text-glow", mDrawable.mTextGlow);
    }

    void ReadBorder()
    {
        ADrawable& d = mDrawable;
        d.mBorder = mSource.Bool("border", d.mBorder);
        if (mSource.Has("border-color"))
        {
            d.mBorderColour = mSource.Colour("border-color", d.mBorderColour);
            d.mBorder = true;
        }
        SetBorderResize(mSource.BoolWithConstants("border-resize", true));
        if (const std::optional<float> thickness = mSource.Number("border-thickness"))
        {
            d.mBorder = true;
            d.mBorderThickness = d.mBorderResize ? d.ToRelativeLength(*thickness) : *thickness;
        }
        else if (d.mBorder)
        {
            d.mBorderThickness = d.mBorderResize ? d.ToRelativeLength(1.0f) : 1.0f;
        }
        if (const std::optional<float> dash = mSource.Number("border-dash-length"))
        {
            d.mBorderDashed = true;
            d.mDashLength = d.ToRelativeLength(*dash);
        }
        d.mInnerShadowRadius = mSource.Number("inner-shadow-radius").value_or(d.mInnerShadowRadius);
        if (const XMLAttribute* shadow = mSource.Find("inner-shadow"))
            d.mInnerShadowMode = ReadShadowMode(shadow->value());
    }

    void ReadCorners()
    {
        ADrawable& d = mDrawable;
        const XMLAttribute* corners = mSource.Find("rounded-corners");
        if (corners != nullptr)
            d.mCornerFlags = GetCornerFromAttribute(mSource.Text(corners), mElement->name());
        if (const std::optional<float> size = mSource.Number("rounded-corners-size"))
        {
            if (corners == nullptr)
                d.mCornerFlags = 15;
            d.mCornerSize = d.ToRelativeLength(*size);
        }
        d.mBorderBottom = mSource.Bool("border-bottom", true);
    }

private:
    void RecordUse(const char* inName)
    {
        const Brevoni::UIBuildContext& context = mSource.GetContext();
        if (context.mRecordUsedNames && mSource.Has(inName))
            context.mUsedNames.insert(inName);
    }

    std::int32_t ReadGradientDirection() const
    {
        const XMLAttribute* direction = mSource.Find("gradient-direction");
        const std::string value = direction != nullptr ? direction->value() : "";
        if (value == "up")
            return 0;
        if (value == "left")
            return 2;
        if (value == "right")
            return 3;
        return 1;
    }

    void ReadTextBox()
    {
        const float parentWidth = static_cast<float>(mDrawable.mParentBounds.getWidth());
        const float parentHeight = static_cast<float>(mDrawable.mParentBounds.getHeight());
        juce::Rectangle<float>& box = mDrawable.mTextRelBounds;
        if (const std::optional<std::int32_t> x = mSource.Integer("text-x"))
            box.setX(static_cast<float>(*x) / parentWidth);
        if (const std::optional<std::int32_t> y = mSource.Integer("text-y"))
            box.setY(static_cast<float>(*y) / parentHeight);
        if (const std::optional<std::int32_t> w = mSource.Integer("text-w"))
            box.setWidth(static_cast<float>(*w) / parentWidth);
        if (const std::optional<std::int32_t> h = mSource.Integer("text-h"))
            box.setHeight(static_cast<float>(*h) / parentHeight);
    }

    void MakeBold(juce::Font& ioFont) const
    {
        const juce::StringArray styles = GetFamilyStyles(ioFont);
        if (!styles.contains("bold", true))
            mSource.Fail("bold type not available for the following font : "
                             + ioFont.getTypefacePtr()->getName().toStdString()
                             + juce::Font::getDefaultStyle().toStdString() + " Available: ["
                             + styles.joinIntoString(", ").toStdString() + "]",
                         __LINE__);
        ioFont.setBold(true);
    }

    void ReadRotation()
    {
        const XMLAttribute* rotation = mSource.Find("text-rotate");
        if (rotation == nullptr)
            return;
        mDrawable.mTextRotation = mSource.PlainNumber(rotation) * kRadiansPerDegree;
        const XMLAttribute* style = mSource.Find("text-rotate-style");
        if (style != nullptr && std::string(style->value()) != "left")
            mSource.Fail("text-rotate-style expected string value left.", __LINE__);
        mDrawable.mTextRotateLeft = style != nullptr;
    }

    void ReadMultilineAndFitted()
    {
        ADrawable& d = mDrawable;
        const XMLAttribute* multiline = mSource.Find("text-multiline");
        const XMLAttribute* fitted = mSource.Find("text-fitted");
        if (multiline != nullptr && fitted != nullptr && mSource.Bool(multiline) && mSource.Bool(fitted))
            mSource.Fail("text-multiline and text-fitted are exclusive.", __LINE__);
        if (multiline != nullptr)
        {
            d.mMultiline = mSource.Bool(multiline);
            if (d.mMultiline)
                d.mFitted = false;
            return;
        }
        if (fitted == nullptr)
            return;
        const std::optional<std::int32_t> maxLines = mSource.Integer("fitted-max-lines");
        d.mFitted = mSource.Bool(fitted);
        if (maxLines && *maxLines >= 0)
            d.mFittedMaxLines = *maxLines;
        if (d.mFitted)
            d.mMultiline = false;
        d.mFittedMinHorizontalScale
            = mSource.Number("fitted-horizontal-squeeze").value_or(d.mFittedMinHorizontalScale);
    }

    // The stored thickness changes meaning with the flag: keep its size in pixels.
    void SetBorderResize(bool inResize)
    {
        ADrawable& d = mDrawable;
        if (inResize == d.mBorderResize)
            return;
        float thickness = d.mBorderThickness;
        if (d.mBorderResize)
            thickness = std::max(thickness * d.PixelWidth(), 0.1f);
        if (inResize)
            thickness = d.ToRelativeLength(thickness);
        d.mBorderThickness = thickness;
        d.mBorderResize = inResize;
    }

    static std::int32_t ReadShadowMode(const std::string& inValue)
    {
        if (inValue == "backlight")
            return 1;
        if (inValue == "linear-backlight")
            return 2;
        return 0;
    }

    const XMLNode* mElement;
    AttributeSource mSource;
    ADrawable& mDrawable;
};

void ADrawable::GetDrawableAttribute(const XMLNode* inElement, ADrawable& ioDrawable,
                                     const Brevoni::UIBuildContext& inContext, bool inIgnoreBounds)
{
    ioDrawable.CheckParentBounds();
    AttributeReader reader(inElement, inContext, ioDrawable);
    reader.ReadBounds(inIgnoreBounds);
    reader.ReadGradient();
    reader.ReadText();
    reader.ReadFont();
    reader.ReadTextStyle();
    reader.ReadBorder();
    reader.ReadCorners();
}
} // namespace Brevoni::JuceBrevoniLib
