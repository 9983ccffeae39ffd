#pragma once

namespace Brevoni::Platform
{
// Whether the windowing system shows the native window inWindow (an X11 window id):
// the window and every ancestor are mapped, and some of it lies on the screen. False
// for a null or vanished window.
// Message thread only.
bool IsNativeWindowViewable(void* inWindow);
// Where the native window inWindow's top-left corner lies on the screen, in physical
// pixels, as the windowing system knows it now: a window inside a host's learns
// nothing when the host moves its own. False for a null or vanished window.
// Message thread only.
bool GetNativeWindowScreenPosition(void* inWindow, int& outX, int& outY);
} // namespace Brevoni::Platform
