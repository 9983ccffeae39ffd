#pragma once

#include "basictools/platform/DynamicLibrary.h"

#include <sndfile.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Brevoni::JuceBrevoniLib
{
// The sound-file library's entry points, resolved by name from the library loaded at
// run time: the plug-in links no copy of its own. A name the library does not export
// leaves its slot empty, and calling an empty slot throws std::bad_function_call
// (the system build has no sf_wchar_open: files are opened by UTF-8 path).
struct SndFileLibrary
{
    static constexpr const char* kLibraryFileName = "libsndfile.so.1";

    std::function<SNDFILE*(const char*, int, SF_INFO*)> sf_open;
    std::function<SNDFILE*(const wchar_t*, int, SF_INFO*)> sf_wchar_open;
    std::function<int(SNDFILE*)> sf_close;
    std::function<sf_count_t(SNDFILE*, float*, sf_count_t)> sf_readf_float;
    std::function<sf_count_t(SNDFILE*, sf_count_t, int)> sf_seek;
    std::function<const char*(SNDFILE*)> sf_strerror;
    std::function<sf_count_t(SNDFILE*, const float*, sf_count_t)> sf_writef_float;
    std::function<void(SNDFILE*)> sf_write_sync;
    std::function<SF_CHUNK_ITERATOR*(SNDFILE*, const SF_CHUNK_INFO*)> sf_get_chunk_iterator;
    std::function<int(const SF_CHUNK_ITERATOR*, SF_CHUNK_INFO*)> sf_get_chunk_size;
    std::function<int(const SF_CHUNK_ITERATOR*, SF_CHUNK_INFO*)> sf_get_chunk_data;
    std::function<SNDFILE*(SF_VIRTUAL_IO*, int, SF_INFO*, void*)> sf_open_virtual;

    Platform::DynamicLibrary mLibrary;
};

// The process-wide table, loaded on first use. Throws std::runtime_error when the
// library cannot be loaded; nothing is kept then and the next call tries again.
SndFileLibrary& GetSndFileLibrary();
// Releases the process-wide table (module unload).
void UnloadSndFileLibrary();

// The folder holding the library among the product's shared folders (beside the
// resources, beside the plug-in, under ProgramData); empty when none holds it and the
// system's own library is to be used. The working directory is never searched.
std::string FindSndFileFolder(const std::string& inResourcesFolder);
// Loads the first of inLibraries (paths or sonames) and binds it. Throws
// std::runtime_error "ERROR : unable to find libsndfile at <library>".
std::unique_ptr<SndFileLibrary> LoadSndFileLibrary(const std::vector<std::string>& inLibraries);
} // namespace Brevoni::JuceBrevoniLib
