// The settings file's close without the window, in a process of its own, for the tests that
// need one: the fault sweep kills it, two of them close at once, and others run as another
// user. It writes ./tarvelix.ini in the folder given, as the program's FormClose does.
//
//   settings_writer [--one-by-one] FOLDER SECTION KEY=VALUE...
//
// All the keys in one write, or with --one-by-one each in a write of its own. Exits with 0
// when written, 1 with the error's text on stderr when not, 2 when the arguments are wrong.

#include "app/ProfileFile.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

int main(int argc, char** argv) {
    int first = 1;
    const bool oneByOne = argc > 1 && std::strcmp(argv[1], "--one-by-one") == 0;
    if (oneByOne)
        ++first;
    if (argc < first + 2 || ::chdir(argv[first]) != 0) {
        std::fprintf(stderr, "usage: settings_writer [--one-by-one] FOLDER SECTION KEY=VALUE...\n");
        return 2;
    }
    const std::string section = argv[first + 1];
    std::vector<std::pair<std::string, std::string>> pairs;
    for (int i = first + 2; i < argc; ++i) {
        const std::string setting = argv[i];
        const size_t equals = setting.find('=');
        if (equals == std::string::npos)
            return 2;
        pairs.emplace_back(setting.substr(0, equals), setting.substr(equals + 1));
    }
    std::vector<profile::Setting> settings(pairs.begin(), pairs.end());
    try {
        ProfileFile file("./tarvelix.ini");
        if (oneByOne) {
            for (const profile::Setting& setting : settings)
                file.WriteSection(section, {setting});
        } else {
            file.WriteSection(section, settings);
        }
    } catch (const ProfileWriteError& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
