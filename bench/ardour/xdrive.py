"""The few X requests the DAW benchmark makes as a user would: find a window by its
title, double-click, press a key with its modifiers, move a window as a user drags it,
close a window through its close button's message, list the windows inside one, take a
shot.
Only libX11 and libXtst, through ctypes: the benchmark needs no Python package."""

import ctypes
import ctypes.util
import struct
import sys
import zlib

x11 = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
xtst = ctypes.CDLL(ctypes.util.find_library("Xtst") or "libXtst.so.6")

Window = ctypes.c_ulong
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XDefaultRootWindow.restype = Window
x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x11.XQueryTree.argtypes = [ctypes.c_void_p, Window, ctypes.POINTER(Window), ctypes.POINTER(Window),
                           ctypes.POINTER(ctypes.POINTER(Window)), ctypes.POINTER(ctypes.c_uint)]
x11.XFetchName.argtypes = [ctypes.c_void_p, Window, ctypes.POINTER(ctypes.c_char_p)]
x11.XFree.argtypes = [ctypes.c_void_p]
x11.XInternAtom.restype = ctypes.c_ulong
x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x11.XMoveWindow.argtypes = [ctypes.c_void_p, Window, ctypes.c_int, ctypes.c_int]
x11.XSendEvent.argtypes = [ctypes.c_void_p, Window, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
x11.XFlush.argtypes = [ctypes.c_void_p]
x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
x11.XTranslateCoordinates.argtypes = [ctypes.c_void_p, Window, Window, ctypes.c_int, ctypes.c_int,
                                      ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_int),
                                      ctypes.POINTER(Window)]
x11.XGetImage.restype = ctypes.c_void_p
x11.XGetImage.argtypes = [ctypes.c_void_p, Window, ctypes.c_int, ctypes.c_int, ctypes.c_uint, ctypes.c_uint,
                          ctypes.c_ulong, ctypes.c_int]
x11.XGetPixel.restype = ctypes.c_ulong
x11.XGetPixel.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int]
x11.XDestroyImage = None
xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int, ctypes.c_ulong]
xtst.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
x11.XStringToKeysym.restype = ctypes.c_ulong
x11.XStringToKeysym.argtypes = [ctypes.c_char_p]
x11.XKeysymToKeycode.restype = ctypes.c_ubyte
x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]


class XWindowAttributes(ctypes.Structure):
    _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int), ("height", ctypes.c_int),
                ("border_width", ctypes.c_int), ("depth", ctypes.c_int), ("visual", ctypes.c_void_p),
                ("root", Window), ("c_class", ctypes.c_int), ("bit_gravity", ctypes.c_int),
                ("win_gravity", ctypes.c_int), ("backing_store", ctypes.c_int),
                ("backing_planes", ctypes.c_ulong), ("backing_pixel", ctypes.c_ulong),
                ("save_under", ctypes.c_int), ("colormap", ctypes.c_ulong), ("map_installed", ctypes.c_int),
                ("map_state", ctypes.c_int), ("all_event_masks", ctypes.c_long),
                ("your_event_mask", ctypes.c_long), ("do_not_propagate_mask", ctypes.c_long),
                ("override_redirect", ctypes.c_int), ("screen", ctypes.c_void_p)]


x11.XGetWindowAttributes.argtypes = [ctypes.c_void_p, Window, ctypes.POINTER(XWindowAttributes)]


class XClientMessageEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", Window), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]


class XEvent(ctypes.Union):
    _fields_ = [("client", XClientMessageEvent), ("pad", ctypes.c_long * 24)]


IS_VIEWABLE = 2
CLIENT_MESSAGE = 33


def open_display():
    display = x11.XOpenDisplay(None)
    if not display:
        sys.exit("xdrive: no display")
    return display


def children(display, window):
    root, parent, kids, count = Window(), Window(), ctypes.POINTER(Window)(), ctypes.c_uint()
    if not x11.XQueryTree(display, window, ctypes.byref(root), ctypes.byref(parent), ctypes.byref(kids),
                          ctypes.byref(count)):
        return []
    found = [kids[i] for i in range(count.value)]
    if kids:
        x11.XFree(kids)
    return found


def title(display, window):
    name = ctypes.c_char_p()
    if x11.XFetchName(display, window, ctypes.byref(name)) and name.value is not None:
        text = name.value.decode("utf-8", "replace")
        x11.XFree(name)
        return text
    return ""


def attributes(display, window):
    found = XWindowAttributes()
    x11.XGetWindowAttributes(display, window, ctypes.byref(found))
    return found


def top_windows(display):
    """(window, title, viewable, x, y, width, height) of the root's children and theirs."""
    root = x11.XDefaultRootWindow(display)
    listed = []
    for window in children(display, root):
        for candidate in [window] + children(display, window):
            name = title(display, candidate)
            if not name:
                continue
            found = attributes(display, candidate)
            x, y, child = ctypes.c_int(), ctypes.c_int(), Window()
            x11.XTranslateCoordinates(display, candidate, root, 0, 0, ctypes.byref(x), ctypes.byref(y),
                                      ctypes.byref(child))
            listed.append((candidate, name, found.map_state == IS_VIEWABLE, x.value, y.value, found.width,
                           found.height))
    return listed


def find(display, fragment):
    return [entry for entry in top_windows(display) if fragment.lower() in entry[1].lower() and entry[2]]


def click(display, x, y, count):
    xtst.XTestFakeMotionEvent(display, -1, x, y, 0)
    x11.XSync(display, 0)
    for _ in range(count):
        xtst.XTestFakeButtonEvent(display, 1, 1, 0)
        xtst.XTestFakeButtonEvent(display, 1, 0, 30)
    x11.XSync(display, 0)


def key(display, combination):
    """Presses the keys of "Control_L+s" in order and releases them in reverse."""
    codes = [x11.XKeysymToKeycode(display, x11.XStringToKeysym(name.encode())) for name in combination.split("+")]
    if 0 in codes:
        sys.exit("xdrive: no key for %s" % combination)
    for code in codes:
        xtst.XTestFakeKeyEvent(display, code, 1, 0)
    for code in reversed(codes):
        xtst.XTestFakeKeyEvent(display, code, 0, 30)
    x11.XSync(display, 0)


def descendants(display, window):
    """(window, viewable, x, y, width, height) of every window inside window, on the screen."""
    root = x11.XDefaultRootWindow(display)
    listed = []
    for child in children(display, window):
        found = attributes(display, child)
        x, y, ignored = ctypes.c_int(), ctypes.c_int(), Window()
        x11.XTranslateCoordinates(display, child, root, 0, 0, ctypes.byref(x), ctypes.byref(y),
                                  ctypes.byref(ignored))
        listed.append((child, found.map_state == IS_VIEWABLE, x.value, y.value, found.width, found.height))
        listed.extend(descendants(display, child))
    return listed


def close(display, window):
    event = XEvent()
    event.client.type = CLIENT_MESSAGE
    event.client.window = window
    event.client.message_type = x11.XInternAtom(display, b"WM_PROTOCOLS", 0)
    event.client.format = 32
    event.client.data[0] = x11.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
    event.client.data[1] = 0
    x11.XSendEvent(display, window, 0, 0, ctypes.byref(event))
    x11.XSync(display, 0)


def shot(display, path):
    root = x11.XDefaultRootWindow(display)
    found = attributes(display, root)
    width, height = found.width, found.height
    image = x11.XGetImage(display, root, 0, 0, width, height, 0xFFFFFFFF, 2)
    # XImage: the data pointer and bytes per line sit at fixed places of its record.
    fields = ctypes.cast(image, ctypes.POINTER(ctypes.c_int))
    bytes_per_line = fields[11]
    data = ctypes.cast(image, ctypes.POINTER(ctypes.c_void_p))[2]
    raw = ctypes.string_at(data, bytes_per_line * height)
    rows = b"".join(b"\x00" + bytes(raw[r * bytes_per_line + 4 * c + k] for c in range(width) for k in (2, 1, 0))
                    for r in range(height))

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
                  + chunk(b"IDAT", zlib.compress(rows, 6)) + chunk(b"IEND", b""))


def main(arguments):
    display = open_display()
    command = arguments[0]
    if command == "list":
        for entry in top_windows(display):
            print("0x%x\t%s\t%s\t%d,%d %dx%d" % (entry[0], "shown" if entry[2] else "hidden", entry[1], *entry[3:]))
    elif command == "find":
        for entry in find(display, arguments[1]):
            print("0x%x %d %d %d %d" % (entry[0], *entry[3:]))
    elif command in ("click", "double-click"):
        click(display, int(arguments[1]), int(arguments[2]), 2 if command == "double-click" else 1)
    elif command == "key":
        key(display, arguments[1])
    elif command == "move":
        x11.XMoveWindow(display, int(arguments[1], 0), int(arguments[2]), int(arguments[3]))
        x11.XSync(display, 0)
    elif command == "inside":
        for entry in descendants(display, int(arguments[1], 0)):
            print("0x%x %s %d %d %d %d" % (entry[0], "shown" if entry[1] else "hidden", *entry[2:]))
    elif command == "close":
        close(display, int(arguments[1], 0))
    elif command == "shot":
        shot(display, arguments[1])
    else:
        sys.exit("xdrive: list | find TITLE | click X Y | double-click X Y | key KEY+KEY | move WINDOW X Y | "
                 "inside WINDOW | close WINDOW | shot OUT.png")


if __name__ == "__main__":
    main(sys.argv[1:])
