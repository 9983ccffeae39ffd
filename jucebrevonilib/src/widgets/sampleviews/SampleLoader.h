#pragma once

#include "DeclarativeUI/smart/IViewControlledWithParamList.h"
#include "widgets/sampleviews/ISampleLoader.h"

#include <boost/signals2/signal.hpp>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Brevoni::JuceBrevoniLib
{
namespace DeclarativeUI
{
struct ComponentCreation;
class ComponentRegistry;
} // namespace DeclarativeUI

// The sample loader of the panel (element "sampleloader"): its "sample-object"
// parameter holds the sample's path, and an optional "sample-short-name" data
// parameter receives the file's name without folder and extension, fitted to the
// parameter's block and always zero-terminated. Besides "SampleLoaded" it announces
// every hand-over with the file's name ("SampleNameLoaded") and its name without
// extension ("SampleNameLoadedNoExt"). Message thread only.
class SampleLoader : public ISampleLoader, public DeclarativeUI::IViewControlledWithParamList
{
public:
    enum Role : std::size_t
    {
        kSampleObject = 0,
        kSampleShortName = 1,
    };

    // Throws CException for a bad description or a build without a samples manager.
    static DeclarativeUI::SmartComponent* Create(DeclarativeUI::ComponentCreation& ioCreation);
    static void RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry);

    // Throws CException without a samples manager or a "sample-object" parameter.
    SampleLoader(const std::string& inName, ISamplesManager* inSamplesManager,
                 DeclarativeUI::IParameterControllerGenerator* inGenerator, DeclarativeUI::ParamList&& inParams);

    void LoadSample(const std::string& inPath) override;
    void UpdateAfterChildrenLoading() override;
    void SampleStatusChanged(std::uint32_t inSampleParamId, SampleLoadResult inResult,
                             const std::string& inPath) override;
    // The loader shows its sample's state, not a value.
    void ParamChanged(std::uint32_t /*inId*/) override {}

    // The last part of the path without trailing separators, cut before its last '.'.
    static std::string ShortName(const std::string& inPath);
    // The name in a block of inSize bytes: cut on a character boundary so that a zero
    // byte always follows it, the rest zero.
    static std::vector<std::uint8_t> FitToBlock(const std::string& inName, std::size_t inSize);

private:
    void WriteShortName(const std::string& inPath);

    boost::signals2::signal<void(const std::string&)> mSampleNameLoaded;
    boost::signals2::signal<void(const std::string&)> mSampleNameLoadedNoExt;
};
} // namespace Brevoni::JuceBrevoniLib
