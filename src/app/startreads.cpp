#include "app/startreads.h"

#include <QThread>

#include "files/io/pathcase.h"
#include "files/system/helperthread.h"
#include "widgets/cursorpictures.h"

namespace ocm::app {

StartReads::StartReads(const QString &folder, const QString &languageName)
{
    m_files.languageName = languageName;
    // The window's thread builds the window meanwhile; the reads are not to
    // take turns with it on one processor.
    const int windowsProcessor = files::currentProcessor();
    m_thread.reset(QThread::create([this, folder, windowsProcessor] {
        files::keepOffProcessor(windowsProcessor);
        try {
            read(folder);
        } catch (...) {
            // Out of memory, say: the start fails where it would have met it.
            m_files.installationError = std::current_exception();
        }
    }));
    m_thread->setObjectName(QStringLiteral("start reads"));
    m_thread->start();
}

StartReads::~StartReads()
{
    if (m_thread)
        m_thread->wait();
}

StartFiles StartReads::take()
{
    if (m_thread) {
        m_thread->wait();
        m_thread.reset();
    }
    return std::move(m_files);
}

void StartReads::read(const QString &folder)
{
    StartFiles &f = m_files;
    try {
        // The program's own file: read from the folder itself, never from a
        // VirtualStore copy, which only the simulator is given.
        f.languagePath =
            files::resolvePath(folder, QStringLiteral("manager/language/") + f.languageName + QStringLiteral(".lng"));
        f.language = files::LanguageFile::load(f.languagePath);
        f.messages.fill(f.language, model::pluralRule(f.languageName));
    } catch (...) {
        f.languageError = std::current_exception();
    }
    for (int i = 0; i < int(f.cursorPictures.size()); ++i)
        f.cursorPictures[size_t(i)] = widgets::cursorImage(i);
    try {
        f.installation = files::Installation::find(folder);
    } catch (...) {
        f.installationError = std::current_exception();
        return;
    }
    if (!f.installation.found())
        return;
    // An error here is the window's to report, when it reads again.
    try {
        f.mainTab = widgets::MainTab::readFiles(f.installation);
        f.objectsTab = widgets::ObjectsTab::readFiles(f.installation, model::startObjectsView(), f.messages);
        widgets::LuaTab::Files lua = widgets::LuaTab::readFiles(f.installation);
        if (!lua.error)
            f.luaTab = std::move(lua);
    } catch (...) {}
}

} // namespace ocm::app
