#pragma once

#include "shared/SystemCalls.h"

#include <chrono>
#include <string>

// An exclusive flock on a folder, held while the object lives. Every copy of the program
// takes it before it re-reads the settings file and keeps it until the new file is in place,
// so two closes never interleave. It is a lock on the folder itself rather than on a lock
// file: nothing is ever created in the user's folder for it, and the kernel lets go of it
// however its holder ends, so a copy that was killed leaves no lock behind to wait for.
//
// A holder that keeps it past `wait` is stopped or hung; the lock is then taken to be stale
// and the caller goes on without it, as QLockFile breaks a stale lock. What that risks is one
// close's keys lost to the other's, never a torn file: each close still replaces the whole
// file in one rename. A folder that cannot be opened (no read permission) or locked (a file
// system without flock on folders) is used unlocked in the same way.
class FolderLock {
  public:
    FolderLock(const std::string& folder, std::chrono::milliseconds wait);

    bool IsHeld() const { return held_; }
    // Writes the folder's entries to the disk, so a rename in it survives a power cut: 0, or
    // the error number. A folder that could not be opened, or a file system that cannot
    // sync a folder, has nothing to sync.
    int Sync() const;

  private:
    Descriptor folder_;
    bool held_ = false;
};
