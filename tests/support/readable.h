#pragma once

namespace ocm::files {
class SettingsFile;
}

namespace ocm::testsupport {

// Throws FileError::cannotOpen, naming the file and the reason, when the
// settings file's path does not exist, is a folder, or cannot be read: what a
// test expects of a file before it reads keys from it, which read as their
// defaults from a file that is not there.
void checkReadable(const files::SettingsFile &file);

} // namespace ocm::testsupport
