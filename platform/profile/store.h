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
// platform's folder as well, any other path as given. The result is
// normalised (see normalize_path) but not yet looked up: load and update
// do that.
std::string resolve(const char* file);

// The current contents of the file at `path` (normalised or mapped), or
// null when it does not exist or cannot be read.
//
// Reads are cached per file and checked on every call with one stat of the
// path: the cached contents answer only while device, inode, size,
// modification and change time are all unchanged. Every write of ours
// renames a new file in and gives it a later modification time than the
// version it replaces (see update), so a write that any process finished
// before the call is always seen; an editor that rewrites the file in
// place changes its size or times, which is seen as well.
std::shared_ptr<const ini::Document> load(const std::string& path);

// One whole, locked update of the file at `path` (mapped here):
// 1. refuse a file or folder that is read-only (no write permission bit at
//    all, which holds even for the superuser, as the read-only attribute
//    did; or not writable for this user);
// 2. take an exclusive flock on ".<name>.lock" beside the file, which
//    survives the rename and is never removed; it is made (or narrowed, when
//    ours) to no wider a mode than the file's, and a lock not had within
//    5 seconds fails the update with ERROR_LOCK_VIOLATION;
// 3. read the file again (missing = empty) and let `edit` change it; an edit
//    that returns false changes nothing and the update succeeds;
// 4. write ".<name>.tmpXXXXXX" beside it with the old file's mode and a
//    modification time later than the old file's (at least by 1 ns), fsync
//    it, rename it over the file, fsync the folder.
// Temporary files that writers killed mid-update left behind are removed
// under the lock. On any failure the old file stays as it was, no temporary
// file remains, the last error is set and the result is false. A symbolic
// link is written through: its target is replaced, the link stays.
bool update(const std::string& path, const std::function<bool(ini::Document&)>& edit);

// Drops every cached file (for the benchmark's cold pass).
void clear_cache();

}  // namespace platform::profile
