#pragma once

#include "basictools/XMLTools.h"

#include <string>

namespace Brevoni
{
// Reads an XML file that holds the user's own work (MIDI assignments, preferences,
// playlists, concerts, curves, presets of parameter blocks), which the plug-in writes
// again later. Such a file that no longer parses, cut short by a crash or a full disk
// or damaged otherwise, must cost neither the file nor what it still holds: it is
// copied aside (DamagedFile) and what can be read of it is parsed, so that the next
// save writes back all that was recovered.
class UserXMLFile
{
public:
    explicit UserXMLFile(std::string inPath);
    UserXMLFile(const UserXMLFile&) = delete;
    UserXMLFile& operator=(const UserXMLFile&) = delete;

    // The document's "rootnode" element. Null when the file cannot be opened or is
    // empty (there is nothing to keep), and for a damaged file of which nothing could
    // be read. A damaged file's root holds the elements complete before the fault,
    // with those still open there closed.
    XMLNode* Open();

    bool IsDamaged() const { return mDamaged; }
    // Where the damaged file was copied; empty when it is not damaged or could not
    // be copied.
    const std::string& GetKeptCopy() const { return mKeptCopy; }
    const std::string& GetPath() const { return mPath; }

    // The longest start of inText, up to inFaultOffset, that ends after a complete
    // tag inside the document element, followed by the closing tags of the elements
    // open there; empty when there is none.
    static std::string SalvageText(const std::string& inText, std::size_t inFaultOffset);

private:
    XMLNode* FindRoot();
    XMLNode* Salvage(const std::string& inText, std::size_t inFaultOffset, const std::string& inReason);

    std::string mPath;
    XMLDocument mDocument;
    std::string mText;
    bool mDamaged = false;
    std::string mKeptCopy;
};
} // namespace Brevoni
