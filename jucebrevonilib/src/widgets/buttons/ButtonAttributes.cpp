// The description attributes of buttons: their state images, toggling, state texts
// and colours, and the icon glyph.
#include "widgets/buttons/Button.h"

#include "look/AFont.h"

#include "basictools/CException.h"
#include "basictools/StringTools.h"
#include "basictools/description/UIBuilderUtils.h"

#include <array>
#include <utility>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
constexpr juce::uint32 kIconHoverColour = 0x44FFFFFFu;
constexpr juce::uint32 kIconBackground = 0xFF000000u;
constexpr juce::uint32 kIconDisableColour = 0x7FFFFFFFu;
constexpr int kAllCorners = 15;

class ToggleReader
{
public:
    ToggleReader(const XMLNode& inNode, const UIBuildContext& inContext)
        : mNode(inNode)
        , mContext(inContext)
        , mStyle(GetPredefinedStyleNode(GetAttributeNode("predefined-style", &inNode, nullptr),
                                        inContext.mPredefinedStyles, inContext.mStringConstants))
    {
    }

    ToggleAttributes Read() const
    {
        ToggleAttributes record;
        ReadImages(record);
        if (Attr("monostable") != nullptr)
        {
            const bool monostable = Flag("monostable");
            record.mIsToggle = !monostable;
            record.mTriggerOnMouseDown = monostable;
        }
        if (Attr("right-click-only") != nullptr)
            record.mRightClickOnly = Flag("right-click-only");
        if (Attr("istrigonmousedown") != nullptr)
            record.mTriggerOnMouseDown = Flag("istrigonmousedown");
        if (const XMLAttribute* text = Attr("text-active"))
            record.mActiveText = text->value();
        if (const XMLAttribute* text = Attr("icon-text-active"))
            record.mActiveIconText = text->value();
        if (Attr("text-glow-active") != nullptr)
            record.mTextGlowFollowsState = Flag("text-glow-active");
        if (const XMLAttribute* style = Attr("inner-shadow-active"))
            record.mInnerShadowOn = InnerShadowStyle(style->value());
        const std::array<std::pair<const char*, juce::Colour*>, 6> colours{{
            {"text-color-active", &record.mTextActive},
            {"text-color-hover", &record.mTextHover},
            {"bg-active-color", &record.mBackgroundActive},
            {"border-active-color", &record.mBorderActive},
            {"border-hover-color", &record.mBorderHover},
            {"hover-active-color", &record.mHoverActive},
        }};
        for (const auto& [name, colour] : colours)
            ReadColour(name, *colour);
        return record;
    }

private:
    XMLAttribute* Attr(const char* inName) const { return GetAttributeNode(inName, &mNode, mStyle); }
    bool Flag(const char* inName) const { return GetBoolAttributeOrDefault(inName, &mNode, mStyle, false, mContext); }
    std::string Path(const XMLAttribute* inAttribute) const
    {
        return ExpandConstants(inAttribute->value(), mContext.mStringConstants);
    }

    void ReadImages(ToggleAttributes& ioRecord) const
    {
        if (const XMLAttribute* base = Attr("img-path"))
        {
            const std::string path = Path(base);
            const bool noHover = Flag("no-hover-img");
            ioRecord.mImageOn = path + "On.png";
            ioRecord.mImageOff = path + "Off.png";
            ioRecord.mImageHoverOn = path + (noHover ? "" : "Hover") + "On.png";
            ioRecord.mImageHoverOff = path + (noHover ? "" : "Hover") + "Off.png";
        }
        if (const XMLAttribute* on = Attr("img-on"))
            ioRecord.mImageOn = ioRecord.mImageHoverOn = Path(on);
        if (const XMLAttribute* off = Attr("img-off"))
            ioRecord.mImageOff = ioRecord.mImageHoverOff = Path(off);
        if (const XMLAttribute* disable = Attr("img-disable"))
            ioRecord.mImageDisable = Path(disable);
        if (const XMLAttribute* hoverOff = Attr("img-hover-off"))
            ioRecord.mImageHoverOff = Path(hoverOff);
        if (const XMLAttribute* hoverOn = Attr("img-hover-on"))
            ioRecord.mImageHoverOn = Path(hoverOn);
    }

    static std::int32_t InnerShadowStyle(const std::string& inText)
    {
        if (inText == "backlight")
            return 1;
        if (inText == "linear-backlight")
            return 2;
        return 0;
    }

    // Transparent white is what "no colour" reads as, so a description cannot ask for it.
    void ReadColour(const char* inName, juce::Colour& outColour) const
    {
        const XMLAttribute* attribute = Attr(inName);
        if (attribute == nullptr)
            return;
        outColour = GetColourFromAttribute(attribute, mContext);
        if (IsUnsetColour(outColour))
            BREVONI_THROW("Cannot use transparentwhite colour for attribute " + std::string(inName) + " on component "
                          + mNode.name() + "as it is the default value");
    }

    const XMLNode& mNode;
    const UIBuildContext& mContext;
    const XMLNode* mStyle;
};

class IconReader
{
public:
    IconReader(const XMLNode& inNode, const UIBuildContext& inContext)
        : mNode(inNode)
        , mContext(inContext)
        , mStyle(GetPredefinedStyleNode(GetAttributeNode("predefined-style", &inNode, nullptr),
                                        inContext.mPredefinedStyles, inContext.mStringConstants))
    {
    }

    IconAttributes Read() const
    {
        IconAttributes record;
        record.mHasIcon = true;
        if (const XMLAttribute* font = Attr("icon-font"))
            record.mIconFontFile = ExpandConstants(font->value(), mContext.mStringConstants);
        if (const auto size = Number("icon-fontsize"))
        {
            record.mDeclaredSize = static_cast<float>(*size);
            record.mIconSize = static_cast<float>(*size);
        }
        if (const XMLAttribute* text = Attr("icon-text"))
            record.mIconText = text->value();
        if (HasAny({"icon-x", "icon-y", "icon-w", "icon-h"}))
            ReadRectangle(record);
        else
            ReadMarginsAndLayout(record);
        return record;
    }

private:
    XMLAttribute* Attr(const char* inName) const { return GetAttributeNode(inName, &mNode, mStyle); }
    std::optional<double> Number(const char* inName) const
    {
        return GetOptionalDoubleAttribute(inName, &mNode, mStyle, mContext);
    }
    float NumberOr(const char* inName, float inDefault) const
    {
        const auto value = Number(inName);
        return value ? static_cast<float>(*value) : inDefault;
    }
    bool HasAny(std::initializer_list<const char*> inNames) const
    {
        for (const char* name : inNames)
            if (Attr(name) != nullptr)
                return true;
        return false;
    }

    void ReadRectangle(IconAttributes& ioRecord) const
    {
        if (HasAny({"icon-margin", "icon-margin-before", "icon-margin-after", "vertical-icon", "text-before-icon"}))
            BREVONI_THROW(std::string(mNode.name())
                          + ": icon-[x/y/w/h] incompatible with icon-margin, vertical-icon and text-before-icon.");
        ioRecord.mRectangleUnset = false;
        ioRecord.mX = NumberOr("icon-x", 0.0f);
        ioRecord.mY = NumberOr("icon-y", 0.0f);
        ioRecord.mW = NumberOr("icon-w", 0.0f);
        ioRecord.mH = NumberOr("icon-h", 0.0f);
    }

    // Margins stay pending: they are pixels until the first layout makes them
    // fractions of the width.
    void ReadMarginsAndLayout(IconAttributes& ioRecord) const
    {
        if (const auto margin = Number("icon-margin"))
        {
            if (HasAny({"icon-margin-before", "icon-margin-after"}))
                BREVONI_THROW(std::string(mNode.name())
                              + ": Can't set icon-margin if icon-margin-before or icon-margin-after is set.");
            ioRecord.mMarginBefore = ioRecord.mMarginAfter = static_cast<float>(*margin);
        }
        if (const auto before = Number("icon-margin-before"))
        {
            ioRecord.mMarginBefore = static_cast<float>(*before);
        }
        if (const auto after = Number("icon-margin-after"))
        {
            ioRecord.mMarginAfter = static_cast<float>(*after);
        }
        ioRecord.mVerticalIcon = GetBoolAttributeOrDefault("vertical-icon", &mNode, mStyle, false, mContext);
        ioRecord.mTextBeforeIcon = GetBoolAttributeOrDefault("text-before-icon", &mNode, mStyle, false, mContext);
    }

    const XMLNode& mNode;
    const UIBuildContext& mContext;
    const XMLNode* mStyle;
};
} // namespace

ToggleAttributes Button::GetToggleAttribute(const XMLNode& inNode, const UIBuildContext& inContext)
{
    return ToggleReader(inNode, inContext).Read();
}

IconAttributes Button::GetIconAttribute(const XMLNode& inNode, const UIBuildContext& inContext)
{
    return IconReader(inNode, inContext).Read();
}

void Button::SetToggleAttributes(const ToggleAttributes& inAttributes)
{
    const std::array<std::pair<const char*, const std::string*>, 5> images{{
        {"img-on", &inAttributes.mImageOn},
        {"img-off", &inAttributes.mImageOff},
        {"img-hover-on", &inAttributes.mImageHoverOn},
        {"img-hover-off", &inAttributes.mImageHoverOff},
        {"img-disable", &inAttributes.mImageDisable},
    }};
    for (const auto& [key, path] : images)
        if (!path->empty() && !AddImage(key, *path, true))
            BREVONI_THROW("Can't find image for button " + getName().toStdString());
    if (HasNamedImages("img-on"))
        SetImage("img-on");
    mClickOnMouseDown = inAttributes.mTriggerOnMouseDown;

    mTextColoursSet = true;
    mActiveTextColour = inAttributes.mTextActive;
    mHoverTextColour = inAttributes.mTextHover;
    mBackgroundColoursSet = true;
    mActiveBackgroundColour = inAttributes.mBackgroundActive;
    mBorderColoursSet = true;
    mActiveBorderColour = inAttributes.mBorderActive;
    mHoverBorderColour = inAttributes.mBorderHover;

    mActiveText = inAttributes.mActiveText;
    mActiveIconText = inAttributes.mActiveIconText;
    mRightClickOnly = inAttributes.mRightClickOnly;
    mHoverActiveColour = inAttributes.mHoverActive;
    mTextGlowFollowsState = inAttributes.mTextGlowFollowsState;
    if (mTextGlowFollowsState)
        mTextGlow = mToggleState;
    mInnerShadowOn = inAttributes.mInnerShadowOn;
}

// The icon look is a default: the common attributes, read afterwards, replace it.
void Button::SetIconAttributes(const IconAttributes& inAttributes)
{
    mIcon = inAttributes;
    const float size = mIcon.mIconSize > 0.0f ? mIcon.mIconSize : GetPaintFont().getHeight();
    mIcon.mIconFont = AFont::GetInstance()->GetFont(mIcon.mIconFontFile).withHeight(size);
    UpdateIconLayout();
    mCornerFlags = kAllCorners;
    SetHoverColour(juce::Colour(kIconHoverColour));
    mBgColour = juce::Colour(kIconBackground);
    mDisabledVeilColour = juce::Colour(kIconDisableColour);
}
} // namespace Brevoni::JuceBrevoniLib
