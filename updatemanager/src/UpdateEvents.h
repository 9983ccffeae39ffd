#pragma once

#include "updatemanager/src/ProductKey.h"

namespace Brevoni::UpdateManager
{
// The update manager's events: plain values, fired on the manager's thread.

// The local states of the products have been computed again.
struct ProductListChangedEvent
{
};

// The product's state or record changed, or it waits for its owner in a final state.
struct ProductChangedEvent
{
    ProductKey key;
};

struct DownloadProgressEvent
{
    ProductKey key;
    // Fraction of the file on disk, 0 to 1.
    double progress = 0.0;
    bool complete = false;
    // Broken off, and resumable from the bytes on disk.
    bool interrupted = false;
};

struct InstallFinishedEvent
{
    ProductKey key;
    bool success = false;
    bool uninstall = false;
};
} // namespace Brevoni::UpdateManager
