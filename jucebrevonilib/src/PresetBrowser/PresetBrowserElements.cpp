#include "PresetBrowser/PresetBrowserElements.h"

#include "DeclarativeUI/builder/ComponentRegistry.h"
#include "PresetBrowser/concerts/ProjectDragAndDropHelper.h"
#include "PresetBrowser/concerts/ProjectList.h"
#include "PresetBrowser/concerts/ProjectPanel.h"
#include "PresetBrowser/concerts/ProjectSavePopup.h"
#include "PresetBrowser/playlists/PlaylistComponent.h"
#include "PresetBrowser/playlists/PlaylistLivePanel.h"
#include "PresetBrowser/playlists/PlaylistWorkflowEnhancer.h"
#include "PresetBrowser/search/FilterItem.h"
#include "PresetBrowser/search/SearchResultDialog.h"
#include "PresetBrowser/search/SmartFilledComponent.h"
#include "PresetBrowser/search/SmartSearchBar.h"
#include "PresetBrowser/search/SmartSearchBarPresetBrowser.h"
#include "PresetBrowser/toolbar/BrowserCombobox.h"
#include "PresetBrowser/toolbar/BrowserToolbarPreset.h"
#include "PresetBrowser/toolbar/EditableButton.h"
#include "PresetBrowser/toolbar/PresetSavePopup.h"
#include "PresetBrowser/toolbar/SimpleBrowserToolbarPreset.h"
#include "PresetBrowser/views/DropPresetComponent.h"
#include "PresetBrowser/views/PresetBrowser.h"
#include "PresetBrowser/views/PresetBrowserResultList.h"
#include "PresetBrowser/views/PresetBrowserResultListHeader.h"
#include "PresetBrowser/views/PresetInfoViewer.h"
#include "PresetBrowser/views/PresetLoaderComponent.h"
#include "PresetBrowser/views/PresetMultiLoaderComponent.h"

namespace Brevoni::JuceBrevoniLib
{
void RegisterPresetBrowserElements(DeclarativeUI::ComponentRegistry& ioRegistry)
{
    EditableButton::RegisterElements(ioRegistry);
    FilterItem::RegisterElements(ioRegistry);
    SmartFilledComponent::RegisterElements(ioRegistry);
    PresetBrowserResultList::RegisterElements(ioRegistry);
    PresetBrowserResultListHeader::RegisterElements(ioRegistry);
    DropPresetComponent::RegisterElements(ioRegistry);
    PlaylistComponent::RegisterElements(ioRegistry);
    PlaylistWorkflowEnhancer::RegisterElements(ioRegistry);
    SmartSearchBar::RegisterElements(ioRegistry);
    SmartSearchBarPresetBrowser::RegisterElements(ioRegistry);
    SearchResultDialog::RegisterElements(ioRegistry);
    PresetBrowser::RegisterElements(ioRegistry);
    PresetInfoViewer::RegisterElements(ioRegistry);
    BrowserCombobox::RegisterElements(ioRegistry);
    PresetSavePopup::RegisterElements(ioRegistry);
    ProjectSavePopup::RegisterElements(ioRegistry);
    PlaylistLivePanel::RegisterElements(ioRegistry);
    ProjectList::RegisterElements(ioRegistry);
    ProjectDragAndDropHelper::RegisterElements(ioRegistry);
    ProjectPanel::RegisterElements(ioRegistry);
    BrowserToolbarPreset::RegisterElements(ioRegistry);
    SimpleBrowserToolbarPreset::RegisterElements(ioRegistry);
    PresetLoaderComponent::RegisterElements(ioRegistry);
    PresetMultiLoaderComponent::RegisterElements(ioRegistry);
}
} // namespace Brevoni::JuceBrevoniLib
