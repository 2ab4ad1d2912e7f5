#include "ScratchFolder.h"

#include <stdlib.h>

#include <cerrno>
#include <string>
#include <system_error>

namespace horde {

ScratchFolder::ScratchFolder() {
    // mkdtemp picks a name no one can guess ahead and creates it, readable by its owner only,
    // or fails: it never reuses, or follows a link planted at, a name that already exists.
    std::string pattern = (std::filesystem::temp_directory_path() / "horde-run-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        throw std::system_error(errno, std::generic_category(),
                                "cannot create a scratch folder like " + pattern);
    path_ = pattern;
}

ScratchFolder::~ScratchFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

}  // namespace horde
