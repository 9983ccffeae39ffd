// The description attributes of the filter lists and the creators of their elements.
#include "PresetBrowser/search/EditableSmartFilledComponent.h"
#include "PresetBrowser/search/SmartFilledBank.h"
#include "PresetBrowser/search/SmartFilledComponent.h"
#include "PresetBrowser/search/SmartFilledIcon.h"

#include "DeclarativeUI/builder/ComponentRegistry.h"
#include "DeclarativeUI/builder/UIBuilder.h"

#include "basictools/description/UIBuilderUtils.h"

#include <array>
#include <climits>
#include <functional>
#include <memory>
#include <utility>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
constexpr std::array<const char*, 3> kNotMatchingWords{"show", "obscure", "hide"};

class StyleReader
{
public:
    StyleReader(const XMLNode& inNode, const UIBuildContext& inContext)
        : mNode(inNode)
        , mContext(inContext)
        , mStyle(GetPredefinedStyleNode(GetAttributeNode("predefined-style", &inNode, nullptr),
                                        inContext.mPredefinedStyles, inContext.mStringConstants))
    {
    }

    SmartFilledItemStyle Read() const
    {
        SmartFilledItemStyle style;
        GetStringAttribute("item-h", &mNode, mStyle, mContext.mStringConstants, mNode.name());
        style.mItemHeight = Int("item-h", 0);
        style.mElementsPerRow = Int("elem-by-row", style.mElementsPerRow);
        style.mPadding = Int("padding", style.mPadding);
        const std::array<std::pair<const char*, juce::Colour*>, 8> colours{{
            {"item-active-color", &style.mActiveColour},
            {"text-color-hover", &style.mHoverTextColour},
            {"text-color-active", &style.mActiveTextColour},
            {"item-hover-color", &style.mHoverColour},
            {"item-bg-color", &style.mBackgroundColour},
            {"item-disable-color", &style.mDisabledColour},
            {"title-text-color", &style.mTitleColour},
            {"title-text-selected-color", &style.mSelectedTitleColour},
        }};
        for (const auto& [name, colour] : colours)
            if (const XMLAttribute* attribute = GetAttributeNode(name, &mNode, mStyle))
                *colour = GetColourFromAttribute(attribute, mContext);
        style.mImageOn = Text("item-bg-img-on");
        style.mImageOff = Text("item-bg-img-off");
        style.mImageOnHover = Text("item-bg-img-on-hover");
        style.mImageOffHover = Text("item-bg-img-off-hover");
        style.mImageDisabled = Text("item-bg-img-disable");
        style.mDefaultSelection = Text("default-selected");
        style.mLastElement = Int("last-element", 0) > 0;
        style.mLastElementText = Text("last-element-name");
        style.mNotMatching = NotMatching(Text("not-matching"), style.mNotMatching);
        style.mIcon = Button::GetIconAttribute(mNode, mContext);
        style.mMultipleSelection = Flag("multiple-selection", style.mMultipleSelection);
        style.mCommandMultipleSelection = Flag("multiple-selection-using-command", style.mCommandMultipleSelection);
        style.mIcons = Flag("enable-icon", style.mIcons);
        style.mLabelLimit = Int("nb-char-before-ellipsize", style.mLabelLimit);
        return style;
    }

    std::int32_t EditWidth() const
    {
        return GetIntAttribute("edit-width", &mNode, nullptr, 100, mContext, INT_MAX);
    }

private:
    std::int32_t Int(const char* inName, std::int32_t inDefault) const
    {
        return GetIntAttribute(inName, &mNode, mStyle, inDefault, mContext, INT_MAX);
    }
    bool Flag(const char* inName, bool inDefault) const
    {
        return GetBoolAttributeOrDefault(inName, &mNode, mStyle, inDefault, mContext);
    }
    std::string Text(const char* inName) const
    {
        return GetStringAttributeOrDefault(inName, &mNode, mStyle, "", mContext.mStringConstants);
    }
    // Any other word keeps the default.
    static std::int32_t NotMatching(const std::string& inWord, std::int32_t inDefault)
    {
        for (std::size_t index = 0; index < kNotMatchingWords.size(); ++index)
            if (inWord == kNotMatchingWords[index])
                return static_cast<std::int32_t>(index);
        return inDefault;
    }

    const XMLNode& mNode;
    const UIBuildContext& mContext;
    const XMLNode* mStyle;
};

using ListFactory = std::function<std::unique_ptr<SmartFilledComponent>(const std::string&,
                                                                        const SmartFilledItemStyle&, const StyleReader&)>;

DeclarativeUI::ComponentCreator MakeCreator(ListFactory inFactory)
{
    return [inFactory](DeclarativeUI::ComponentCreation& ioCreation) -> DeclarativeUI::SmartComponent* {
        const StyleReader reader(ioCreation.mElement, ioCreation.mBuilder.GetContext());
        const SmartFilledItemStyle style = reader.Read();
        std::unique_ptr<SmartFilledComponent> list = inFactory(ioCreation.mTitle, style, reader);
        // The list keeps its place and width, and is one item high until laid out.
        list->setSize(list->getWidth(), style.mItemHeight);
        return list.release();
    };
}
} // namespace

SmartFilledItemStyle SmartFilledComponent::ReadStyle(const XMLNode& inNode, const UIBuildContext& inContext)
{
    return StyleReader(inNode, inContext).Read();
}

void SmartFilledComponent::RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry)
{
    ioRegistry.Register("smartfilledcomponent",
                        MakeCreator([](const std::string& inName, const SmartFilledItemStyle& inStyle,
                                       const StyleReader&) {
                            return std::make_unique<SmartFilledComponent>(inName, inStyle);
                        }));
    ioRegistry.Register("editablesmartfilledcomponent",
                        MakeCreator([](const std::string& inName, const SmartFilledItemStyle& inStyle,
                                       const StyleReader& inReader) -> std::unique_ptr<SmartFilledComponent> {
                            return std::make_unique<EditableSmartFilledComponent>(inName, inStyle,
                                                                                  inReader.EditWidth());
                        }));
    ioRegistry.Register("smartfilledbank", MakeCreator([](const std::string& inName,
                                                          const SmartFilledItemStyle& inStyle, const StyleReader&)
                                                           -> std::unique_ptr<SmartFilledComponent> {
                            return std::make_unique<SmartFilledBank>(inName, inStyle);
                        }));
    ioRegistry.Register("smartfilledicon", MakeCreator([](const std::string& inName,
                                                          const SmartFilledItemStyle& inStyle, const StyleReader&)
                                                           -> std::unique_ptr<SmartFilledComponent> {
                            return std::make_unique<SmartFilledIcon>(inName, inStyle);
                        }));
}
} // namespace Brevoni::JuceBrevoniLib
