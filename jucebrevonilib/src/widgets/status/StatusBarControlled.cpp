#include "widgets/status/StatusBarControlled.h"

#include "DeclarativeUI/smart/IParameterController.h"
#include "widgets/help/ParamTooltipManager.h"

#include "basictools/CException.h"

#include <memory>

namespace Brevoni::JuceBrevoniLib
{
StatusBarControlled* StatusBarControlled::Create(XMLNode& inElement, const std::string& inTitle,
                                                 UIBuildContext& ioContext,
                                                 const DeclarativeUI::ParametersAttributes& inParameters,
                                                 DeclarativeUI::IParameterControllerGenerator* inGenerator)
{
    ParamIds ids = DeclarativeUI::ListedParamIds(inParameters);
    // A third parameter and beyond have no role.
    ids.resize(ids.size() == 2 ? 2 : 1);
    auto bar = std::make_unique<StatusBarControlled>(inTitle, inGenerator, ids);
    if (bar->Parameter(0).IsDataParam())
        BREVONI_THROW("StatusBar first param should be a float (Progress)");
    if (ids.size() == 2 && !bar->Parameter(1).IsDataParam())
        BREVONI_THROW("StatusBar second param should be a data param (Status)");
    GetViewControlledAttribute(inElement, inTitle, ioContext, inParameters, *bar, false);
    ParamTooltipManager::RegisterBoundWidget(ioContext, *bar, *bar, inParameters);
    return bar.release();
}

StatusBarControlled::StatusBarControlled(const std::string& inName,
                                         DeclarativeUI::IParameterControllerGenerator* inGenerator,
                                         const ParamIds& inIds)
    : StatusBar(inName),
      IViewControlled(inGenerator, inIds, this),
      mStatusId(inIds.size() > 1 ? inIds[1] : DeclarativeUI::kNoParamId)
{
}

// By position: the binding's questions by id go to a selected entry instead.
DeclarativeUI::IParameterController& StatusBarControlled::Parameter(std::size_t inIndex)
{
    DeclarativeUI::IParameterController* controller = GetController(inIndex);
    if (controller == nullptr)
        BREVONI_THROW("StatusBar " + getName().toStdString() + " has no parameter " + std::to_string(inIndex));
    return *controller;
}

void StatusBarControlled::ParamChanged(std::uint32_t inId)
{
    UpdateViewFromModel(inId);
}

void StatusBarControlled::UpdateViewFromModel(std::uint32_t inId)
{
    *mProgress = Parameter(0).GetNormalizedValue();
    const bool hasStatus = mStatusId != DeclarativeUI::kNoParamId;
    const std::string text = hasStatus ? Parameter(1).GetDataValueAsString() : std::string();
    if (inId == mStatusId && !text.empty())
        ShowProgress(mProgress, false, text);
    else if (*mProgress == 0.0)
        ShowProgress(mProgress, true, std::string());
    else if (*mProgress == 1.0)
    {
        repaint();
        startTimer(kHideTimer, kHideDelayMs);
    }
    repaint();
}
} // namespace Brevoni::JuceBrevoniLib
