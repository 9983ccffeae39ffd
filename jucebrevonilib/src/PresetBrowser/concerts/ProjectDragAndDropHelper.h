#pragma once

#include "DeclarativeUI/smart/SmartComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace Brevoni::JuceBrevoniLib
{
namespace DeclarativeUI
{
class ComponentRegistry;
}

// A drop zone of the concert panel that only shows its hint, "DragnDrop message
// container", while something is dragged over it; it takes nothing dropped. Element
// "project-draganddrop"; message thread only.
class ProjectDragAndDropHelper : public DeclarativeUI::SmartComponent, public juce::DragAndDropTarget
{
public:
    static constexpr const char* kContainerName = "DragnDrop message container";

    using SmartComponent::SmartComponent;
    ~ProjectDragAndDropHelper() override = default;

    static void RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry);

    // Throws std::runtime_error without the hint.
    void InitAfterAllGUILoaded(DeclarativeUI::SmartComponent* inRoot) override;

    bool isInterestedInDragSource(const SourceDetails& inDetails) override;
    void itemDragEnter(const SourceDetails& inDetails) override;
    void itemDragMove(const SourceDetails& inDetails) override;
    void itemDragExit(const SourceDetails& inDetails) override;
    void itemDropped(const SourceDetails& inDetails) override;
    bool shouldDrawDragImageWhenOver() override;

private:
    void ShowHint(bool inShown);

    DeclarativeUI::SmartComponent* mMessageContainer = nullptr;
};
} // namespace Brevoni::JuceBrevoniLib
