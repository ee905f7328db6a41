#pragma once

#include <QImage>
#include <QString>

#include <array>
#include <exception>
#include <memory>
#include <optional>

#include "files/formats/languagefile.h"
#include "files/install/installation.h"
#include "model/messagetable.h"
#include "widgets/luatab.h"
#include "widgets/maintab.h"
#include "widgets/objectstab.h"

class QThread;

namespace ocm::app {

// What the start reads of the disk before it shows anything: the language
// file with the message table it fills, the installation, each tab's files,
// and the cursor pictures (drawn, not read, but needing no window either).
struct StartFiles
{
    QString languageName;
    QString languagePath;
    files::LanguageFile language;
    model::MessageTable messages;
    // A language file that exists but cannot be read: the start fails.
    std::exception_ptr languageError;
    files::Installation installation;
    std::exception_ptr installationError;
    // Each tab's files in the order the window loads them, up to the first
    // that could not be read (the window reads that one and the ones after
    // it when it is shown, and reports the error then); none when the
    // installation was not found.
    std::optional<widgets::MainTab::Files> mainTab;
    std::optional<widgets::ObjectsTab::Files> objectsTab;
    std::optional<widgets::LuaTab::Files> luaTab;
    std::array<QImage, 3> cursorPictures;
};

// Reads the start's files on a thread of its own, from the moment it is made,
// so that the reading overlaps with building the window: it needs nothing
// the window holds, and the window would read the same a few milliseconds
// later (after a box of the start, which may have waited long, it reads
// again when shown). Destroying it waits for the reads.
class StartReads
{
public:
    // `folder` is the executable folder, ending in "/".
    StartReads(const QString &folder, const QString &languageName);
    ~StartReads();
    StartReads(const StartReads &) = delete;
    StartReads &operator=(const StartReads &) = delete;

    // Waits for the reads and hands them over; only once.
    StartFiles take();

private:
    void read(const QString &folder);

    std::unique_ptr<QThread> m_thread;
    StartFiles m_files; // written by the thread until it ends
};

} // namespace ocm::app
