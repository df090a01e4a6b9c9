#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Shared set-up of the fuzz harnesses: a private temporary folder (removed at
// exit) that every file a harness writes goes into, a silent log, and the
// per-input clean-up of the engine's process-wide state.
namespace fuzzsupport {

// Called once from LLVMFuzzerInitialize: silences the log and the standard
// output (FUZZ_LOG=1 keeps both), makes the temporary folder and points the
// writable directory and the asset root at sub-folders of it.
void init();

// The temporary folder, with a trailing slash.
const std::string& tempDir();
// Asset root and writable directory (both below tempDir()).
std::string assetDir();
std::string writableDir();

// Writes the bytes to path (truncating it). False when the file cannot be written.
bool writeFile(const std::string& path, const uint8_t* data, size_t size);

// Waits (up to two seconds) until every request the input made has been
// answered by the transport and handed to the main thread, then delivers the
// answers, so that nothing an input allocated is still in flight when it ends.
void deliverReplies();

// Releases what the input autoreleased (the director drains after every frame).
void endOfInput();

}  // namespace fuzzsupport
