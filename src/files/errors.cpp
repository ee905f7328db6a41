/*
 * Pairs the file layer's messages with their keys and English defaults, and words them in the
 * language that was set. words() looks a text's key up in one table shared by all threads and
 * falls back to the English default. setWords() fills that table; until then every message comes
 * out in English.
 */
#include "files/errors.h"

#include <QMutex>

namespace ocm {

namespace files {

// The keys are what words() searches for, so a key renamed here no longer finds its entry in a
// table that uses the old one.
Text fileText(FileText text)
{
    switch (text) {
    case FileText::CannotOpen:
        return {"FileCannotOpen", "Cannot open file \"%1\". %2"};
    case FileText::CannotCreate:
        return {"FileCannotCreate", "Cannot create file \"%1\". %2"};
    case FileText::CannotWrite:
        return {"FileCannotWrite", "Unable to write to %1"};
    case FileText::CannotDelete:
        return {"FileCannotDelete", "Cannot delete file \"%1\"."};
    case FileText::IsFolder:
        return {"FileIsFolder", "It is a folder, not a file."};
    case FileText::NotRegular:
        return {"FileNotRegular", "It is not a regular file."};
    case FileText::TooLarge:
        return {"FileTooLarge", "The file is larger than %1 MiB."};
    case FileText::ChangedWhileReplaced:
        return {"FileChangedWhileReplaced", "The file changed while it was being replaced."};
    case FileText::ChangedWhileRead:
        return {"FileChangedWhileRead", "The file changed while it was read."};
    case FileText::DoesNotExist:
        return {"FileDoesNotExist", "The file does not exist."};
    case FileText::ReadOnly:
        return {"FileReadOnly", "The file is read-only."};
    case FileText::InUse:
        return {"FileInUse", "The file is in use by another program."};
    case FileText::NoFolder:
        return {"FileNoFolder", "The folder %1 does not exist."};
    case FileText::NoCodePage:
        return {"FileNoCodePage", "The code page %1 is not available."};
    case FileText::CodePageLoses:
        return {"FileCodePageLoses", "The value of %1 holds characters that the code page %2 cannot store."};
    case FileText::SnapshotCannotWrite:
        return {"SnapshotCannotWrite", "Cannot write the snapshot folder \"%1\". %2"};
    case FileText::SnapshotNoFolder:
        return {"SnapshotNoFolder", "The folder cannot be created."};
    case FileText::CannotMoveFolder:
        return {"FolderCannotMove", "Cannot move the folder \"%1\" to \"%2\". %3"};
    case FileText::CannotMoveFolderBack:
        return {"FolderCannotMoveBack", "Cannot move the folder back to \"%1\": %2"};
    case FileText::FolderNameTaken:
        return {"FolderNameTaken", "a folder of that name is already in %1"};
    case FileText::NoParkingFolder:
        return {"FolderNoParking", "the folder %1 does not exist"};
    case FileText::NotAnInteger:
        return {"NotAnInteger", "'%1' is not a valid integer value"};
    // Count only ends the range that fileTexts() walks; it gets the empty pair below.
    case FileText::Count:
        break;
    }
    return {"", ""};
}

std::vector<Text> fileTexts()
{
    std::vector<Text> texts;
    // Relies on the enumerators running from 0 without gaps and on Count being last.
    for (int i = 0; i < int(FileText::Count); ++i)
        texts.push_back(fileText(FileText(i)));
    return texts;
}

namespace {

// Set once the language is known, read by any thread that words an error.
QMutex wordsLock;
// The reference is to the shared table itself, so wordsLock must be held for as long as it is
// used.
QHash<QString, QString> &languageWords()
{
    static QHash<QString, QString> table;
    return table;
}

} // namespace

QString words(const Text &text)
{
    const QMutexLocker locker(&wordsLock);
    const auto found = languageWords().constFind(QLatin1String(text.key));
    // The returned string is made before the lock is released, so a setWords() on another thread
    // cannot invalidate it.
    return found != languageWords().cend() ? *found : QString::fromUtf8(text.englishDefault);
}

void setWords(QHash<QString, QString> words)
{
    const QMutexLocker locker(&wordsLock);
    // Replaces the table, merging nothing: a key absent from the new one is worded in English
    // again, even if the old one had it.
    languageWords() = std::move(words);
}

} // namespace files

} // namespace ocm
