#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <array>
#include <optional>
#include <vector>

namespace ocm::testsupport {

// Layout of the images below, for tests that damage them on purpose.
// Headers fill the first 0x200 bytes; the one section, ".rsrc", starts at file
// offset 0x200 and is mapped at RVA 0x1000. Inside it: the root directory at
// +0 (one entry: type 16), the name directory at +24 (one entry: id 1), the
// language directory at +48 (one entry: 0x409), the data entry at +72 and the
// VS_VERSIONINFO block at +96. An image without a resource has an empty
// ".text" section instead and a zero resource directory entry.
constexpr int kPeSectionFileOffset = 0x200;
constexpr int kPeSectionRva = 0x1000;
constexpr int kPeRootDirectory = 0;
constexpr int kPeNameDirectory = 24;
constexpr int kPeLanguageDirectory = 48;
constexpr int kPeDataEntry = 72;
constexpr int kPeVersionBlock = 96;

// A minimal valid PE image (PE32, or PE32+ when asked) whose version resource
// carries the given file version (major, minor, release, build); without a
// version, an image without any resource.
QByteArray makePeImage(std::optional<std::array<quint16, 4>> version, bool pe32plus = false);

// An image with a version resource whose root block has no value, so there is
// no fixed file information.
QByteArray makePeImageWithoutFixedInfo(bool pe32plus = false);

// One language of a version resource: its Windows language identifier and
// the file version of its fixed file information (none: no fixed info).
struct PeLanguage
{
    quint16 language;
    std::optional<std::array<quint16, 4>> version;
};

// An image whose version resource is held in the given languages, in this
// order in the language directory.
QByteArray makePeImage(const std::vector<PeLanguage> &languages, bool pe32plus = false);

// Writes makePeImage(version) to a file; throws ocm::FileError on failure.
void writePeImage(const QString &path, std::optional<std::array<quint16, 4>> version);

} // namespace ocm::testsupport
