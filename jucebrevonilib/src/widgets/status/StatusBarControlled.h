#pragma once

#include "DeclarativeUI/smart/IViewControlled.h"
#include "widgets/status/StatusBar.h"

#include "basictools/description/UIBuildContext.h"

#include "basictools/XMLTools.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace Brevoni::JuceBrevoniLib
{
// A progress bar driven by a float parameter (0 shows a fresh percentage bar, 1 hides
// it kHideDelayMs later) and optionally by a data parameter whose text, when not
// empty, replaces the percentage. Message thread only.
class StatusBarControlled : public StatusBar, public DeclarativeUI::IViewControlled
{
public:
    static constexpr int kHideDelayMs = 1000;

    // Throws CException when the first parameter carries data, or a second one does not.
    static StatusBarControlled* Create(XMLNode& inElement, const std::string& inTitle, UIBuildContext& ioContext,
                                       const DeclarativeUI::ParametersAttributes& inParameters,
                                       DeclarativeUI::IParameterControllerGenerator* inGenerator);

    StatusBarControlled(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                        const ParamIds& inIds);

    void ParamChanged(std::uint32_t inId) override;

private:
    void UpdateViewFromModel(std::uint32_t inId);
    // Throws CException when the entry has no controller.
    DeclarativeUI::IParameterController& Parameter(std::size_t inIndex);

    std::uint32_t mStatusId;
};
} // namespace Brevoni::JuceBrevoniLib
