#include "support/TempDir.h"

#include <QFile>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

namespace fs = std::filesystem;

TempDir::TempDir(Enter enter) {
    std::string pattern = (fs::temp_directory_path() / "tarvelix-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::system_error(errno, std::generic_category(), "mkdtemp " + pattern);
    path_ = pattern;
    if (enter == Enter::Yes) {
        previous_ = fs::current_path();
        fs::current_path(path_);
    }
}

TempDir::~TempDir() {
    std::error_code ignored; // a destructor must not throw; a leftover folder in /tmp is harmless
    if (!previous_.empty())
        fs::current_path(previous_, ignored);
    fs::remove_all(path_, ignored);
}

QString TempDir::FilePath(const QString& name) const {
    return QFile::decodeName(QByteArray::fromStdString(path_.string())) + u'/' + name;
}

std::string ReadWholeFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path.string());
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteWholeFile(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
}
