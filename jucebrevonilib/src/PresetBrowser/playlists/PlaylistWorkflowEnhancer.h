#pragma once

#include "DeclarativeUI/smart/ISmartComponentListener.h"
#include "DeclarativeUI/smart/SmartComponent.h"

#include <juce_events/juce_events.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <string>

namespace Brevoni::JuceBrevoniLib
{
class Button;
namespace DeclarativeUI
{
class ComponentRegistry;
struct ComponentCreation;
} // namespace DeclarativeUI

// Laid over the button that opens the playlist panel (the open button, one of its
// descendants): while a row of the result list is dragged over it, it switches the
// button on, so that the panel opens under the mouse, and once that drag has ended
// it switches the button off again if it was off when the drag started. Outside a
// drag clicks pass through it to its children. The button's own signals open and
// close the panel. Element "playlist-workflow-enhancer"; message thread only.
class PlaylistWorkflowEnhancer : public DeclarativeUI::SmartComponent,
                                 public DeclarativeUI::ISmartComponentListener,
                                 public juce::DragAndDropTarget,
                                 public juce::MessageListener
{
public:
    // Reads the required attribute "button-name".
    static DeclarativeUI::SmartComponent* Create(DeclarativeUI::ComponentCreation& ioCreation);
    static void RegisterElements(DeclarativeUI::ComponentRegistry& ioRegistry);

    PlaylistWorkflowEnhancer(const std::string& inName, const std::string& inButtonName);
    ~PlaylistWorkflowEnhancer() override;

    // Throws CException when no Button of that name is among the descendants.
    void UpdateAfterChildrenLoading() override;

    // The slots "DragStartedFromRL" and "DragEndedFromRL".
    void DragStarted();
    void DragEnded();

    Button* GetOpenButton() const { return mOpenButton; }
    bool WasOpenAtDragStart() const { return mWasOpenAtDragStart; }

    // ISmartComponentListener: the open button's deletion.
    void onSmartComponentClicked(DeclarativeUI::SmartComponent*, const juce::MouseEvent&) override {}
    void OnComponentDeleted(DeclarativeUI::SmartComponent* inComponent) override;

    // juce::DragAndDropTarget
    bool isInterestedInDragSource(const SourceDetails& inDetails) override;
    void itemDragEnter(const SourceDetails& inDetails) override;
    void itemDragMove(const SourceDetails& inDetails) override;
    void itemDragExit(const SourceDetails&) override {}
    void itemDropped(const SourceDetails&) override {}
    bool shouldDrawDragImageWhenOver() override { return true; }

    // juce::MessageListener
    void handleMessage(const juce::Message& inMessage) override;

private:
    std::string mButtonName;
    Button* mOpenButton = nullptr;
    bool mWasOpenAtDragStart = false;
};
} // namespace Brevoni::JuceBrevoniLib
