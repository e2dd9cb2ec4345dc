// The whole-file text access of win/files.h, and the one seam its tests
// use to make the final rename fail (a rename that the file system refuses
// cannot be brought about on demand otherwise).
#pragma once

namespace platform {

using RenameFunction = int (*)(const char* from, const char* to);
// Null restores ::rename.
void set_text_file_rename(RenameFunction rename);

}  // namespace platform
