#include "actions/localpresets/LocalPresetManager.h"

#include "DeclarativeUI/builder/ActionRegistry.h"
#include "DeclarativeUI/builder/ParametersAttributes.h"
#include "DeclarativeUI/smart/SmartComponent.h"
#include "DeclarativeUI/builder/UIBuilder.h"

#include "basictools/description/StructureElements.h"
#include "basictools/CException.h"
#include "basictools/Resources.h"
#include "basictools/StringTools.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
using DeclarativeUI::IViewControlled;
using DeclarativeUI::SmartComponent;

// Reads the blocks of the element before the manager exists: the manager binds
// every parameter they name when it is constructed.
class BlockReader
{
public:
    BlockReader(const std::string& inTitle, DeclarativeUI::UIBuilder& ioBuilder)
        : mTitle(inTitle)
        , mBuilder(ioBuilder)
        , mContext(ioBuilder.GetContext())
    {
    }

    LocalPresetManager::Config Read(XMLNode& inElement)
    {
        ForEachChildNode(
            inElement, mContext, "controlled-block", [this](XMLNode* inBlock) { ReadControlledBlock(*inBlock); },
            kWalkNumericAliases);
        return std::move(mConfig);
    }

private:
    void ReadControlledBlock(XMLNode& inBlock)
    {
        mConfig.mTargets.emplace_back();
        std::uint32_t nameParam = DeclarativeUI::kNoParamId;
        if (const XMLAttribute* attribute = inBlock.first_attribute("preset-name-param"))
        {
            nameParam = DeclarativeUI::GetParameterIdFromNode(inBlock, mTitle, attribute, mContext).mId;
            mConfig.mBoundIds.push_back(nameParam);
        }
        mConfig.mPresetNameParams.push_back(nameParam);
        ForEachChildNode(
            inBlock, mContext, "controlled", [this](XMLNode* inControlled) { ReadControlled(*inControlled); },
            kWalkNumericAliases);
    }

    void ReadControlled(XMLNode& inControlled)
    {
        const XMLAttribute* name = inControlled.first_attribute("name");
        const XMLAttribute* param = inControlled.first_attribute("param");
        if (name != nullptr && param != nullptr)
            BREVONI_THROW(mTitle + ": controlled can't have both 'name' and 'param' attribute.");
        if (name == nullptr && param == nullptr)
            BREVONI_THROW(mTitle + ": controlled requires either 'name' or 'param' attribute.");
        if (param != nullptr)
        {
            const std::uint32_t id = DeclarativeUI::GetParameterIdFromNode(inControlled, mTitle, param, mContext).mId;
            mConfig.mBoundIds.push_back(id);
            mConfig.mTargets.back().push_back({nullptr, id});
            return;
        }
        const std::string title = ExpandConstants(name->value(), mContext.mStringConstants);
        SmartComponent* component = mBuilder.GetComponent(title);
        const XMLAttribute* recursive = inControlled.first_attribute("recursive");
        if (component != nullptr && recursive != nullptr
            && GetBoolAttributeWithConstants(recursive, inControlled.name(), mContext.mNumericConstants))
        {
            AddRecursively(*component);
            return;
        }
        auto* view = component != nullptr ? dynamic_cast<IViewControlled*>(component)
                                          : dynamic_cast<IViewControlled*>(mBuilder.GetAction(title));
        if (view != nullptr)
            AddView(*view);
    }

    void AddRecursively(juce::Component& inComponent)
    {
        if (auto* view = dynamic_cast<IViewControlled*>(&inComponent))
            AddView(*view);
        for (juce::Component* child : inComponent.getChildren())
            AddRecursively(*child);
    }

    void AddView(IViewControlled& inView)
    {
        mConfig.mTargets.back().push_back({&inView, DeclarativeUI::kNoParamId});
        for (std::size_t index = 0; index < inView.GetEntryCount(); ++index)
            mConfig.mBoundIds.push_back(inView.GetParamIdFromIdx(std::uint32_t(index)));
    }

    const std::string& mTitle;
    DeclarativeUI::UIBuilder& mBuilder;
    UIBuildContext& mContext;
    LocalPresetManager::Config mConfig;
};

std::string RequiredText(XMLNode& inElement, const char* inName, const std::string& inTitle,
                         const UIBuildContext& inContext)
{
    const XMLAttribute* attribute = inElement.first_attribute(inName);
    ThrowIfAttributeMissing(attribute, __FILE__, __LINE__, inName, inTitle);
    return ExpandConstants(attribute->value(), inContext.mStringConstants);
}

bool OptionalFlag(XMLNode& inElement, const char* inName, const UIBuildContext& inContext)
{
    const XMLAttribute* attribute = inElement.first_attribute(inName);
    return attribute != nullptr
           && GetBoolAttributeWithConstants(attribute, inElement.name(), inContext.mNumericConstants);
}

void AddHandlers(XMLNode& inElement, const UIBuildContext& inContext, DeclarativeUI::UIBuilder& ioBuilder,
                 LocalPresetManager& ioManager)
{
    for (const XMLAttribute* attribute = inElement.first_attribute("handler"); attribute != nullptr;
         attribute = attribute->next_attribute("handler"))
    {
        const std::string name = ExpandConstants(attribute->value(), inContext.mStringConstants);
        SmartComponent* component = ioBuilder.GetComponent(name);
        if (component == nullptr)
            BREVONI_THROW("Local Preset Manager : handler " + name + " not found.");
        auto* handler = dynamic_cast<LocalPresetManager::GuiHandler*>(component);
        if (handler == nullptr)
            BREVONI_THROW("Local Preset Manager : handler " + name + " not a GuiHandler.");
        ioManager.AddHandler(*handler);
    }
}
} // namespace

void LocalPresetManager::RegisterElement(DeclarativeUI::ActionRegistry& ioRegistry)
{
    ioRegistry.Register("localpresetmanager",
                        [](DeclarativeUI::ActionCreation& inCreation)
                        {
                            return static_cast<DeclarativeUI::ISmartComponentListener*>(
                                Create(inCreation.mElement, inCreation.mTitle, inCreation.mBuilder).release());
                        });
}

std::unique_ptr<LocalPresetManager> LocalPresetManager::Create(XMLNode& inElement, const std::string& inTitle,
                                                               DeclarativeUI::UIBuilder& ioBuilder)
{
    UIBuildContext& context = ioBuilder.GetContext();
    auto manager =
        std::make_unique<LocalPresetManager>(inTitle, &ioBuilder, BlockReader(inTitle, ioBuilder).Read(inElement));
    manager->SetExtension(RequiredText(inElement, "extension", inTitle, context));
    // The first listing sees no subfolder: the flag is read after it.
    manager->SetPresetFolders(context.mResourcesFolder,
                              Resources::GetInstance()->GetProductFolder(),
                              RequiredText(inElement, "path", inTitle, context));
    manager->SetShowSubfolders(OptionalFlag(inElement, "show-subfolders", context));
    manager->SetSaveOnlyShownTargets(OptionalFlag(inElement, "save-only-shown-targets", context));
    manager->SetSaveAllTargets(OptionalFlag(inElement, "save-all-targets", context));
    AddHandlers(inElement, context, ioBuilder, *manager);
    if (const XMLAttribute* prioritary = inElement.first_attribute("prioritary-param"))
        manager->SetPrioritaryParam(std::int32_t(
            std::clamp<long>(std::strtol(prioritary->value(), nullptr, 10), -1L, long(INT32_MAX))));
    return manager;
}
} // namespace Brevoni::JuceBrevoniLib
