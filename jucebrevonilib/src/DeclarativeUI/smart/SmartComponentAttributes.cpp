#include "DeclarativeUI/smart/SmartComponent.h"

#include "look/BrevoniImageManager.h"
#include "look/DrawableImage.h"
#include "look/DrawableLine.h"

#include "basictools/description/UIBuilderUtils.h"

#include "basictools/CException.h"
#include "basictools/StringTools.h"

#include <cmath>
#include <cstdio>
#include <optional>
#include <vector>

namespace Brevoni::JuceBrevoniLib::DeclarativeUI
{
namespace
{
constexpr const char* kSourcePath = "jucebrevonilib/src/DeclarativeUI/SmartComponent";
constexpr const char* kReaderLocation
    = "Brevoni::JuceBrevoniLib::DeclarativeUI::SmartComponent::GetSmartComponentAttribute";
constexpr const char* kCopyLocation = "Brevoni::JuceBrevoniLib::DeclarativeUI::SmartComponent::CopyDrawable";

std::string Trim(const std::string& inText)
{
    const std::size_t first = inText.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    return inText.substr(first, inText.find_last_not_of(" \t") - first + 1);
}

// Every part, the empty ones included, so that "10," counts two parts.
std::vector<std::string> Split(const std::string& inText, char inSeparator)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t at = inText.find(inSeparator); at != std::string::npos; at = inText.find(inSeparator, start))
    {
        parts.push_back(inText.substr(start, at - start));
        start = at + 1;
    }
    parts.push_back(inText.substr(start));
    return parts;
}

std::string Decimal(double inValue)
{
    char text[64];
    std::snprintf(text, sizeof(text), "%f", inValue);
    return text;
}

bool IsInteger(const std::string& inText)
{
    std::size_t start = (!inText.empty() && (inText[0] == '-' || inText[0] == '+')) ? 1 : 0;
    if (start >= inText.size())
        return false;
    for (std::size_t at = start; at < inText.size(); ++at)
        if (inText[at] < '0' || inText[at] > '9')
            return false;
    return true;
}

// A whole decimal number; anything left over makes it no number at all.
std::optional<float> ParseDecimal(const std::string& inText)
{
    const std::string text = Trim(inText);
    if (text.empty())
        return std::nullopt;
    char* end = nullptr;
    const float value = std::strtof(text.c_str(), &end);
    if (end != text.c_str() + text.size())
        return std::nullopt;
    return value;
}
} // namespace

// The reading order of the attributes matters: constants that later expressions use
// are set by earlier steps, and the component's bounds must be in place before its
// drawable and extra drawables read their relative geometry.
class SmartComponent::AttributeReader
{
public:
    AttributeReader(SmartComponent& ioComponent, const XMLNode* inNode, Brevoni::UIBuildContext& ioContext)
        : mComponent(ioComponent), mNode(inNode), mContext(ioContext),
          mName(ioComponent.getName().toStdString()),
          mStyle(GetPredefinedStyleNode(inNode->first_attribute("predefined-style"), ioContext.mPredefinedStyles,
                                        ioContext.mStringConstants))
    {
    }

    void Read()
    {
        SetParentConstants();
        ReadBackgroundImage();
        ReadGeometry();
        ReadPositionMode();
        ReadFlagsAndColours();
        ReadDrawables();
    }

private:
    XMLAttribute* Attr(const char* inName) const { return GetAttributeNode(inName, mNode, mStyle); }
    std::string Text(const XMLAttribute* inAttribute) const
    {
        return ExpandConstants(inAttribute->value(), mContext.mStringConstants);
    }
    std::optional<double> Number(const char* inName) const
    {
        return GetOptionalDoubleAttribute(inName, mNode, mStyle, mContext);
    }
    bool Flag(const char* inName, bool inDefault) const
    {
        return GetBoolAttributeOrDefault(inName, mNode, mStyle, inDefault, mContext);
    }
    [[noreturn]] void Fail(const std::string& inMessage, int inLine) const
    {
        throw CException(inMessage, kSourcePath, inLine);
    }
    double& Constant(const char* inName) { return mContext.mNumericConstants[inName]; }

    void SetParentConstants()
    {
        juce::Component* parent = mComponent.getParentComponent();
        if (parent == nullptr)
            return;
        mParentWidth = parent->getWidth();
        mParentHeight = parent->getHeight();
        Constant("PW") = mParentWidth;
        Constant("PH") = mParentHeight;
        auto* smartParent = dynamic_cast<SmartComponent*>(parent);
        if (smartParent == nullptr || smartParent->mChildren.empty())
            return;
        const SmartComponent* previous = smartParent->FindChild(smartParent->mLastChildName, false);
        if (previous == nullptr)
            Fail("Error when getting previous component of component " + mName, __LINE__);
        mPrevious = previous->getBounds();
        Constant("PXB") = mPrevious->getX();
        Constant("PXE") = mPrevious->getRight();
        Constant("PYB") = mPrevious->getY();
        Constant("PYE") = mPrevious->getBottom();
    }

    void ReadBackgroundImage()
    {
        const XMLAttribute* image = Attr("bg-image");
        if (image == nullptr)
        {
            mImageWidth = mComponent.getWidth();
            mImageHeight = mComponent.getHeight();
        }
        else
        {
            const std::string path = Text(image);
            if (!mComponent.AddImage("bg-image", path, true))
                Fail("Can't find background image " + std::string(image->value()) + "(" + path + ")"
                         + " for component " + mName,
                     __LINE__);
            mComponent.SetImage("bg-image");
            mComponent.AddImage("bg-image-hover", path, true);
            ReadImageSize();
        }
        mDefaultWidth = mImageWidth;
        mDefaultHeight = mImageHeight;
    }

    void ReadImageSize()
    {
        mImageWidth = mImageHeight = -1;
        const std::string path = mComponent.GetBackgroundImagePath();
        if (path.size() >= 4 && path.compare(path.size() - 4, 4, ".svg") == 0)
        {
            if (juce::Drawable* picture = BrevoniImageManager::GetInstance()->GetDrawable(path))
            {
                const juce::Rectangle<float> bounds = picture->getDrawableBounds();
                mImageWidth = bounds.getWidth();
                mImageHeight = bounds.getHeight();
            }
            return;
        }
        std::int32_t width = 0;
        std::int32_t height = 0;
        if (mComponent.LoadImageSize("bg-image", width, height))
        {
            mImageWidth = width;
            mImageHeight = height;
        }
    }

    void ReadGeometry()
    {
        const auto offsetX = Number("offset-x");
        const auto offsetY = Number("offset-y");
        if (offsetX || offsetY)
        {
            mX = offsetX.value_or(0.0) + Constant(offsetX ? "PXE" : "PXB");
            mY = offsetY.value_or(0.0) + Constant(offsetY ? "PYE" : "PYB");
            mDefaultWidth = mPrevious ? mPrevious->getWidth() : 0;
            mDefaultHeight = mPrevious ? mPrevious->getHeight() : 0;
        }
        bool centredX = false;
        bool centredY = false;
        if (Attr("x") == nullptr && !offsetX)
            if (const auto centre = Number("center-x"))
            {
                mX = *centre;
                centredX = true;
            }
        if (Attr("y") == nullptr && !offsetY)
            if (const auto centre = Number("center-y"))
            {
                mY = *centre;
                centredY = true;
            }
        mX = ReadPosition("x", mX);
        mY = ReadPosition("y", mY);
        if (Attr("x") != nullptr)
            centredX = false;
        if (Attr("y") != nullptr)
            centredY = false;

        Constant("FILL") = centredX ? 2.0 * std::min(mParentWidth - *mX, *mX) : mParentWidth - *mX;
        const XMLAttribute* widthAttribute = Attr("w");
        const bool widthScaled = widthAttribute != nullptr && Text(widthAttribute) == "scale";
        double width = mDefaultWidth;
        if (widthAttribute == nullptr && mDefaultWidth < 0)
            Fail(mName + ": Attribute (w) required not defined", __LINE__);
        if (widthAttribute != nullptr && !widthScaled)
            width = *Number("w");

        Constant("FILL") = centredY ? 2.0 * std::min(mParentHeight - *mY, *mY) : mParentHeight - *mY;
        const XMLAttribute* heightAttribute = Attr("h");
        double height = mDefaultHeight;
        if (heightAttribute == nullptr && mDefaultHeight < 0)
            Fail(mName + ": Attribute (h) required not defined", __LINE__);
        if (heightAttribute != nullptr && Text(heightAttribute) == "scale")
        {
            if (widthScaled)
                Fail(mName + ": can't use 'scale' for both w and h.", __LINE__);
            RequireImageSize();
            height = mImageHeight * width / mImageWidth;
        }
        else if (heightAttribute != nullptr)
            height = *Number("h");

        if (height <= 0)
            Fail("Height is negative or null for component " + mName + " (h=" + Decimal(height) + ")", __LINE__);
        if (widthScaled)
        {
            RequireImageSize();
            width = mImageWidth * height / mImageHeight;
        }
        if (width <= 0)
            Fail("Width is negative or null for component " + mName + " (w=" + Decimal(width) + ")", __LINE__);
        if (centredX)
            *mX -= width / 2.0;
        if (centredY)
            *mY -= height / 2.0;
        mWidth = width;
        mHeight = height;
    }

    std::optional<double> ReadPosition(const char* inName, std::optional<double> inKnown) const
    {
        if (Attr(inName) != nullptr)
            return Number(inName);
        if (!inKnown)
            Fail(mName + ": Attribute (" + inName + ") required not defined", __LINE__);
        return inKnown;
    }

    void RequireImageSize() const
    {
        if (mImageWidth <= 0 || mImageHeight <= 0)
            Fail(mName + ": 'scale' is available only when using an image to deduce the size.", __LINE__);
    }

    void ReadPositionMode()
    {
        mComponent.mCheckBounds = Flag("check-bounds", true);
        mComponent.mShouldSaveBounds = Flag("should-save-bounds", true);
        const XMLAttribute* resizing = Attr("is-resizing");
        const XMLAttribute* scaled = Attr("using-scale");
        const XMLAttribute* desktop = Attr("using-desktop-scale");
        if (resizing != nullptr || scaled != nullptr || desktop != nullptr)
        {
            const bool useScale = Flag("using-scale", false);
            const bool useDesktopScale = Flag("using-desktop-scale", false);
            if (useScale && useDesktopScale)
                Fail(mName + ": Can't use both 'using-scale' and 'using-desktop-scale'", __LINE__);
            if (useScale)
                mComponent.mPositionMode = kPositionScaled;
            else if (useDesktopScale)
                mComponent.mPositionMode = kPositionViewScale;
            else
                mComponent.mPositionMode
                    = GetBoolAttribute(resizing, mNode->name()) ? kPositionProportional : kPositionFixed;
        }
        if (Attr("save-buffer-to-image") != nullptr)
            mComponent.setBufferedToImage(Flag("save-buffer-to-image", false));
        if (Attr("is-opaque") != nullptr)
            mComponent.setOpaque(Flag("is-opaque", false));
        CheckBounds();
        mComponent.SetBoundsAndRemember({int(*mX), int(*mY), int(mWidth), int(mHeight)});
        ReadExcludedRegion();
    }

    void CheckBounds() const
    {
        juce::Component* parent = mComponent.getParentComponent();
        if (!mContext.mCheckBounds || !mComponent.mCheckBounds || parent == nullptr)
            return;
        const std::string parentName = parent->getName().toStdString();
        if (*mX < 0)
            Fail("Position X is negative for component " + mName + " (x=" + Decimal(*mX) + ")", __LINE__);
        if (*mY < 0)
            Fail("Position Y is negative for component " + mName + " (y=" + Decimal(*mY) + ")", __LINE__);
        if (*mX + mWidth > parent->getWidth())
            Fail("Horizontal Bounds Failure: " + mName + " (x:" + Decimal(*mX) + ",w:" + Decimal(mWidth)
                     + ",right:" + Decimal(*mX + mWidth) + ")" + " Parent : " + parentName
                     + " (w:" + std::to_string(parent->getWidth()) + ")\n",
                 __LINE__);
        if (*mY + mHeight > parent->getHeight())
            Fail("Vertical Bounds Failure: " + mName + " (y:" + Decimal(*mY) + ",h:" + Decimal(mHeight)
                     + ",bot:" + Decimal(*mY + mHeight) + ")" + " Parent : " + parentName
                     + " (h:" + std::to_string(parent->getHeight()) + ")\n",
                 __LINE__);
    }

    void ReadExcludedRegion()
    {
        const XMLAttribute* region = Attr("excluded-region");
        if (region == nullptr)
            return;
        const std::vector<std::string> parts = Split(Text(region), ',');
        const std::string problem = "Excluded region must explicit x, y, w & h coordinates for component " + mName;
        if (parts.size() != 4)
            Fail(problem, __LINE__);
        const auto width = ParseDecimal(parts[2]);
        const auto height = ParseDecimal(parts[3]);
        if (!width || !height)
            Fail(problem, __LINE__);
        const float componentWidth = float(mComponent.getWidth());
        const float componentHeight = float(mComponent.getHeight());
        const auto position = [&](const std::string& inPart, float inWhole, float inSize) {
            if (Trim(inPart) == "c")
                return (inWhole - inSize) / 2.0f;
            const auto value = ParseDecimal(inPart);
            if (!value)
                Fail(problem, __LINE__);
            return *value;
        };
        const float x = position(parts[0], componentWidth, *width);
        const float y = position(parts[1], componentHeight, *height);
        const auto fraction = [](float inValue, float inWhole) { return inWhole > 0.0f ? inValue / inWhole : 0.0f; };
        mComponent.SetExcludedRegion(fraction(x, componentWidth), fraction(y, componentHeight),
                                     fraction(*width, componentWidth), fraction(*height, componentHeight));
    }

    void ReadFlagsAndColours()
    {
        if (Attr("alpha-hit-test") != nullptr)
            mComponent.mAlphaHitTestOff = !Flag("alpha-hit-test", true);
        if (const XMLAttribute* threshold = Attr("alpha-hit-test-threshold"))
            mComponent.mAlphaHitTestThreshold = std::strtof(threshold->value(), nullptr);
        if (Attr("intercept-mouse") != nullptr && !Flag("intercept-mouse", true))
            mComponent.setInterceptsMouseClicks(false, Flag("allow-click-on-children", false));
        if (const XMLAttribute* hover = Attr("bg-image-hover"))
            if (!mComponent.AddImage("bg-image-hover", Text(hover), true))
                Fail("Can't find background image hover " + std::string(hover->value()) + " for component " + mName,
                     __LINE__);
        mComponent.mRoundedImageCorners = Flag("bg-image-corners", false);

        if (const XMLAttribute* colour = Attr("fg-color"))
            mComponent.mForegroundColour = GetColourFromAttribute(colour, mContext);
        if (const XMLAttribute* colour = Attr("hover-color"))
            mComponent.SetHoverColour(GetColourFromAttribute(colour, mContext));
        mComponent.mBackgroundGradient = Flag("bg-gradient", false);
        mComponent.mForegroundGradient = Flag("fg-gradient", false);
        if (mContext.mRecordUsedNames)
        {
            mContext.mUsedNames.insert("bg-gradient");
            mContext.mUsedNames.insert("fg-gradient");
        }
        if (const XMLAttribute* colour = Attr("text-color"))
            mComponent.SetTextColour(GetColourFromAttribute(colour, mContext));
        if (const XMLAttribute* colour = Attr("disable-color"))
            mComponent.mDisabledVeilColour = GetColourFromAttribute(colour, mContext);
        mComponent.mDisabledBackgroundColour = GetColourAttributeOrDefault(
            "bg-disable-color", mNode, mStyle, mComponent.mDisabledBackgroundColour, mContext);
        if (const XMLAttribute* disable = Attr("disable"))
            if (GetBoolOrConstantAttribute(disable, mNode->name(), mContext))
                mComponent.setEnabled(false);
        if (const XMLAttribute* colour = Attr("text-disable-color"))
            mComponent.mDisabledTextColour = GetColourFromAttribute(colour, mContext);

        if (const XMLAttribute* url = Attr("url"))
            mComponent.SetUrl(url->value());
        if (const XMLAttribute* tooltip = Attr("tooltip"))
            mComponent.mTooltip = Text(tooltip);

        if (const auto hide = Number("hide"); hide && *hide > 0)
            mComponent.SwitchToNotVisible({});
        if (mContext.mHosted)
        {
            if (Flag("hide-if-hosted", false))
                mComponent.SwitchToNotVisible({});
            if (Flag("disable-if-hosted", false))
                mComponent.setEnabled(false);
        }
        if (Flag("dropshadow", false))
        {
            mComponent.mDropShadow = std::make_unique<juce::DropShadowEffect>();
            mComponent.setComponentEffect(mComponent.mDropShadow.get());
        }
        mComponent.mEllipsize = Flag("ellipsize", false);
    }

    void ReadDrawables()
    {
        mComponent.SetParentBounds(mComponent.getWidth(), mComponent.getHeight());
        ADrawable::GetDrawableAttribute(mNode, mComponent, mContext, true);
        if (Flag("fit-height-to-text", false))
        {
            if (mComponent.mEllipsize)
                Fail(mName + ": fit-height-to-text=\"1\" is not compatible with ellipsize=\"1\"", __LINE__);
            mComponent.mFitHeightToText = true;
            if (!mComponent.GetText().empty())
                mComponent.FitHeightToText();
        }
        ReadPopupPosition();
        ReadGraphics();
    }

    void ReadPopupPosition()
    {
        const std::string text = GetStringAttributeOrDefault("popup-position", mNode, mStyle, "",
                                                             mContext.mStringConstants);
        if (text.empty())
            return;
        const std::vector<std::string> parts = Split(text, ',');
        if (parts.size() != 2)
            Fail("Poupup position must be defined as a string \"x,y\" for component " + mName, __LINE__);
        const std::string x = Trim(parts[0]);
        const std::string y = Trim(parts[1]);
        if (!IsInteger(x) || !IsInteger(y))
            Fail("x and y position for popup must be integers for component " + mName, __LINE__);
        mComponent.mPopupPosition = {std::stoi(x), std::stoi(y)};
    }

    void ReadGraphics()
    {
        const XMLNode* graphics = mNode->first_node("graphics");
        if (graphics == nullptr)
            return;
        Constant("PW") = mComponent.getWidth();
        Constant("PH") = mComponent.getHeight();
        for (const char* name : {"PXB", "PXE", "PYB", "PYE", "FILL"})
            mContext.mNumericConstants.erase(name);
        for (const XMLNode* element = graphics->first_node(); element != nullptr; element = element->next_sibling())
        {
            const std::string title = GetStringAttribute("title", element, nullptr, mContext.mStringConstants, "");
            const std::string kind = element->name();
            std::unique_ptr<IDrawable> drawable;
            if (kind == "drawable")
            {
                auto look = std::make_unique<ADrawable>(title);
                look->SetParentBounds(mComponent.getWidth(), mComponent.getHeight());
                ADrawable::GetDrawableAttribute(element, *look, mContext, false);
                drawable = std::move(look);
            }
            else if (kind == "line")
            {
                auto line = std::make_unique<DrawableLine>(title);
                line->SetParentBounds(mComponent.getWidth(), mComponent.getHeight());
                DrawableLine::GetDrawableLineAttribute(element, *line, mContext);
                drawable = std::move(line);
            }
            else if (kind == "drawable-image")
            {
                auto image = std::make_unique<DrawableImage>(title);
                image->SetParentBounds(mComponent.getWidth(), mComponent.getHeight());
                DrawableImage::GetDrawableImageAttribute(element, *image, mContext);
                drawable = std::move(image);
            }
            else
                throw CException("Unknown drawable type : " + kind + " for drawable " + title, kReaderLocation,
                                 __LINE__);
            mComponent.AddDrawable(std::move(drawable));
        }
    }

    SmartComponent& mComponent;
    const XMLNode* mNode;
    Brevoni::UIBuildContext& mContext;
    const std::string mName;
    const XMLNode* mStyle;
    double mParentWidth = 0.0;
    double mParentHeight = 0.0;
    std::optional<juce::Rectangle<int>> mPrevious;
    double mImageWidth = -1.0;
    double mImageHeight = -1.0;
    double mDefaultWidth = -1.0;
    double mDefaultHeight = -1.0;
    std::optional<double> mX;
    std::optional<double> mY;
    double mWidth = 0.0;
    double mHeight = 0.0;
};

void SmartComponent::GetSmartComponentAttribute(const XMLNode* inNode, Brevoni::UIBuildContext& ioContext)
{
    AttributeReader(*this, inNode, ioContext).Read();
}

bool SmartComponent::GetBoolOrConstantAttribute(const XMLAttribute* inAttribute, const std::string& inNodeName,
                                                const Brevoni::UIBuildContext& inContext)
{
    if (inAttribute == nullptr)
        return GetBoolAttribute(inAttribute, inNodeName);
    const std::string value = inAttribute->value();
    const std::string attributeName = inAttribute->name();
    if (value == "0" || value == "1")
        return value == "1";
    const std::string expanded = ExpandConstants(value, inContext.mStringConstants);
    const auto constant = inContext.mNumericConstants.find(expanded);
    if (constant != inContext.mNumericConstants.end())
        return ParseBoolAttribute(std::to_string(std::lround(constant->second)), inNodeName, attributeName);
    return ParseBoolAttribute(expanded, inNodeName, attributeName);
}

std::unique_ptr<IDrawable> SmartComponent::CopyDrawable(const IDrawable* inDrawable)
{
    if (inDrawable == nullptr)
        return nullptr;
    if (const auto* image = dynamic_cast<const DrawableImage*>(inDrawable))
        return std::make_unique<DrawableImage>(*image);
    if (const auto* look = dynamic_cast<const ADrawable*>(inDrawable))
        return std::make_unique<ADrawable>(*look);
    if (const auto* line = dynamic_cast<const DrawableLine*>(inDrawable))
        return std::make_unique<DrawableLine>(*line);
    throw CException("Can't copy drawable " + inDrawable->GetName() + ": Unknown drawable type.", kCopyLocation,
                     __LINE__);
}
} // namespace Brevoni::JuceBrevoniLib::DeclarativeUI
