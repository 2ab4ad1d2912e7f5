#pragma once
// Plain file access for the files the game writes itself. A file is only ever replaced whole
// and atomically: whoever reads it, even after a crash or a power cut at any moment, finds
// either the complete old content or the complete new one.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace horde {

// Reads the whole file into `out`. False when it cannot be read, with `reason` saying why
// (without the path). Anything but a regular file (a folder, a FIFO, a device) is refused
// without waiting on it.
bool ReadRegularFile(const std::string& path, std::vector<uint8_t>& out, std::string& reason);

// The same, with an `error` that names the path.
bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& out, std::string& error);

// Writes `bytes` to a new file in the same folder (a short name no one can guess ahead, created
// anew: never a file or a link that was there before), flushes it to the device, renames it over
// `path` and flushes the folder. The folder must exist. On failure `error` says why and `path`
// is untouched, except when only the final flush of the folder failed: then it holds the new
// content, which a power cut may still undo.
bool ReplaceFile(const std::string& path, std::span<const uint8_t> bytes, std::string& error);

// In the browser the files live in memory and this copies what changed to the page's lasting
// storage (IndexedDB), in the background; elsewhere it does nothing, as the writes are durable
// by themselves. ReplaceFile and KeyValueStore::Save call it after each write.
void PersistStorage();

// Removes the temporaries that ReplaceFile leaves in the folder of `path` when its process
// dies mid-write (".~horde-save-" and six letters or digits, or path + that, as older saves
// named them), and nothing else. Call it while no other process writes in that folder.
void RemoveStaleTemporaries(const std::string& path);

}  // namespace horde
