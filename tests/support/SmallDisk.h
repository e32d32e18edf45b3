#pragma once

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <stdexcept>
#include <sys/statvfs.h>
#include <unistd.h>

// The small file system that support/on-small-disk.sh mounts for a test program: its folder,
// or an empty path when the program runs without it and such cases must skip.
inline std::filesystem::path SmallDisk() {
    const char* folder = std::getenv("TARVELIX_SMALL_DISK");
    return folder ? std::filesystem::path(folder) : std::filesystem::path();
}

// Bytes still free on the file system that holds path.
inline uint64_t FreeBytes(const std::filesystem::path& path) {
    struct statvfs volume;
    if (::statvfs(path.c_str(), &volume) != 0)
        throw std::runtime_error("statvfs " + path.string());
    return static_cast<uint64_t>(volume.f_bavail) * volume.f_frsize;
}

// Writes a filler file until the file system has not one block left.
inline void FillUp(const std::filesystem::path& filler) {
    const int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        throw std::runtime_error("cannot create " + filler.string());
    static const char block[4096] = {};
    while (::write(fd, block, sizeof block) > 0) {
    }
    const int error = errno;
    ::close(fd);
    if (error != ENOSPC)
        throw std::runtime_error("filling up " + filler.string() +
                                 " stopped before the disk was full");
}
