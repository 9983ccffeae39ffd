#include "PresetBrowser/concerts/ProjectDragAndDropHelper.h"

#include "DeclarativeUI/builder/ComponentRegistry.h"

#include <stdexcept>
#include <string>

namespace Brevoni::JuceBrevoniLib
{
void ProjectDragAndDropHelper::RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry)
{
    ioRegistry.Register("project-draganddrop",
                        [](DeclarativeUI::ComponentCreation& ioCreation) -> DeclarativeUI::SmartComponent* {
                            return new ProjectDragAndDropHelper(ioCreation.mTitle);
                        });
}

void ProjectDragAndDropHelper::InitAfterAllGUILoaded(DeclarativeUI::SmartComponent* inRoot)
{
    mMessageContainer = inRoot != nullptr ? inRoot->GetChild(kContainerName, true) : nullptr;
    if (mMessageContainer == nullptr)
        throw std::runtime_error(std::string("Mandatory component \"") + kContainerName + "\" not found.");
}

void ProjectDragAndDropHelper::ShowHint(bool inShown)
{
    if (mMessageContainer != nullptr)
        mMessageContainer->setVisible(inShown);
}

bool ProjectDragAndDropHelper::isInterestedInDragSource(const SourceDetails&)
{
    return true;
}

void ProjectDragAndDropHelper::itemDragEnter(const SourceDetails&)
{
    ShowHint(true);
}

void ProjectDragAndDropHelper::itemDragMove(const SourceDetails&) {}

void ProjectDragAndDropHelper::itemDragExit(const SourceDetails&)
{
    ShowHint(false);
}

void ProjectDragAndDropHelper::itemDropped(const SourceDetails&)
{
    ShowHint(false);
}

bool ProjectDragAndDropHelper::shouldDrawDragImageWhenOver()
{
    return true;
}
} // namespace Brevoni::JuceBrevoniLib
