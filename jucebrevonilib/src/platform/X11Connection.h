#pragma once

struct _XDisplay;

namespace Brevoni::Platform
{
// The module's own connection to the X server, opened on first use and kept for the
// process: the host's and the toolkit's are not ours to use. Null without a server.
// Message thread only.
_XDisplay* GetX11Connection();
} // namespace Brevoni::Platform
