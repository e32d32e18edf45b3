#include "resultfile/DiskRoom.h"

#include "shared/InOutFailure.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>

void CheckRoomFor(const QString& path, uint64_t bytes) {
    struct stat present;
    const bool exists = ::stat(QFile::encodeName(path).constData(), &present) == 0;
    if (exists && !S_ISREG(present.st_mode))
        return; // a device or a pipe: what is written there takes no room in a folder
    // Past the process's file-size limit every write fails with EFBIG, as on a full disk.
    struct rlimit limit;
    if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
        bytes > limit.rlim_cur)
        throw InOutFailure(InOutCode(EFBIG, FileStep::Write));
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    struct statvfs volume;
    if (::statvfs(folder.constData(), &volume) != 0)
        return;
    // What an ordinary user may still take, as df shows it, in whole blocks.
    const uint64_t block = volume.f_frsize ? volume.f_frsize : volume.f_bsize;
    uint64_t room = static_cast<uint64_t>(volume.f_bavail) * block;
    if (exists)
        room += static_cast<uint64_t>(present.st_blocks) * 512;
    const uint64_t needed = (bytes + block - 1) / block * block;
    if (needed > room)
        throw InOutFailure(InOutCode(ENOSPC, FileStep::Write));
}
