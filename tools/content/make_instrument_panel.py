#!/usr/bin/env python3
"""Writes the instrument's panel: resources/tarsine_vst3_gui.xml (header, page tabs,
the pages' frames) and one file per page under resources/gui_xml/, from the same
parameter table as the description file, so that a parameter added to the engine
cannot go without a control. Every engine parameter the host sees is placed on
exactly one control; the script stops when one is left over or placed twice. The
effect lines and stereo units show one page per type, the type's controls written
from tools/data/effect_types.tsv: there an effect parameter has a control on each
page of a type that serves it, and none when no type does.

Coordinates are those of the 100% size: the root's resolutions scale them.
Continuous values get knobs (their caps drawn for each size), on/off values
switches, short lists steppers, long lists menus, values that must be read (mapped
units, ranges) text sliders, and small whole numbers digit displays.

    tools/content/make_instrument_panel.py [--check]

With --check nothing is written; the exit status tells whether the files are up to date.
"""

import argparse
import math
import os
import sys
from xml.sax.saxutils import quoteattr

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
TABLE = os.path.join(ROOT, "tools", "data", "parameter_table.tsv")
EFFECT_TYPES = os.path.join(ROOT, "tools", "data", "effect_types.tsv")
RESOURCES = os.path.join(ROOT, "resources")

WIDTH, HEIGHT = 1200, 760
PAGE_TOP, PAGE_HEIGHT = 150, 580
BACKGROUND = "ff1e2a38"
SECTION_FILL = "ff243444"
SECTION_TITLE = "ff60c0f0"
LABEL = "ffc8d0d8"
WELL = "ff141c26"
ACCENT = "ff60c0f0"
SWITCH_ON = "ffd06040"
# The panel's pictures (tools/content/make_panel_artwork.py), one folder per size.
PICTURES = "bitmap/panel/__SIZE__/"
BUTTON = "ff2c3c50"
# The panel's texts are drawn in its own condensed font, the same on every machine.
FONT = "RobotoCondensed-Regular.ttf"

PARTS = [("PROG1_", "Upper"), ("PROG2_", "Lower")]
FX_UNITS = [("FX1", "FX 1"), ("FX2", "FX 2")]


class Parameter:
    def __init__(self, key, display, value, items):
        self.key = key
        self.display = display
        self.value = value
        self.items = items


def read_table():
    """The engine's parameters the host sees, by scope, and the named item lists."""
    lists = {}
    scoped = {"part": [], "efline": [], "fxunit": [], "global": []}
    with open(TABLE, encoding="utf-8") as table:
        for line in table:
            if line.startswith("#") or not line.strip() or line.startswith("index\t"):
                continue
            columns = line.rstrip("\n").split("\t")
            scope, key, listed, display, value = columns[1], columns[2], columns[4], columns[5], columns[6]
            if scope == "itemlist":
                lists[key] = value[len("items("):-1].split("|")
                continue
            if scope not in scoped or listed != "vst":
                continue
            items = None
            if value.startswith("items("):
                items = value[len("items("):-1].split("|")
            elif value.startswith("list("):
                items = lists[value[len("list("):-1]]
            scoped[scope].append(Parameter(key, key if display == "-" else display, value, items))
    return scoped


class Placed:
    """The parameters given a control so far: each once, but for an effect's: once on
    each page of its line's or unit's types that serves it."""

    def __init__(self):
        self.names = set()
        self.on_pages = set()

    def take(self, name, page=None):
        if name in self.names or (page is None and any(placed == name for placed, _page in self.on_pages)) \
                or (name, page) in self.on_pages:
            sys.exit("make_instrument_panel: %s placed twice" % name)
        if page is None:
            self.names.add(name)
        else:
            self.on_pages.add((name, page))

    def all(self):
        return self.names | {name for name, _page in self.on_pages}


def attributes(**values):
    return " ".join("%s=%s" % (name.replace("_", "-"), quoteattr(str(value))) for name, value in values.items())


def label(title, text, x, y, w, h, size=11, colour=LABEL, justify="0x24"):
    return ('<smartcomponent %s><graphics><drawable title="label" %s/></graphics></smartcomponent>'
            % (attributes(title=title, x=x, y=y, w=w, h=h),
               attributes(text=text, text_color=colour, font=FONT, fontsize=size, text_justify=justify)))


# Captions of the controls whose names do not fit under them, by key.
CAPTIONS = {
    "Osc2Rng": "COARSE", "Osc2FiT": "FINE", "Osc2Syn": "SYNC", "Osc2CoT": "LOW FREQ", "OscMix": "MIX",
    "OscCMod": "CROSS MOD", "OscModS": "MOD SELECT", "OscLfoM": "LFO MOD", "OscEnvM": "ENV MOD", "OscPwmS": "PW MODE",
    "OscPwmM": "PW MOD", "HpfCut": "HPF", "LpfCut": "CUTOFF", "LpfRes": "RESO", "LpfSlop": "SLOPE",
    "LpfEnvS": "ENV SOURCE", "LpfEnvM": "ENV AMT", "LfoFilt": "LFO AMT", "FiltKF": "KEY FLW", "VcaEnv": "ENV 2",
    "VcaLfo": "LFO", "Env1KF": "KEY FLW", "Env2KF": "KEY FLW", "Env1Pol": "INVERT", "GalFree": "FREE RUN",
    "GalSync": "MIDI SYNC", "SeqAccA": "ACC ATK", "SeqAccD": "ACC DEC", "SeqAccL": "ACC LEVEL", "SeqTgMd": "TRIG MODE",
    "SeqTrBt": "TRIGGER", "PROG1_Hhold": "HOLD UP", "PROG2_Hold": "HOLD LOW",
    "A440on": "A440", "MasDTune": "DETUNE", "MasTune": "TUNE", "Polyphon": "VOICES", "UniVPN": "UNISON",
    "PlPrio": "PRIORITY", "MultiMod": "KEYB MODE", "VCO1BndS": "OSC1 BEND", "VCO2BndS": "OSC2 BEND",
    "VCOBndAm": "OSC BEND RANGE", "VCFBendS": "VCF BEND", "VCFBndAm": "VCF BEND RANGE", "VCOLFOSw": "OSC VIB",
    "VCOLFOAm": "OSC DEPTH", "VCFLFOSw": "VCF VIB", "VCFLFOAm": "VCF DEPTH", "LFOTrBtn": "LFO TRIG",
    "LfoRiseT": "RISE TIME", "PortSw": "MODE", "Port": "TIME", "ArpegMod": "MODE", "ArpRange": "RANGE",
    "ArpRate": "RATE", "ArpSync": "SYNC", "PolyMod": "PLAY MODE",
}
for _index in (1, 2, 3):
    CAPTIONS["GalRat%d" % _index] = "RATE %d" % _index
for _axis in ("X", "Y"):
    for _index in (1, 2, 3):
        CAPTIONS["G%sRot%dD" % (_axis, _index)] = "%s%d DEST" % (_axis, _index)
        CAPTIONS["G%sRot%dA" % (_axis, _index)] = "%s%d AMT" % (_axis, _index)


def caption_of(parameter, strip=""):
    if parameter.key in CAPTIONS:
        return CAPTIONS[parameter.key]
    text = parameter.display.replace(strip, "", 1).strip() if strip else parameter.display
    return short(text)


def short(text):
    return (text.upper().replace("DESTINATION", "DEST").replace("AMOUNT", "AMT").replace("SOURCE", "SRC")
            .replace("OUTPUT ", "OUT "))


# Cell widths by control kind; every cell is CELL_HEIGHT tall, its name under it.
CELL_HEIGHT = 64
CELL_WIDTHS = {"knob": 53, "switch": 53, "stepper": 0, "menu": 118, "text": 70}


def kind_of(parameter):
    value = parameter.value
    if value.startswith("range(") or (value.startswith("float(")):
        return "text"
    if value == "float":
        return "knob"
    if parameter.items == ["Off", "On"]:
        return "switch"
    if len(parameter.items) <= 5 and max(len(item) for item in parameter.items) <= 7:
        return "stepper"
    return "menu"


def shows_digits(parameter):
    """A whole number of one or two digits, never 0: the digit strip's display shows it
    (0 would show as its centre dash)."""
    if not parameter.value.startswith("range("):
        return False
    low, high = (int(bound) for bound in parameter.value[len("range("):-1].split(","))
    return 0 < low and high <= 99


def cell_width(parameter):
    kind = kind_of(parameter)
    if kind == "stepper":
        return 8 + len(parameter.items) * stepper_item_width(parameter)
    return CELL_WIDTHS[kind]


def stepper_item_width(parameter):
    return max(30, 6 * max(len(item) for item in parameter.items) + 6)


# A tag's offset is read in pixels of the largest size, 200%.
TAG_OFFSET_SCALE = 2

# The value tag's height at 100%: one and a half times the help line's font.
TAG_HEIGHT = 23


def tag_at_cell_top(x, y, control_x, control_y):
    """The value tag's place, from the control's top left: at the top of the control's
    own cell, over the control, so that it covers neither the caption that names the
    control nor a neighbour."""
    return "%d,%d" % (TAG_OFFSET_SCALE * (x - control_x), TAG_OFFSET_SCALE * (y - control_y))


def tag_above(x, y, control_x, control_y):
    """The value tag of a knob, a switch or a value box: just above the control's cell,
    so that it covers neither the control it tells the value of nor the caption under
    it; a text wider than the cell stands out of it evenly on both sides."""
    return tag_at_cell_top(x, y - TAG_HEIGHT - 1, control_x, control_y)


def control(parameter, name, title, caption, x, y):
    """One control and its caption, at the cell's top left."""
    param = attributes(title=title, param=name)
    kind = kind_of(parameter)
    width = cell_width(parameter)
    lines = []
    if kind == "knob":
        lines.append('<softimageknob %s %s/>' % (param, attributes(
            x=x + (width - 44) // 2, y=y, w=44, h=44, bg_color=WELL, fg_color=ACCENT, ring_thickness="0.3",
            center_image=PICTURES + "knob_cap.png", center_hover_image=PICTURES + "knob_cap_hover.png",
            center_image_x=8, center_image_y=8, center_image_w=28, center_image_h=28, param_tooltip_popup=1,
            popup_position=tag_above(x, y, x + (width - 44) // 2, y))))
    elif kind == "text" and shows_digits(parameter):
        lines.append('<smartcomponent %s><graphics><drawable title="fill" %s/></graphics></smartcomponent>' % (
            attributes(title=title + " Display", x=x + 3, y=y + 11, w=width - 6, h=22),
            attributes(bg_color=WELL, rounded_corners=1, rounded_corners_size=3)))
        lines.append('<imagetextslider %s %s/>' % (param, attributes(
            x=x + 3, y=y + 11, w=width - 6, h=22, image=PICTURES + "digits.png", param_tooltip_popup=1,
            popup_position=tag_above(x, y, x + 3, y + 11))))
    elif kind == "switch":
        # The state reads as a word as well as a colour: the sequencer's current step
        # is lit in a like orange.
        lines.append('<buttoncontrolled %s %s/>' % (param, attributes(
            x=x + (width - 36) // 2, y=y + 12, w=36, h=20, bg_color=WELL, bg_active_color=SWITCH_ON,
            border=1, border_color="ff4a5c72", text="OFF", text_active="ON", text_color=LABEL,
            text_color_active="ff141c26", font=FONT, fontsize=10, param_tooltip_popup=1,
            popup_position=tag_above(x, y, x + (width - 36) // 2, y + 12))))
    elif kind == "text":
        lines.append('<textslider %s %s/>' % (param, attributes(
            x=x + 3, y=y + 11, w=width - 6, h=22, bg_color=WELL, text_color="ffffffff", font=FONT, fontsize=13,
            param_tooltip_popup=1, popup_position=tag_above(x, y, x + 3, y + 11))))
    elif kind == "menu":
        lines.append('<combobox %s %s/>' % (param, attributes(
            x=x + 3, y=y + 11, w=width - 6, h=22, bg_color=WELL, text_color="ffffffff", font=FONT, fontsize=12)))
    else:
        step = stepper_item_width(parameter)
        children = "".join(
            '<smartcomponent %s><graphics><drawable title="label" %s/></graphics></smartcomponent>'
            % (attributes(title="%s %s" % (title, item), x=index * step, y=0, w=step, h=22),
               attributes(text=item, text_color=LABEL, font=FONT, fontsize=10, text_justify="0x24"))
            for index, item in enumerate(parameter.items))
        # A row of options fills its cell's width: it lies low in the cell, just above its
        # caption, so that its tag in the cell's top covers none of the options' names.
        row_y = y + TAG_HEIGHT
        lines.append('<stepslider %s %s>%s</stepslider>' % (param, attributes(
            x=x + 4, y=row_y, w=step * len(parameter.items), h=22, border=1, border_color=ACCENT,
            border_thickness=2, alpha_hit_test=0, popup_position=tag_at_cell_top(x, y, x + 4, row_y)), children))
    lines.append(label(title + " Label", caption, x, y + 46, width, 14, size=10))
    return lines


class Section:
    """A titled box whose cells flow left to right, row under row."""

    def __init__(self, title, caption, x, w, h=None):
        self.title, self.caption, self.x, self.y, self.w, self.h = title + " Section", caption, x, 0, w, h
        self.body = []
        self.cursor_x, self.cursor_y = 8, 24
        self.bottom = self.cursor_y + CELL_HEIGHT

    def add(self, parameter, name, title, caption, placed):
        placed.take(name)
        width = cell_width(parameter)
        if self.cursor_x + width > self.w - 4:
            self.cursor_x, self.cursor_y = 8, self.cursor_y + CELL_HEIGHT + 6
        self.body.extend(control(parameter, name, title, caption, self.cursor_x, self.cursor_y))
        self.cursor_x += width + 4
        self.bottom = self.cursor_y + CELL_HEIGHT

    def newline(self):
        if self.cursor_x > 8:
            self.cursor_x, self.cursor_y = 8, self.cursor_y + CELL_HEIGHT + 6

    def height(self):
        return self.h if self.h is not None else self.bottom + 8

    def raw(self, line, bottom):
        self.body.append(line)
        self.bottom = max(self.bottom, bottom)

    def xml(self):
        height = self.height()
        head = ('<smartcomponent %s>\n        <graphics><drawable title="fill" %s/></graphics>\n        %s'
                % (attributes(title=self.title, x=self.x, y=self.y, w=self.w, h=height),
                   attributes(bg_color=SECTION_FILL, rounded_corners=1, rounded_corners_size=4),
                   label(self.title + " Title", self.caption, 8, 4, self.w - 16, 16, size=12, colour=SECTION_TITLE,
                         justify="l")))
        return head + "".join("\n        " + line for line in self.body) + "\n      </smartcomponent>"


def page_file(path, page_title, sections, comment):
    text = ('<?xml version="1.0" encoding="utf-8"?>\n<!-- Generated by tools/content/make_instrument_panel.py. %s -->\n'
            '<rootnode>\n  <components>\n    <smartcomponent %s>\n      %s\n    </smartcomponent>\n  </components>\n'
            '</rootnode>\n'
            % (comment, attributes(title=page_title + " Content", x=0, y=0, w=WIDTH, h=PAGE_HEIGHT),
               "\n      ".join(sections)))
    return path, text


def by_key(parameters):
    return {parameter.key: parameter for parameter in parameters}


def fill(section, part_keys, keys, prefix, part_name, placed, display_strip=""):
    for key in keys:
        parameter = part_keys[key]
        section.add(parameter, prefix + key, "%s %s" % (part_name, parameter.display),
                    caption_of(parameter, display_strip), placed)


def stack(rows, page):
    """Rows of sections, each row under the tallest of the row above; their XML."""
    y, sections = 0, []
    for row in rows:
        for section in row:
            section.y = y
            sections.append(section)
        y += max(section.height() for section in row) + 8
    if y - 8 > PAGE_HEIGHT:
        sys.exit("make_instrument_panel: %s is %d high, more than the page's %d" % (page, y - 8, PAGE_HEIGHT))
    return [section.xml() for section in sections]


def synth_page(parts, prefix, part_name, placed):
    p = by_key(parts["part"])
    oscillators = Section(part_name + " Oscillators", "OSCILLATORS", 10, 1180)
    fill(oscillators, p, ["Osc1Wav", "Osc1Rng", "Osc2Wav", "Osc2Rng", "Osc2FiT", "Osc2Syn", "Osc2CoT", "OscMix",
                          "OscCMod", "OscModS", "OscLfoM", "OscEnvM", "OscPwmS", "OscPwmM"], prefix, part_name, placed)
    filters = Section(part_name + " Filters", "FILTERS", 10, 540)
    fill(filters, p, ["HpfCut", "LpfCut", "LpfRes", "LpfSlop", "LpfEnvS", "LpfEnvM", "LfoFilt", "FiltKF"], prefix,
         part_name, placed)
    amplifier = Section(part_name + " Amplifier", "AMPLIFIER", 560, 150)
    fill(amplifier, p, ["VcaEnv", "VcaLfo"], prefix, part_name, placed, "VCA")
    lfo = Section(part_name + " LFO", "LFO", 720, 470)
    fill(lfo, p, ["LfoWave", "LfoRate", "LfoDeca", "LfoSync"], prefix, part_name, placed, "LFO")
    envelopes = []
    for index, x in ((1, 10), (2, 605)):
        envelope = Section("%s Envelope %d" % (part_name, index), "ENVELOPE %d" % index, x, 585)
        keys = ["Env%dAtt" % index, "Env%dDec" % index, "Env%dSus" % index, "Env%dRel" % index, "Env%dKF" % index]
        if index == 1:
            keys.append("Env1Pol")
        fill(envelope, p, keys, prefix, part_name, placed, "Env %d" % index)
        add_envelope_editor(envelope, prefix, part_name, index)
        envelopes.append(envelope)
    return stack([[oscillators], [filters, amplifier, lfo], envelopes], part_name + " synth page")


# The graphic editors: second views of parameters that the knobs beside them show, so
# they take no place of their own (the knobs stay the parameters' one control).
ENVELOPE_STAGES = [("Att", "attack"), ("Dec", "decay"), ("Sus", "sustain"), ("Rel", "release")]
EDITOR_TOP, EDITOR_HEIGHT = 96, 200


def add_envelope_editor(section, prefix, part_name, index):
    """The envelope's curve under its knobs, its handles (opaque, so that the curve does
    not show through them) dragging the same stages."""
    params = "".join('<multiple_params %s/>' % attributes(param="%sEnv%d%s" % (prefix, index, key),
                                                          title="Env %d %s" % (index, stage))
                     for key, stage in ENVELOPE_STAGES)
    section.raw('<adsrenvelope %s>%s</adsrenvelope>' % (attributes(
        title="%s Envelope %d Editor" % (part_name, index), x=8, y=EDITOR_TOP, w=section.w - 16, h=EDITOR_HEIGHT,
        bg_color=WELL, fg_color=ACCENT, default_color=ACCENT, hl_color="ffffffff", pt_color="ffe0e4e8",
        sustain_style="line", draw_glow=0, pt_fill=1), params), EDITOR_TOP + EDITOR_HEIGHT)


def add_response_curve(section, prefix, part_name, curve, strip):
    """The response to velocity or aftertouch beside its knobs: its start, bend and end
    points drag the same four values."""
    params = "".join('<multiple_params %s/>' % attributes(param=prefix + curve + key)
                     for key in ("Y0", "X1", "Y1", "Y2"))
    left = section.cursor_x + 8
    section.raw('<modulation-curve %s>%s</modulation-curve>' % (attributes(
        title="%s %s Curve Editor" % (part_name, strip), x=left, y=section.cursor_y, w=section.w - left - 8,
        h=CELL_HEIGHT, background_color=WELL, line_color=ACCENT, arrow_color=LABEL), params),
        section.cursor_y + CELL_HEIGHT)


def step_sequencer(prefix, part_name, suffix, faders, x, y, w, h):
    """The value steps as one drawable row: a drag across them draws the steps. The
    sequence's length greys out the steps past it and the playing step lights up."""
    params = ('<multiple_params %s/>' % attributes(param=prefix + "SeqLen")
              + '<multiple_params %s/>' % attributes(param="kParameterSeqCurrentStep" + suffix, internal=1))
    return '<step-sequencer %s>%s%s</step-sequencer>' % (attributes(
        title="%s Step Sequencer" % part_name, x=x, y=y, w=w, h=h, max_step=len(faders), min_step=1, link=0,
        accent=0, current_color=SWITCH_ON, axis_color=ACCENT, draw_gradient=0), params, "".join(faders))


# The played keys from C2 to C7, lit as the processor reports notes, whoever plays them.
KEYBOARD_FIRST_NOTE, KEYBOARD_KEYS = 36, 61
KEY_PLAYED = "fff0c060"
KEYBOARD_TITLE = "Played Keys"
# In Split mode the keys below the split key (the lower part) are tinted; the upper
# part and the whole keyboard of the other modes keep the plain key colours.
LOWER_PART_WHITE, LOWER_PART_BLACK = "ff9cc4e8", "ff1e4468"


def keyboard_display():
    """The played keys, whoever plays them; a key pressed with the mouse plays its note
    too. The keys show whatever the zone: the split is drawn by its tint alone."""
    section = Section("Keyboard Display", "KEYBOARD", 10, 1180, 150)
    section.raw('<keyboardselector %s><multiple_params %s/></keyboardselector>' % (attributes(
        title=KEYBOARD_TITLE, x=8, y=24, w=1164, h=110, nb_keys=KEYBOARD_KEYS, first_key=KEYBOARD_FIRST_NOTE,
        white_inactive=LOWER_PART_WHITE, white_active="ffe0e4e8", black_inactive=LOWER_PART_BLACK,
        black_active="ff141c26",
        white_pressed_active=KEY_PLAYED, black_pressed_active=KEY_PLAYED, white_pressed_inactive=KEY_PLAYED,
        black_pressed_inactive=KEY_PLAYED, black_height=0.6, is_real_kbd=1,
        selector_mouse_interaction=0) + ' dontDisplayIfAllRangeAvailable="0"', attributes(param="KeyboardNote%d" % (KEYBOARD_FIRST_NOTE + 1),
                                                  title="NotePressed")), 134)
    return section


def modulation_page(parts, prefix, part_name, placed, galaxy_screen):
    p = by_key(parts["part"])
    screen = Section(part_name + " Galaxy Display", "GALAXY", 10, 300)
    screen.raw(galaxy_screen, 280)
    galaxy = Section(part_name + " Galaxy", "GALAXY MODULATOR", 320, 870)
    fill(galaxy, p, ["GalRat1", "GalSha1", "GalRat2", "GalSha2", "GalRat3", "GalSha3", "GalAng", "GalFree",
                     "GalSync"], prefix, part_name, placed, "Galaxy")
    for axis in ("X", "Y"):
        galaxy.newline()
        for index in (1, 2, 3):
            fill(galaxy, p, ["G%sRot%dD" % (axis, index), "G%sRot%dA" % (axis, index)], prefix, part_name, placed,
                 "Galaxy")
    velocity = Section(part_name + " Velocity", "VELOCITY", 10, 585)
    aftertouch = Section(part_name + " Aftertouch", "AFTERTOUCH", 605, 585)
    for section, source, curve, strip in ((velocity, "KeybV", "Velo", "Velocity"),
                                          (aftertouch, "KeybA", "After", "Aftertouch")):
        for index in (1, 2, 3):
            fill(section, p, ["%s%dD" % (source, index), "%s%dA" % (source, index)], prefix, part_name, placed, strip)
        section.newline()
        fill(section, p, [curve + "Y0", curve + "X1", curve + "Y1", curve + "Y2"], prefix, part_name, placed, strip)
        add_response_curve(section, prefix, part_name, curve, strip)
    return stack([[screen, galaxy], [velocity, aftertouch]], part_name + " modulation page")


def sequencer_page(parts, prefix, part_name, placed, suffix):
    p = by_key(parts["part"])
    settings = Section(part_name + " Sequencer", "SEQUENCER", 10, 1180)
    fill(settings, p, ["SeqMode", "SqPlMS", "SeqRate", "SeqSync", "SeqLen", "SeqQ", "SeqGlid", "SeqSwng", "SeqAccA",
                       "SeqAccD", "SeqAccL", "SeqTgMd", "SeqTrBt"], prefix, part_name, placed, "Seq")
    steps = Section(part_name + " Steps", "STEPS", 10, 1180, 206)
    rows = [("SeqTg", "TRIGGER"), ("SeqG", "GATE"), ("SeqA", "ACCENT")]
    steps.raw(label(part_name + " Steps Value Row", "VALUE", 4, 60, 66, 18, size=10, justify="l"), 0)
    for row, (_key, caption) in enumerate(rows):
        steps.raw(label("%s Steps %s Row" % (part_name, caption.title()), caption, 4, 130 + row * 22, 66, 18,
                        size=10, justify="l"), 0)
    faders = []
    for step in range(1, 33):
        x = 72 + (step - 1) * 34
        steps.raw(label("%s Step %d Number" % (part_name, step), str(step), x, 22, 30, 14, size=10), 0)
        value = p["Seq%d" % step]
        placed.take(prefix + value.key)
        # A bar of the step sequencer, placed in it; its value tag lies over its top,
        # within the step's column, clear of the steps beside it.
        faders.append('<fader %s %s/>' % (
            attributes(title="%s %s" % (part_name, value.display), param=prefix + value.key),
            attributes(x=x - 72 + 2, y=0, w=30, h=86, style="kVerticalBar", alpha_hit_test=0, bg_color=WELL,
                       fg_color=ACCENT, disable_color="ff2a3440", param_tooltip_popup=1,
                       popup_position=tag_at_cell_top(x, 0, x + 2, 0))))
        for row, (key, _caption) in enumerate(rows):
            parameter = p["%s%d" % (key, step)]
            placed.take(prefix + parameter.key)
            steps.raw('<buttoncontrolled %s %s/>' % (
                attributes(title="%s %s" % (part_name, parameter.display), param=prefix + parameter.key),
                attributes(x=x + 4, y=130 + row * 22, w=22, h=16, bg_color=WELL, bg_active_color=SWITCH_ON,
                           border=1, border_color="ff4a5c72")), 0)
    steps.raw(step_sequencer(prefix, part_name, suffix, faders, 72, 38, 32 * 34, 86), 0)
    outputs = Section(part_name + " Sequencer Outputs", "SEQUENCER OUTPUTS", 10, 1180)
    for index in (1, 2, 3):
        fill(outputs, p, ["SqOut%dS" % index, "SqOut%dD" % index, "SqOut%dA" % index], prefix, part_name, placed,
             "Seq")
    return stack([[settings], [steps], [outputs]], part_name + " sequencer page")


def effects_page(parts, prefix, part_name, placed):
    e = by_key(parts["efline"])
    lines = []
    for line, x in ((1, 10), (2, 605)):
        name = "%s Effect %d" % (part_name, line)
        section = Section(name, "EFFECT %d" % line, x, 585, PAGE_HEIGHT)
        type_pages(section, "efline", e, "%sEf%d" % (prefix, line), name, placed)
        lines.append(section)
    return stack([lines], part_name + " effects page")


def stereo_effects_page(parts, placed):
    f = by_key(parts["fxunit"])
    units = []
    for (prefix, name), x in zip(FX_UNITS, (10, 605)):
        section = Section("Stereo " + name, "STEREO " + name, x, 585, PAGE_HEIGHT)
        type_pages(section, "fxunit", f, prefix, name, placed)
        units.append(section)
    return stack([units], "stereo effects page")


def type_groups():
    """Each line's and unit's pages follow its type parameter."""
    groups = [("%s Effect %d" % (part_name, line), "%sEf%d" % (prefix, line), "efline")
              for prefix, part_name in PARTS for line in (1, 2)]
    groups += [(name, prefix, "fxunit") for prefix, name in FX_UNITS]
    parameters = read_table()
    lines = []
    for name, prefix, scope in groups:
        kinds = by_key(parameters[scope])["Typ"].items
        lines.append('    <tabbed_group %s>\n%s      <default %s/>\n    </tabbed_group>\n' % (
            attributes(title=name + " Types"),
            "".join('      <controller %s/>\n' % attributes(component="%s %s Page" % (name, kind)) for kind in kinds),
            attributes(param=prefix + "Typ")))
    return "".join(lines)


def read_effect_types():
    """Each effect type's controls by scope and type: (key, caption, modulation amount
    key or None, its source key or None), in the table's order."""
    types = {"efline": {}, "fxunit": {}}
    with open(EFFECT_TYPES, encoding="utf-8") as table:
        for line in table:
            if line.startswith("#") or not line.strip() or line.startswith("scope\t"):
                continue
            scope, kind, key, caption, mod, source = line.rstrip("\n").split("\t")
            types[scope].setdefault(kind, []).append(
                (key, caption, None if mod == "-" else mod, None if source == "-" else source))
    return types


class TypePage(Section):
    """The controls of one effect type, under its line's or unit's title bar; shown by
    the type's tabbed group while the type is chosen."""

    def __init__(self, title, w, h):
        Section.__init__(self, title, "", 0, w, h)
        self.title = title
        self.y = 24
        self.cursor_x, self.cursor_y = 8, 4

    def take(self, placed, name):
        placed.take(name, self.title)

    def xml(self):
        return ('<smartcomponent %s>%s\n        </smartcomponent>'
                % (attributes(title=self.title, x=self.x, y=self.y, w=self.w, h=self.h),
                   "".join("\n          " + line for line in self.body)))


# A modulated value's source menu and amount knob side by side, named together.
MOD_CELL_WIDTH, MOD_MENU_WIDTH = 170, 112


def add_modulation(page, parameters, amount, source, prefix, title, caption, placed):
    page.take(placed, prefix + amount)
    page.take(placed, prefix + source)
    if page.cursor_x + MOD_CELL_WIDTH > page.w - 4:
        page.cursor_x, page.cursor_y = 8, page.cursor_y + CELL_HEIGHT + 6
    x, y = page.cursor_x, page.cursor_y
    page.body.append('<combobox %s %s/>' % (
        attributes(title=title + " Source", param=prefix + source),
        attributes(x=x + 3, y=y + 11, w=MOD_MENU_WIDTH, h=22, bg_color=WELL, text_color="ffffffff", font=FONT,
                   fontsize=11)))
    knob = control(parameters[amount], prefix + amount, title + " Mod", "", x + MOD_MENU_WIDTH + 4, y)
    page.body.append(knob[0])
    page.body.append(label(title + " Mod Label", caption + " MOD", x, y + 46, MOD_CELL_WIDTH, 14, size=10))
    page.cursor_x += MOD_CELL_WIDTH + 4
    page.bottom = page.cursor_y + CELL_HEIGHT


def type_pages(section, scope, parameters, prefix, name, placed):
    """One page per item of the section's type list; "No Effect" an empty one. The type
    menu stands in the title bar, over every page."""
    kinds = parameters["Typ"].items
    table = read_effect_types()[scope]
    placed.take(prefix + "Typ")
    section.raw(label(name + " Type Label", "TYPE", section.w - 206, 3, 40, 18, size=11, justify="r"), 0)
    section.raw('<combobox %s %s/>' % (attributes(title=name + " Type", param=prefix + "Typ"), attributes(
        x=section.w - 162, y=2, w=154, h=20, bg_color=WELL, text_color="ffffffff", font=FONT, fontsize=12)), 0)
    for kind in kinds:
        page = TypePage("%s %s Page" % (name, kind), section.w, section.height() - 24)
        rows = table.get(kind, [])
        # The mix and the switches first, then the values, then their modulations.
        first = [row for row in rows if row[0] in ("DW", "Out") or parameters[row[0]].items is not None]
        for group in (first, [row for row in rows if row not in first]):
            for key, caption, _mod, _source in group:
                page.take(placed, prefix + key)
                parameter = parameters[key]
                width = cell_width(parameter)
                if page.cursor_x + width > page.w - 4:
                    page.newline()
                page.body.extend(control(parameter, prefix + key, "%s %s %s" % (name, kind, caption), caption,
                                         page.cursor_x, page.cursor_y))
                page.cursor_x += width + 4
                page.bottom = page.cursor_y + CELL_HEIGHT
            page.newline()
        for key, caption, mod, source in rows:
            if mod is not None:
                add_modulation(page, parameters, mod, source, prefix, "%s %s %s" % (name, kind, caption), caption,
                               placed)
        if kind == EQ_KIND:
            page.newline()
            add_equaliser(page, prefix, name)
        section.raw(page.xml(), 0)


# The equaliser kind of an effect line reads the line's shared values on the engine's
# own scales: the band frequencies in Hz and the Q as tables at evenly spaced
# positions, the gains as a table of amplitudes from 0.1 to 10 (here in dB, sampled
# finely enough that the straight lines between the points stay within 0.04 dB).
EQ_FREQUENCIES = [20, 50, 100, 500, 1000, 3500, 7000, 12000, 15000, 18000, 20000]
EQ_AMPLITUDES = [0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10]
EQ_QS = [1, 2, 4, 8, 16, 20]
EQ_GAIN_STEPS = 5
# Each band: its type, its values among the line's (frequency, gain, then Q), its switch.
EQ_BANDS = [("LowShelf", (1, 2), 1), ("Peak", (3, 4, 5), 2), ("Peak", (6, 7, 8), 3), ("HiShelf", (9, 10), 4)]
EQ_KIND = "Param EQ"


def eq_gain_scale():
    segments = len(EQ_AMPLITUDES) - 1
    decibels = []
    for point in range(segments * EQ_GAIN_STEPS + 1):
        index, step = divmod(point, EQ_GAIN_STEPS)
        low = EQ_AMPLITUDES[index]
        high = EQ_AMPLITUDES[min(index + 1, segments)]
        decibels.append(20 * math.log10(low + (high - low) * step / EQ_GAIN_STEPS))
    return " ".join("%.4f" % value for value in decibels)


def eq_title(name):
    return name + " EQ Editor"


def add_equaliser(page, line_prefix, name):
    """The equaliser's curve under its controls, its points dragging the same values as
    its knobs."""
    bands = []
    for kind, values, switch in EQ_BANDS:
        roles = list(zip(("Freq", "Gain", "Q"), values))
        entries = "".join('<multiple_params %s/>' % attributes(param="%sPr%d" % (line_prefix, value), title=role)
                          for role, value in roles)
        entries += '<multiple_params %s/>' % attributes(param="%sParamEqFilter%dOn" % (line_prefix, switch),
                                                        title="Active")
        scales = {"freq_scale": " ".join(str(value) for value in EQ_FREQUENCIES), "gain_scale": eq_gain_scale()}
        if len(values) == 3:
            scales["q_scale"] = " ".join(str(value) for value in EQ_QS)
        bands.append('<band %s>%s</band>' % (attributes(type=kind, **scales), entries))
    top = page.cursor_y + 2
    page.raw('<multibandeq %s>%s</multibandeq>' % (attributes(
        title=eq_title(name), x=8, y=top, w=page.w - 16, h=page.height() - top - 8, bg_color=WELL,
        fg_color=ACCENT, grid_color="ff4a5c72", pt_color="ffe0e4e8", pt_fill=1), "".join(bands)), 0)


def keyboard_actions():
    """The keyboard's zone is the upper part: from the split key up while Keyboard
    Mode is Split, every key otherwise (and while the split key is Off)."""
    g = by_key(read_table()["global"])
    modes = "".join('<child int="%d"/>' % (1 if item == "Split" else 0) for item in g["MultiMod"].items)
    # Item 0 of the split key is Off, item n is MIDI note n - 1.
    keys = "".join('<child %s/>' % attributes(int1=max(index - 1, 0), int2=127)
                   for index in range(len(g["SplitKey"].items)))
    return ('    <discrete_param_converter %s>%s</discrete_param_converter>\n'
            '    <discrete_param_converter %s>%s</discrete_param_converter>\n') % (
        attributes(title="Keyboard Split Shown", param="MultiMod", type="int", dest=KEYBOARD_TITLE,
                   slot="ShowActiveZone"), modes,
        attributes(title="Keyboard Split Key", param="SplitKey", type="int_int", dest=KEYBOARD_TITLE,
                   slot="SetActiveZone"), keys)


def global_page(parts, placed):
    g = by_key(parts["global"])

    def section(title, x, w, keys):
        result = Section(title, title.upper(), x, w)
        for key in keys:
            parameter = g[key]
            result.add(parameter, key, parameter.display, caption_of(parameter), placed)
        return result

    return stack([
        [section("Voices", 10, 760, ["PolyMod", "Polyphon", "UniVPN", "PlPrio", "MultiMod", "SplitKey", "PROG1_Hhold",
                                     "PROG2_Hold"]),
         section("Master", 780, 410, ["Volume", "Balance", "MasTune", "MasDTune", "A440on"])],
        [section("Arpeggiator", 10, 580, ["ArpegMod", "ArpRange", "ArpRate", "ArpSync"]),
         section("Portamento", 600, 300, ["PortSw", "Port"]),
         section("LFO Trigger", 910, 280, ["LFOTrBtn", "LfoRiseT"])],
        [section("Wheels", 10, 1180, ["VCO1BndS", "VCO2BndS", "VCOBndAm", "VCFBendS", "VCFBndAm", "VCOLFOSw",
                                       "VCOLFOAm", "VCFLFOSw", "VCFLFOAm"])],
        [keyboard_display()],
    ], "global page")


def galaxy_screen(part_name, suffix):
    params = "".join('<multiple_params param="kParameterGalaxy%s%s" internal="1"/>' % (axis, suffix)
                     for axis in ("X", "Y", "Cos", "Sin"))
    return ('<galaxy-screen %s>%s</galaxy-screen>'
            % (attributes(title="Galaxy " + part_name, x=10, y=24, w=280, h=250, background_color=WELL,
                          axis_color=ACCENT), params))


def pages(parts, placed):
    """(tab caption, page title, file name, sections, comment)"""
    result = []
    for (prefix, part_name), suffix in zip(PARTS, ("Upper", "Lower")):
        lower = part_name.lower()
        result += [
            (part_name.upper() + " SYNTH", part_name + " Synth Page", "panel-%s-synth.xml" % lower,
             synth_page(parts, prefix, part_name, placed), "The %s part's voice." % lower),
            (part_name.upper() + " MOD", part_name + " Modulation Page", "panel-%s-modulation.xml" % lower,
             modulation_page(parts, prefix, part_name, placed, galaxy_screen(part_name, suffix)),
             "The %s part's galaxy modulator, velocity and aftertouch." % lower),
            (part_name.upper() + " SEQ", part_name + " Sequencer Page", "panel-%s-sequencer.xml" % lower,
             sequencer_page(parts, prefix, part_name, placed, suffix), "The %s part's step sequencer." % lower),
            (part_name.upper() + " FX", part_name + " Effects Page", "panel-%s-effects.xml" % lower,
             effects_page(parts, prefix, part_name, placed), "The %s part's two effect lines." % lower),
        ]
    result += [
        ("GLOBAL", "Global Page", "panel-global.xml", global_page(parts, placed),
         "Play mode, voices, arpeggiator, master and wheels."),
        ("STEREO FX", "Stereo Effects Page", "panel-stereo-effects.xml", stereo_effects_page(parts, placed),
         "The two stereo effect units."),
    ]
    return result


HEADER = """<?xml version="1.0" encoding="utf-8"?>
<!-- Generated by tools/content/make_instrument_panel.py: the instrument's panel. The
     header (name, MIDI configuration and learning, load meter, About, the preset
     toolbar) stays; the tabs under it choose one page of controls, each page a file
     of gui_xml/, and the preset browser opens over the pages. Coordinates are those
     of the 100% size. -->
<rootnode>
  <database instruments="Tarsine"/>
  <!-- The size the user picks is kept in the preferences through this parameter. -->
  <constants>
    <string name="__SIZE__" param="GUI Size" internal="1"/>
  </constants>
  <resolutions>
    <r name="75%" w="900" h="570"/>
    <r name="100%" w="1200" h="760"/>
    <r name="125%" w="1500" h="950"/>
    <r name="150%" w="1800" h="1140"/>
    <r name="175%" w="2100" h="1330"/>
    <r name="200%" w="2400" h="1520"/>
  </resolutions>
  <sharedcomponents>
    <dialog_midi_assign/>
    <messagemanager x="10" y="734" w="1180" h="22" bg-color="ff141c26" text-color="ffc8d0d8" fontsize="12"
                    popup-active="1" popup-bg-color="ffe0e4e8" popup-text-color="ff141c26" multiple_params="1">
      <multiple_params param="TOOLTIP_UPDATE"/><multiple_params param="TOOLTIP_TEXT"/>
    </messagemanager>
  </sharedcomponents>
  <components x="0" y="0" w="1200" h="760">
    <smartcomponent title="Background" x="0" y="0" w="1200" h="760">
      <graphics>
        <drawable title="fill" bg-color="ff1e2a38"/>
      </graphics>
    </smartcomponent>
    <!-- The header's texts are all in the panel's condensed face, as the toolbar's are. -->
    <smartcomponent title="Title" x="40" y="20" w="480" h="80">
      <graphics>
        <drawable title="name" text="TARSINE" text-color="fff0c060" font="RobotoCondensed-Regular.ttf"
                  fontsize="64" text-justify="0x21"/>
      </graphics>
    </smartcomponent>
    <smartcomponent title="AboutButton" x="1040" y="32" w="120" h="32" tooltip="About Tarsine">
      <graphics>
        <drawable title="frame" bg-color="ff2c3c50"/>
        <drawable title="label" text="ABOUT" text-color="ffc8d0d8" font="RobotoCondensed-Regular.ttf" fontsize="18"
                  text-justify="0x24"/>
      </graphics>
    </smartcomponent>
    <toolbar_midiconfig title="MidiConfigToolbar" x="560" y="32" w="300" h="32" extension="prefmidi.xml">
      <button title="Toolbar_MidiConfig_MidiMenu" x="0" y="0" w="64" h="32" monostable="1" text="MIDI"
              bg-color="ff2c3c50" text-color="ffc8d0d8" font="RobotoCondensed-Regular.ttf" fontsize="16"
              tooltip="MIDI controller configurations"/>
      <smartcomponent title="Toolbar_MidiConfig_ConfigName" x="72" y="0" w="228" h="32" text-color="ffc8d0d8"
                      font="RobotoCondensed-Regular.ttf" fontsize="16" text-justify="l"/>
    </toolbar_midiconfig>
    <buttoncontrolled title="MidiLearnButton" x="880" y="32" w="140" h="32" param="MIDI Assign" internal="1"
                      bg-color="ff2c3c50" bg-active-color="ff8a2be2" text="MIDI LEARN" text-color="ffc8d0d8"
                      font="RobotoCondensed-Regular.ttf" fontsize="16" tooltip="MIDI learn"/>
    <cpumeter title="CPU Meter" x="1040" y="76" w="120" h="16" param="CPU" internal="1"
              bg-color="ff141c26" fg-color="ff60c080" tooltip="Processor load"/>
"""

# The library's shared panels over the pages: the preset browser with its information
# panel, the preset toolbar and its save popup (whose actions reach the browser, so it
# comes after it), the About box and the tutorial overlay.
LIBRARY_PANELS = """    <!-- The preset browser, its toolbar, About and the tutorials. -->
    <xmlfile_component title="Preset Browser File" filename="gui_xml/gui-preset-browser-with-info-overriden.xml"/>
    <xmlfile_component title="Preset Toolbar File" filename="gui_xml/gui-toolbar-generated.xml"/>
    <xmlfile_component title="About File" filename="gui_xml/gui-about-generated.xml"/>
    <xmlfile_component title="Tutorial File" filename="gui_xml/SY7-tutorial-generated.xml"/>
"""

# The library's actions that reach across the panel, built once every component is:
# the tutorials of the main menu, in the order of the files in gui_xml/tutorials.
LIBRARY_ACTIONS = """    <tuto_action title="Tutorials">
      <tuto path="gui_xml/tutorials/Browsing presets.xml"/>
    </tuto_action>
    <connect title="tutorial from the menu" src="Toolbar_Preset" signal="CustomItemClicked" dest="Tutorials"
             slot="LoadTuto"/>
"""

FOOTER = """    <toplevel title="MidiSavePopup" x="400" y="290" w="400" h="150" hide="1" darkening-parent="1">
      <smartcomponent title="MidiSavePopup_Frame" x="0" y="0" w="400" h="150">
        <graphics>
          <drawable title="fill" bg-color="ff2c3c50"/>
        </graphics>
      </smartcomponent>
      <smartcomponent title="MidiSavePopup_Title" x="20" y="12" w="360" h="28" text="Save MIDI configuration"
                      text-color="ffc8d0d8" fontsize="18" text-justify="l"/>
      <textbox title="Save MidiConfig Name Editor" x="20" y="52" w="360" h="30" editable="1" max-length="127"
               bg-color="ff141c26" text-color="ffffffff" fontsize="16"/>
      <!-- Cancel, then Save: the order of the preset's save popup. -->
      <button title="MidiConfig Save Buttons Cancel" x="150" y="100" w="110" h="32" monostable="1" text="Cancel"
              bg-color="ff3a4e66" text-color="ffffffff" fontsize="16"/>
      <button title="MidiConfig Save Buttons Ok" x="270" y="100" w="110" h="32" monostable="1" text="Save"
              bg-color="ff3a4e66" text-color="ffffffff" fontsize="16"/>
    </toplevel>
    <xmlfile_component title="MessagePopupFile" filename="gui_xml/message-popup.xml"/>
  </components>
"""


def main_file(page_list):
    tab_width = (WIDTH - 20) // len(page_list)
    lines = [HEADER, "    <!-- The page tabs, then the pages: one shows at a time. -->\n"]
    for index, (caption, title, _file, _sections, _comment) in enumerate(page_list):
        lines.append('    <button %s/>\n' % attributes(
            title=title.replace(" Page", " Tab"), x=10 + index * tab_width, y=116, w=tab_width - 4, h=26,
            text=caption, text_color=LABEL, font=FONT, fontsize=12, bg_color=BUTTON, bg_active_color="ff3a6080",
            border=1, border_color="ff4a5c72"))
    for caption, title, file_name, _sections, comment in page_list:
        lines.append('    <smartcomponent %s>\n      <xmlfile_component %s/>\n    </smartcomponent>\n' % (
            attributes(title=title, x=0, y=PAGE_TOP, w=WIDTH, h=PAGE_HEIGHT),
            attributes(title=title + " File", filename="gui_xml/" + file_name)))
    lines.append(LIBRARY_PANELS)
    lines.append(FOOTER)
    lines.append('  <actions>\n    <connect title="open about" src="AboutButton" signal="MouseUpVoid" '
                 'dest="View Component" slot="OpenAbout"/>\n    <tabbed_group title="Page Tabs" '
                 'set-active-on-show="1">\n')
    for _caption, title, _file, _sections, _comment in page_list:
        lines.append('      <controller %s/>\n' % attributes(control=title.replace(" Page", " Tab"), component=title))
    lines.append('      <default idx="0"/>\n    </tabbed_group>\n')
    lines.append(type_groups())
    lines.append(keyboard_actions())
    lines.append(LIBRARY_ACTIONS)
    lines.append('  </actions>\n</rootnode>\n')
    return "".join(lines)


def outputs():
    parts = read_table()
    placed = Placed()
    page_list = pages(parts, placed)
    # An effect parameter that no type of its line or unit serves does nothing: it has
    # no control (the host still lists it).
    served = {scope: {key for rows in kinds.values() for row in rows for key in (row[0], row[2], row[3]) if key}
              for scope, kinds in read_effect_types().items()}
    expected = set()
    for prefix, _name in PARTS:
        expected |= {prefix + parameter.key for parameter in parts["part"]}
        for line in (1, 2):
            expected |= {"%sEf%d%s" % (prefix, line, parameter.key) for parameter in parts["efline"]
                         if parameter.key == "Typ" or parameter.key in served["efline"]}
    for prefix, _name in FX_UNITS:
        expected |= {prefix + parameter.key for parameter in parts["fxunit"]
                     if parameter.key == "Typ" or parameter.key in served["fxunit"]}
    expected |= {parameter.key for parameter in parts["global"]}
    if placed.all() != expected:
        sys.exit("make_instrument_panel: without a control: %s; unknown: %s"
                 % (sorted(expected - placed.all()), sorted(placed.all() - expected)))
    files = [(os.path.join(RESOURCES, "tarsine_vst3_gui.xml"), main_file(page_list))]
    for _caption, title, file_name, sections, comment in page_list:
        files.append(page_file(os.path.join(RESOURCES, "gui_xml", file_name), title, sections, comment))
    return files


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true")
    arguments = parser.parse_args()
    stale = []
    for path, text in outputs():
        current = open(path, encoding="utf-8").read() if os.path.exists(path) else None
        if current == text:
            continue
        stale.append(path)
        if not arguments.check:
            with open(path, "w", encoding="utf-8") as output:
                output.write(text)
    if arguments.check and stale:
        sys.exit("make_instrument_panel: out of date: " + ", ".join(stale))


if __name__ == "__main__":
    main()
