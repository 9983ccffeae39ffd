#pragma once

namespace Brevoni::Platform
{
// Whether the windowing system shows the native window inWindow (an X11 window id):
// the window and every ancestor are mapped, and some of it lies on the screen. False
// for a null or vanished window.
// Message thread only.
bool IsNativeWindowViewable(void* inWindow);
} // namespace Brevoni::Platform
