#pragma once

#include <QWidget>

#include <functional>
#include <memory>

#include "app/formcontext.h"
#include "app/savesession.h"
#include "app/startup.h"
#include "files/install/installation.h"
#include "widgets/appstate.h"

class QKeyEvent;
class QLineEdit;
class QScrollArea;

namespace Ui {
class TMainForm;
}

namespace ocm::widgets {
class MainTab;
class ObjectsTab;
class LuaTab;
} // namespace ocm::widgets

namespace ocm::app {
class ControlBehaviour;
class ManageTab;

// The program's one window. Its handlers keep the names of the events they
// answer; each hands over to the code of its tab.
class TMainForm : public QWidget
{
    Q_OBJECT

public:
    explicit TMainForm(Environment environment = {}, QWidget *parent = nullptr);
    ~TMainForm() override;

    widgets::AppState &state() { return m_state; }
    // The installation the start-up found.
    const files::Installation &installation() const { return m_installation; }
    // The Lua tools folder the Lua tab detected: empty when none were found
    // or the detection never ran.
    QString luaToolsFolder() const;
    Ui::TMainForm *ui() const { return m_ui.get(); }
    widgets::UiSeam &seam() const { return *m_context.seam; }

    // Shows the window when the installation was found; otherwise runs
    // FormShow without ever mapping the window, which ends the program.
    void showWindow();
    // The program was asked to quit (start-up check failed, or a newer build
    // was accepted); the program entry ends once the window was shown.
    bool quitRequested() const { return m_quitRequested; }

public slots:
    void FormShow();

    bool Edit2KeyPress(QKeyEvent *event);
    bool Edit3KeyPress(QKeyEvent *event);
    bool Edit4KeyPress(QKeyEvent *event);
    bool Edit5KeyPress(QKeyEvent *event);
    void Edit1Change();
    void Edit2Change();
    void Edit3Change();
    void Edit4Change();
    void Edit5Change();
    void Edit1Click();
    void Edit2Click();
    void Edit3Click();
    void Edit4Click();
    void Edit5Click();
    void ScrollBar1Change();
    void ScrollBar2Change();
    void RadioButton1Click();
    void RadioButton2Click();
    void RadioButton3Click();
    void Image2Click();
    void Image3Click();
    void Image4Click();
    void ButtonDir1Click();
    void ButtonDir2Click();
    void ButtonDir3Click();
    void Button1Click();
    void CheckBox16Click();

    void BitBtn1Click();
    void BitBtn2Click();
    void CheckBox22Click();
    void BitBtn3Click();

    void Button4Click();
    void Button3Click();
    void BitBtn4Click();
    void ButtonUndoClick();

protected:
    void showEvent(QShowEvent *event) override;
    // Nothing cuts an action: the window asked to close during one closes
    // once it has ended.
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The window's own parts of the start (startup.h runs the rest).
    void buildWindow();
    void createTabs();
    void connectControls();
    // Fills the tabs from the files the start read (see Startup).
    void loadTabsEarly(StartFiles &files);
    void writeEditionLine();
    // The main tab's line about the simulator's VirtualStore, shown only when
    // there is something to say.
    void writeVirtualStoreLine();
    // Runs a handler body; an error that escapes it goes to the standard error box.
    void guarded(const std::function<void()> &body);
    // A handler body that may change files (a save, an import, a restore,
    // an undo) or write one (an export), guarded; when the window was asked
    // to close meanwhile, it closes once the body has ended.
    void runAction(const std::function<void()> &body);
    void requestQuit();
    void setTransparent(bool on);
    // A tab's Save button: plans the save of what the tab shows, shows a
    // refused value, and applies the rest through the save session;
    // `action` names it in the undo snapshot.
    template<class Tab> void runSave(const QString &action, Tab &tab);

    Environment m_env;
    std::unique_ptr<Ui::TMainForm> m_ui;
    QWidget *m_content = nullptr; // the Designer form, shown by m_scroll
    QScrollArea *m_scroll = nullptr;
    widgets::AppState m_state;
    files::Installation m_installation;
    FormContext m_context;
    SaveSession m_session{m_context};
    std::unique_ptr<ControlBehaviour> m_controls;
    std::unique_ptr<widgets::MainTab> m_mainTab;
    std::unique_ptr<widgets::ObjectsTab> m_objectsTab;
    std::unique_ptr<widgets::LuaTab> m_luaTab;
    std::unique_ptr<ManageTab> m_manageTab;
    bool m_shown = false;
    bool m_quitRequested = false;
    int m_actionDepth = 0;        // action handlers running
    bool m_closeWhenDone = false; // the window was asked to close during an action
    // The program was started again as administrator; this copy ends unseen.
    bool m_handedOver = false;
    // How many tabs (the main tab, the objects tab, the Lua tab, in that
    // order) were loaded while the update request was out and still show
    // what is on disk; FormShow loads the others.
    int m_loadedEarly = 0;
};

} // namespace ocm::app
