// Settings files on disk: cached, always-current reads and atomic, locked
// one-key updates. The profile functions and the registry store use it.
#pragma once

#include "profile/ini.h"

#include <functional>
#include <memory>
#include <string>

namespace platform::profile {

// The file a profile function's file argument names: WIN.INI in the
// platform's folder for null, a bare name (no slash or backslash) in the
// platform's folder as well, any other path through map_path.
std::string resolve(const char* file);

// The current contents of the file at `path` (already mapped), or null when
// it does not exist or cannot be read.
//
// Reads are cached per file and checked on every call: the cache entry keeps
// the file open and answers only while stat of the path still shows the same
// device, inode, size, modification and change time. Keeping the file open
// stops its inode number from being reused, and every write of ours renames
// a new file in, so a write finished by any process before the call is
// always seen; an editor that rewrites the file in place changes its size or
// times, which is seen as well.
std::shared_ptr<const ini::Document> load(const std::string& path);

// One whole, locked update of the file at `path`:
// 1. refuse a file or folder that is read-only (no write permission bit at
//    all, which holds even for the superuser, as the read-only attribute
//    did; or not writable for this user);
// 2. take an exclusive flock on ".<name>.lock" beside the file, which
//    survives the rename and is never removed;
// 3. read the file again (missing = empty) and let `edit` change it; an edit
//    that returns false changes nothing and the update succeeds;
// 4. write ".<name>.tmpXXXXXX" beside it with the old file's mode, fsync it,
//    rename it over the file, fsync the folder.
// Temporary files that writers killed mid-update left behind are removed
// under the lock. On any failure the old file stays as it was, no temporary
// file remains, the last error is set and the result is false. A symbolic
// link is written through: its target is replaced, the link stays.
bool update(const std::string& path, const std::function<bool(ini::Document&)>& edit);

// Drops every cached file (for the benchmark's cold pass).
void clear_cache();

}  // namespace platform::profile
