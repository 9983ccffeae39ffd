#include "widgets/sampleviews/SampleLoader.h"

#include "DeclarativeUI/builder/BuildSamplesManagers.h"
#include "DeclarativeUI/builder/ComponentRegistry.h"
#include "DeclarativeUI/smart/IParameterController.h"
#include "DeclarativeUI/builder/ParametersAttributes.h"
#include "DeclarativeUI/builder/UIBuilder.h"

#include "basictools/description/UIBuilderUtils.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <memory>

namespace Brevoni::JuceBrevoniLib
{
namespace
{
using DeclarativeUI::kNoParamId;

constexpr const char* kSampleObjectRole = "sample-object";
constexpr const char* kSampleShortNameRole = "sample-short-name";

// Text that is not a number reads as 0.
std::uint64_t ReadMilliseconds(const XMLAttribute* inAttribute, std::uint64_t inDefault)
{
    if (inAttribute == nullptr)
        return inDefault;
    const std::string text = inAttribute->value();
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() ? value : 0;
}

bool IsContinuationByte(char inByte)
{
    return (static_cast<unsigned char>(inByte) & 0xC0u) == 0x80u;
}
} // namespace

DeclarativeUI::SmartComponent* SampleLoader::Create(DeclarativeUI::ComponentCreation& ioCreation)
{
    UIBuildContext& context = ioCreation.mBuilder.GetContext();
    XMLNode& element = ioCreation.mElement;
    ioCreation.mBuildChildren = false;
    DeclarativeUI::ParametersAttributes parameters
        = DeclarativeUI::GetParametersAttributes(element, ioCreation.mTitle, context);
    // A plain "param" is the sample itself.
    if (parameters.mId != kNoParamId && (parameters.mIds.empty() || parameters.mIds.front() != parameters.mId))
    {
        parameters.mIds.insert(parameters.mIds.begin(), parameters.mId);
        parameters.mNames.insert(parameters.mNames.begin(), kSampleObjectRole);
    }
    const DeclarativeUI::ParamList given(std::move(parameters));
    auto loader = std::make_unique<SampleLoader>(
        ioCreation.mTitle, DeclarativeUI::BuildSamplesManagers::Get(ioCreation.mBuilder), &ioCreation.mBuilder,
        given.AddRoleNames({kSampleObjectRole, kSampleShortNameRole}));
    loader->SetToggleAttributes(Button::GetToggleAttribute(element, context));
    loader->SetIconAttributes(Button::GetIconAttribute(element, context));

    const XMLNode* style = GetPredefinedStyleNode(element.first_attribute("predefined-style"),
                                                  context.mPredefinedStyles, context.mStringConstants);
    loader->SetShowMessagePopup(GetBoolAttributeOrDefault("show-message-popup", &element, style, true, context));
    loader->SetDurationLimits(ReadMilliseconds(GetAttributeNode("min-duration", &element, style), 0),
                              ReadMilliseconds(GetAttributeNode("max-duration", &element, style), kNoLimit));
    return loader.release();
}

void SampleLoader::RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry)
{
    ioRegistry.Register("sampleloader", Create);
}

SampleLoader::SampleLoader(const std::string& inName, ISamplesManager* inSamplesManager,
                           DeclarativeUI::IParameterControllerGenerator* inGenerator,
                           DeclarativeUI::ParamList&& inParams)
    : ISampleLoader(inName, inSamplesManager), IViewControlledWithParamList(inGenerator, this, std::move(inParams))
{
    RequireParam(inName, kSampleObject);
    RegisterSignal("SampleNameLoaded", &mSampleNameLoaded);
    RegisterSignal("SampleNameLoadedNoExt", &mSampleNameLoadedNoExt);
}

void SampleLoader::LoadSample(const std::string& inPath)
{
    const SampleLoadResult result = GetSamplesManager().SetSamplePath(inPath, RoleIds()[kSampleObject], true);
    const std::filesystem::path path(inPath);
    mSampleNameLoaded(path.filename().string());
    mSampleNameLoadedNoExt(path.stem().string());
    mSampleLoaded();
    SetLoadStatus(result, inPath);
}

void SampleLoader::UpdateAfterChildrenLoading()
{
    ISampleLoader::UpdateAfterChildrenLoading();
    const ISamplesManager::AudioSample stored = GetSamplesManager().GetAudioSample(RoleIds()[kSampleObject]);
    if (stored.GetPath().empty())
        return;
    std::string resolved;
    const SampleLoadResult result = GetSamplesManager().ResolveSamplePath(stored, resolved);
    SetLoadStatus(result, stored.GetPath());
}

void SampleLoader::SampleStatusChanged(std::uint32_t inSampleParamId, SampleLoadResult inResult,
                                       const std::string& inPath)
{
    if (inSampleParamId != RoleIds()[kSampleObject])
        return;
    SetLoadStatus(inResult, inPath);
    if (RoleIds()[kSampleShortName] != kNoParamId)
        WriteShortName(inPath);
}

void SampleLoader::WriteShortName(const std::string& inPath)
{
    const std::uint32_t id = RoleIds()[kSampleShortName];
    const DeclarativeUI::ParamDataRef current = GetParameter(id).GetDataValue();
    if (current.mSize <= 0)
        return;
    const std::vector<std::uint8_t> block = FitToBlock(ShortName(inPath), static_cast<std::size_t>(current.mSize));
    SetDataValue(id, block.data(), block.size(), true);
}

std::string SampleLoader::ShortName(const std::string& inPath)
{
    const std::size_t end = inPath.find_last_not_of("/\\");
    if (end == std::string::npos)
        return {};
    const std::size_t separator = inPath.find_last_of("/\\", end);
    const std::size_t begin = separator == std::string::npos ? 0 : separator + 1;
    const std::string name = inPath.substr(begin, end + 1 - begin);
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

std::vector<std::uint8_t> SampleLoader::FitToBlock(const std::string& inName, std::size_t inSize)
{
    std::vector<std::uint8_t> block(inSize, 0);
    if (inSize == 0)
        return block;
    std::size_t length = std::min(inName.size(), inSize - 1);
    // A cut inside a character would leave the reader a broken one.
    if (length < inName.size())
        while (length > 0 && IsContinuationByte(inName[length]))
            --length;
    std::copy_n(inName.begin(), length, block.begin());
    return block;
}
} // namespace Brevoni::JuceBrevoniLib
