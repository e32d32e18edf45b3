#pragma once

#include <QString>
#include <filesystem>
#include <string>

// A fresh folder under the system temporary folder, removed with everything in it when the
// object goes. Tests that write files get one each, so no run sees another's leftovers.
//
// With Enter::Yes the process also changes into the folder and changes back on destruction,
// for code that works with relative names. Only one entered TempDir may be alive at a time.
class TempDir {
  public:
    enum class Enter { No, Yes };

    explicit TempDir(Enter enter = Enter::No);
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return path_; }

    // The full name of an entry of the folder, as the engine takes file names.
    QString FilePath(const QString& name) const;

  private:
    std::filesystem::path path_;
    std::filesystem::path previous_; // empty unless the folder was entered
};

// Every byte of a file. Throws std::runtime_error when it cannot be read, which fails the
// calling test with the file's name rather than with a misleading comparison.
std::string ReadWholeFile(const std::filesystem::path& path);

// Replaces a file's content with the given bytes, creating it when missing; throws like
// ReadWholeFile.
void WriteWholeFile(const std::filesystem::path& path, const std::string& bytes);
