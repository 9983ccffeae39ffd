#!/usr/bin/env python3
"""Writes resources/gui_xml/gui-soundstore.xml, the sound store's description: the
toolbar's store button and new-packs icon, and the store root with its three pages
(home with the latest packs and the collection, library, pack page), the pack grids
with their card look and the templates of the cards' buttons, the pack page with its
preset list, header and comment panel, and the search field. The pages are switched
only by the store's signals, wired at the end. Coordinates are those of the 100% size.

Usage: make_store_description.py OUTPUT_FILE
"""
import sys

TEXT = "ffc8d0d8"
GOLD = "fff0c060"
PANEL = "ff1e2a38"
DARK = "ff141c26"
FRAME = "ff2c3c50"
LINE = "ff4a5c72"

LIST_LOOK = (f'bg-color="{DARK}" text-color="{TEXT}" title-color="{GOLD}" header-color="{TEXT}" '
             f'bar-color="{LINE}" font="STORE_FONT" font-title="STORE_BOLD_FONT" fontsize-title="16" '
             f'fontsize="15" scrollbar-width="8" row-height="28" bg-hover-color="{FRAME}" '
             f'bg-active-color="ff3a4e66" text-hover-color="ffffffff" text-active-color="{GOLD}" '
             f'text-color-grey="ff8898aa" padding-x="0.01"')


def card_templates(grid):
    """The hidden models of a card's buttons, cloned onto every card of the grid; their
    places are the card's own."""
    return f"""
          <button title="{grid} Action Template" x="10" y="196" w="100" h="26" monostable="1" text="Details"
                  bg-color="{FRAME}" text-color="{TEXT}" fontsize="14" font="STORE_FONT"
                  text-disable-color="ff8898aa"/>
          <spinner title="{grid} Busy Template" x="48" y="196" w="26" h="26" period="1" bg-color="{GOLD}"/>
          <button title="{grid} Download Template" x="160" y="196" w="28" h="26" text="+"
                  bg-color="{FRAME}" text-color="{GOLD}" fontsize="18" font="STORE_BOLD_FONT"/>
          <smartcomponent title="{grid} Downloaded Template" x="160" y="196" w="28" h="26" bg-color="ff3a7a50"/>
          <circularstatusbar title="{grid} Status Bar Template" x="150" y="10" w="40" h="40" radius="16"
                             thickness="4" fg-color="{GOLD}"/>"""


# A card is 200 x 232: the pack's picture, the play symbol over it while the pointer
# is on the card, name, baseline and preset count, then the card's buttons.
CARD_LOOK = f"""
          <graphics>
            <drawable-image title="Sound Bank Icon" x="36" y="10" w="128" h="128"/>
            <drawable title="Sound Bank Play" x="80" y="54" w="40" h="40" text="&#xF04B;"
                      font="fontawesome-webfont.ttf" fontsize="32" text-color="00ffffff" border="1"
                      border-color="00ffffff" text-justify="0x24"/>
            <drawable title="Sound Bank Name" x="10" y="144" w="180" h="20" font="STORE_BOLD_FONT"
                      fontsize="16" text-justify="l"/>
            <drawable title="Sound Bank Baseline" x="10" y="164" w="180" h="16" font="STORE_FONT"
                      fontsize="13" text-color="ff8898aa" text-justify="l"/>
            <drawable title="Sound Bank Count" x="10" y="180" w="180" h="14" font="STORE_FONT"
                      fontsize="12" text-justify="l"/>
          </graphics>"""


def grid(title, x, y, w, h, hidden=False):
    hide = ' hide="1"' if hidden else ""
    return f"""
        <purchasablepacksfilter title="{title}" x="{x}" y="{y}" w="{w}" h="{h}" item-h="232" elem-by-row="5"
                                padding="16" font="STORE_FONT" fontsize="14" text-color="{TEXT}"
                                text-color-active="{GOLD}" item-bg-color="{FRAME}"
                                item-active-color="ff3a4e66"{hide}>{CARD_LOOK}{card_templates(title)}
        </purchasablepacksfilter>"""


def label(title, x, y, w, h, text, size=20, colour=GOLD, font="STORE_BOLD_FONT", extra=""):
    return (f'<smartcomponent title="{title}" x="{x}" y="{y}" w="{w}" h="{h}" text="{text}" font="{font}" '
            f'fontsize="{size}" text-color="{colour}" text-justify="l"{extra}/>')


def button(title, x, y, w, h, text, extra=""):
    return (f'<button title="{title}" x="{x}" y="{y}" w="{w}" h="{h}" text="{text}" font="STORE_FONT" '
            f'fontsize="16" bg-color="{FRAME}" text-color="{TEXT}"{extra}/>')


HOME_PAGE = f"""
          <smartcomponent title="Store Home Page" x="0" y="0" w="1160" h="1100">
            {label("Store Latest Title", 20, 10, 400, 32, "LATEST PACKS")}{grid("Sound Banks Latest List", 20, 50, 1120, 260)}
            {label("Store Collection Title", 20, 330, 400, 32, "COLLECTION")}{grid("Sound Banks List", 20, 370, 1120, 720)}
          </smartcomponent>"""

LIBRARY_PAGE = f"""
          <smartcomponent title="Store Library Page" x="0" y="0" w="1160" h="1100" hide="1">
            {label("Store Library Title", 20, 10, 400, 32, "MY LIBRARY")}{grid("My Library List", 20, 50, 1120, 1040)}
          </smartcomponent>"""

PACK_PAGE = f"""
      <pack-info-viewer title="Pack Info Viewer" x="0" y="60" w="1200" h="640" hide="1">
        <graphics>
          <drawable title="fill" bg-color="{PANEL}"/>
        </graphics>
        {button("Pack Back Button", 20, 10, 90, 30, "BACK", ' monostable="1"')}
        <smartcomponent title="Pack Info Icon" x="20" y="50" w="200" h="200" bg-color="{FRAME}"/>
        {label("Pack Info Name", 240, 50, 600, 36, "", 28)}
        {label("Pack Info Baseline", 240, 90, 600, 26, "", 18, TEXT, "STORE_FONT")}
        {label("Pack Info Count", 240, 120, 300, 24, "", 16, TEXT, "STORE_FONT")}
        {label("Pack Info Instruments", 240, 150, 600, 24, "", 16, TEXT, "STORE_FONT")}
        <smartfilledicon title="Pack Info Inst Icons" x="240" y="180" w="300" h="40" elem-by-row="6" item-h="40"
                         padding="4" item-bg-color="00ffffff"/>
        {label("Pack Info Description Short", 240, 224, 600, 26, "", 15, TEXT, "STORE_FONT")}
        {button("Pack Action Button", 980, 50, 180, 40, "Install", ' monostable="1"')}
        <spinner title="Pack Action Busy" x="1050" y="50" w="40" h="40" period="1" bg-color="{GOLD}" hide="1"/>
        <circularstatusbar title="Pack Status Bar" x="1120" y="50" w="40" h="40" radius="16" thickness="4"
                           fg-color="{GOLD}"/>
        {label("Pack Info Description", 860, 110, 320, 140, "", 15, TEXT, "STORE_FONT", ' text-multiline="1"')}
        <storeresultlistheader title="Store PRL Header" x="20" y="262" w="1160" h="48" {LIST_LOOK}>
          <button title="Store PRL Header Sort Button 1" x="300" y="14" w="20" h="20" text-color="{TEXT}"
                  icon-font="fontawesome-webfont.ttf" icon-fontsize="14" icon-text="&#xF0D8;"/>
        </storeresultlistheader>
        <zoomablecomponent title="Store PRL Viewport" x="20" y="310" w="860" h="320" attached_comp="Store PRL Body"
                           zooming="0" show-scrollbar="vertical">
          <storeresultlist title="Store PRL Body" x="0" y="0" w="860" h="320" {LIST_LOOK}/>
        </zoomablecomponent>
        <smartcomponent title="Sound Store Comments Container" x="900" y="310" w="280" h="320" bg-color="{DARK}"
                        hide="1">
          {label("Sound Store Comments Title", 10, 8, 260, 24, "COMMENT", 16)}
          {label("Sound Store Preset Comments", 10, 40, 260, 270, "", 15, TEXT, "STORE_FONT", ' text-multiline="1"')}
        </smartcomponent>
      </pack-info-viewer>"""

CONNECTIONS = [
    # The toolbar's button shows the store and tells it.
    ("store open", "Toolbar_SoundStore", "ToggleOn", "Sound Store", "OpenComponentVoid"),
    ("store close", "Toolbar_SoundStore", "ToggleOff", "Sound Store", "CloseComponentVoid"),
    ("store opened", "Toolbar_SoundStore", "ToggleStateChanged", "Sound Store", "SoundStoreOpened"),
    ("store search", "SearchBar SoundStore", "SearchChangedString", "Sound Store", "FilterBanks"),
    # Pages.
    ("home shows home", "Sound Store", "ShowHomePage", "Store Home Page", "OpenComponentVoid"),
    ("home hides library", "Sound Store", "ShowHomePage", "Store Library Page", "CloseComponentVoid"),
    ("home hides pack", "Sound Store", "ShowHomePage", "Pack Info Viewer", "CloseComponentVoid"),
    ("home shows packs", "Sound Store", "ShowHomePage", "Sound Banks Viewport", "OpenComponentVoid"),
    ("library shows library", "Sound Store", "ShowLibraryPage", "Store Library Page", "OpenComponentVoid"),
    ("library hides home", "Sound Store", "ShowLibraryPage", "Store Home Page", "CloseComponentVoid"),
    ("library hides pack", "Sound Store", "ShowLibraryPage", "Pack Info Viewer", "CloseComponentVoid"),
    ("library shows packs", "Sound Store", "ShowLibraryPage", "Sound Banks Viewport", "OpenComponentVoid"),
    ("pack shows pack", "Sound Store", "ShowPackPage", "Pack Info Viewer", "OpenComponentVoid"),
    ("pack hides home", "Sound Store", "ShowPackPage", "Store Home Page", "CloseComponentVoid"),
    ("pack hides library", "Sound Store", "ShowPackPage", "Store Library Page", "CloseComponentVoid"),
    ("pack hides packs", "Sound Store", "ShowPackPage", "Sound Banks Viewport", "CloseComponentVoid"),
    # The page buttons switch pages as the store's signals do.
    ("home button shows home", "Store Home Button", "MouseUpVoid", "Store Home Page", "OpenComponentVoid"),
    ("home button hides library", "Store Home Button", "MouseUpVoid", "Store Library Page", "CloseComponentVoid"),
    ("home button hides pack", "Store Home Button", "MouseUpVoid", "Pack Info Viewer", "CloseComponentVoid"),
    ("home button shows packs", "Store Home Button", "MouseUpVoid", "Sound Banks Viewport", "OpenComponentVoid"),
    ("library button shows library", "Store Library Button", "MouseUpVoid", "Store Library Page",
     "OpenComponentVoid"),
    ("library button hides home", "Store Library Button", "MouseUpVoid", "Store Home Page", "CloseComponentVoid"),
    ("library button hides pack", "Store Library Button", "MouseUpVoid", "Pack Info Viewer", "CloseComponentVoid"),
    ("library button shows packs", "Store Library Button", "MouseUpVoid", "Sound Banks Viewport",
     "OpenComponentVoid"),
    ("back button", "Pack Back Button", "MouseUpVoid", "Sound Store", "GoBack"),
    # Sections of the home page.
    ("latest list shown", "Sound Store", "ShowLatest", "Sound Banks Latest List", "OpenOrClose"),
    ("latest title shown", "Sound Store", "ShowLatest", "Store Latest Title", "OpenOrClose"),
    ("collection list shown", "Sound Store", "ShowCollection", "Sound Banks List", "OpenOrClose"),
    ("collection title shown", "Sound Store", "ShowCollection", "Store Collection Title", "OpenOrClose"),
    ("collection title", "Sound Store", "CollectionTitle", "Store Collection Title", "SetText"),
    ("store initializing", "Sound Store", "StoreInitializing", "Store Initializing", "OpenOrClose"),
]


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    connections = "\n".join(
        f'    <connect title="{title}" src="{source}" signal="{signal}" dest="{destination}" slot="{slot}"/>'
        for title, source, signal, destination, slot in CONNECTIONS)
    text = f"""<?xml version="1.0" encoding="utf-8"?>
<!-- Generated by tools/content/make_store_description.py: the sound store. The
     toolbar's store button opens the store root, whose signals switch its pages; the
     store finds its parts by these names. Coordinates are those of the 100% size. -->
<rootnode>
  <constants>
    <string name="STORE_FONT" value="RobotoCondensed-Regular.ttf"/>
    <string name="STORE_BOLD_FONT" value="RobotoCondensed-Bold.ttf"/>
  </constants>
  <components>
    {button("Toolbar_SoundStore", 1040, 4, 100, 28, "STORE")}
    <button title="Toolbar_SoundStore_New_Icon" x="1130" y="0" w="14" h="14" bg-color="ffe04040" hide="1"/>
    <soundstore title="Sound Store" x="0" y="40" w="1200" h="720" hide="1">
      <graphics>
        <drawable title="fill" bg-color="{PANEL}"/>
      </graphics>
      {button("Store Home Button", 20, 14, 100, 32, "HOME", ' monostable="1"')}
      {button("Store Library Button", 130, 14, 120, 32, "MY LIBRARY", ' monostable="1"')}
      <smartsearchbar title="SearchBar SoundStore" x="860" y="14" w="320" h="32" bg-color="{DARK}"
                      text-color="{TEXT}" fontsize="16" font="STORE_FONT" text-justify="l" refresh-delay="250"/>
      <zoomablecomponent title="Sound Banks Viewport" x="0" y="60" w="1200" h="660" attached_comp="Sound Banks Content"
                         zooming="0" show-scrollbar="vertical" scroll-x-on-drag="0">
        <smartcomponent title="Sound Banks Content" x="0" y="0" w="1180" h="1100" check-bounds="0">{HOME_PAGE}{LIBRARY_PAGE}
        </smartcomponent>
      </zoomablecomponent>{PACK_PAGE}
      {label("Store Initializing", 400, 300, 400, 40, "LOADING THE CATALOGUE", 22, GOLD, "STORE_BOLD_FONT", ' hide="1"')}
    </soundstore>
  </components>
  <actions>
{connections}
  </actions>
</rootnode>
"""
    with open(sys.argv[1], "w", encoding="utf-8") as output:
        output.write(text)


if __name__ == "__main__":
    main()
