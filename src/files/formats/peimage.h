#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <optional>

#include "files/text/systemlocale.h"

namespace ocm::files {

// What a Windows executable says of itself, read from the file's bytes so
// that it works on every system: the processor it was built for (from its
// COFF header) and its application manifest, the XML text by which a program
// tells Windows which rights it asks for and which Windows versions it knows.
struct PeFacts
{
    enum class Machine {
        NotAnImage, // not a PE image at all
        X86,        // a 32-bit program for x86 (i386)
        X86_64,     // a 64-bit program for x86-64 (AMD64)
        Other       // built for another processor (ARM, Itanium, ...)
    };
    Machine machine = Machine::NotAnImage;
    // The text of its RT_MANIFEST resource 1, the one Windows reads when it
    // starts the program; nothing when it has none.
    std::optional<QByteArray> manifest;
};

// Reads a PE32 or PE32+ image held in memory. Damaged or hostile images give
// what could be read (the machine without a manifest, or NotAnImage); nothing
// is read outside the buffer. A manifest held in several languages is read in
// the language Windows chooses, as readVersionResource does.
PeFacts readPeFacts(const QByteArray &fileBytes, quint16 userLanguage = userLanguageId());

// The same for a file on disk. A missing or unreadable file, a folder, or a
// file larger than 512 MiB gives NotAnImage.
PeFacts readPeFacts(const QString &path, quint16 userLanguage = userLanguageId());

// The execution level a manifest asks for (its requestedExecutionLevel's
// level: "asInvoker", "highestAvailable" or "requireAdministrator"), as
// written; empty when it asks for none or is not well-formed XML.
QString requestedExecutionLevel(const QByteArray &manifest);

} // namespace ocm::files
