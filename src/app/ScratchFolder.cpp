#include "ScratchFolder.h"

#include <unistd.h>

#include <string>

namespace horde {

ScratchFolder::ScratchFolder()
    : path_(std::filesystem::temp_directory_path() / ("horde-run-" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(path_);
}

ScratchFolder::~ScratchFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

}  // namespace horde
