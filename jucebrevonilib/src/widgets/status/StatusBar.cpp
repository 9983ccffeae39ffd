#include "widgets/status/StatusBar.h"

#include "DeclarativeUI/builder/ComponentRegistry.h"
#include "DeclarativeUI/builder/UIBuilder.h"
#include "widgets/status/StatusBarControlled.h"

namespace Brevoni::JuceBrevoniLib
{
DeclarativeUI::SmartComponent* StatusBar::Create(DeclarativeUI::ComponentCreation& ioCreation)
{
    UIBuildContext& context = ioCreation.mBuilder.GetContext();
    const DeclarativeUI::ParametersAttributes parameters
        = DeclarativeUI::GetParametersAttributes(ioCreation.mElement, ioCreation.mTitle, context);
    if (DeclarativeUI::ListedParamIds(parameters).empty())
        return new StatusBar(ioCreation.mTitle);
    return StatusBarControlled::Create(ioCreation.mElement, ioCreation.mTitle, context, parameters,
                                       &ioCreation.mBuilder);
}

void StatusBar::RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry)
{
    ioRegistry.Register("statusbar", Create);
}

StatusBar::StatusBar(const std::string& inName) : IStatusBar(inName)
{
}

StatusBar::~StatusBar()
{
    RemoveBar();
}

void StatusBar::RemoveBar()
{
    if (mBar != nullptr)
        removeChildComponent(mBar.get());
    mBar.reset();
    mShownValue.reset();
}

void StatusBar::HideProgress()
{
    IStatusBar::HideProgress();
    RemoveBar();
}

void StatusBar::ShowProgress(std::shared_ptr<const double> inProgress, bool inShowPercentage,
                             const std::string& inText)
{
    stopTimer(kHideTimer);
    RemoveBar();
    if (inProgress == nullptr)
        return;
    mShownValue = std::move(inProgress);
    // The JUCE bar asks for a writable reference but only ever reads through it.
    mBar = std::make_unique<juce::ProgressBar>(const_cast<double&>(*mShownValue));
    if (!inShowPercentage)
        mBar->setTextToDisplay(inText);
    mBar->setBounds(0, 1, getWidth() - 1, getHeight() - 2);
    addAndMakeVisible(mBar.get());
}
} // namespace Brevoni::JuceBrevoniLib
