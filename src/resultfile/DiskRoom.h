#pragma once

#include <QString>
#include <cstdint>

// Throws InOutFailure "Disk full" when the file system that holds `path` has no room for a
// file of `bytes` bytes there, counting the room the file's present content gives back when
// it is emptied, or when the process's file-size limit is smaller than that. Touches
// nothing, so a run that cannot fit leaves the old file whole and never fills the disk.
// Says nothing when the room cannot be told (a folder that does not exist, say), where the
// file's own steps then report what is wrong, nor for a target that is no regular file
// (/dev/null), which takes no room and knows no size limit.
void CheckRoomFor(const QString& path, uint64_t bytes);
