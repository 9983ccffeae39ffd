#pragma once

namespace Brevoni::JuceBrevoniLib::DeclarativeUI
{
class SmartComponent;

// What the editor's keyboard shortcuts ask of the components the builder finds by
// name: the builder knows no widget, only these roles.

// Ctrl+F: a search field made ready for typing.
class ISearchFocusTarget
{
public:
    virtual ~ISearchFocusTarget() = default;
    // Closes the field's popup, opens its editor with the caret at the end and gives
    // the editor the keyboard focus.
    virtual void TakeSearchFocus() = 0;
};

// The About box the editor's menu opens.
class IAboutBox
{
public:
    virtual ~IAboutBox() = default;
    virtual void ShowAboutBox() = 0;
};

// Escape: a panel that shows overlays above its pages.
class IOverlayOwner
{
public:
    virtual ~IOverlayOwner() = default;
    // Closes what lies over the pages; the page that stays open, null for none.
    virtual SmartComponent* CloseOverlays() = 0;
};
} // namespace Brevoni::JuceBrevoniLib::DeclarativeUI
