#include "app/tmainform.h"
#include "ui_tmainform.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>

#include <utility>

#include "app/controls.h"
#include "app/managetab.h"
#include "app/savesession.h"
#include "app/tabcontrols.h"
#include "app/texts.h"
#include "app/version.h"
#include "files/errors.h"
#include "files/io/fileio.h"
#include "files/io/pathcase.h"
#include "files/timing.h"
#include "model/texts.h"
#include "widgets/luatab.h"
#include "widgets/maintab.h"
#include "widgets/objectstab.h"
#include "widgets/screenfit.h"

// Names from the floors below keep their namespace.
using namespace ocm;
using namespace ocm::app;
using widgets::BoxKind;

// The window and its tabs are built, then the start-up runs its steps in
// their order (startup.h); the window is shown later, by showWindow().
TMainForm::TMainForm(Environment environment, QWidget *parent)
    : QWidget(parent,
              Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                  | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      m_env(std::move(environment)), m_ui(std::make_unique<Ui::TMainForm>())
{
    StartupWindow window{
        .connectControls = [this] { connectControls(); },
        .loadTabsEarly = [this](StartFiles &files) { loadTabsEarly(files); },
        .forgetEarlyLoads = [this] { m_loadedEarly = 0; },
        .requestQuit = [this] { requestQuit(); },
        .guarded = [this](const std::function<void()> &step) { guarded(step); },
    };
    // The files the window shows are read while it is built.
    Startup startup(m_context, m_env, m_session, std::move(window));
    buildWindow();
    createTabs();
    try {
        m_handedOver = startup.run(m_installation);
    } catch (const Error &e) {
        // The program entry shows what stops the start, without a language
        // of its own: worded here, in the language the start had read.
        throw Error(e.message(m_state.messages));
    }
}

void TMainForm::buildWindow()
{
    // Fully transparent until FormShow. The form keeps its own size inside a
    // scroll area, so that on a screen too small for it the window shrinks
    // and the form scrolls instead of being cut.
    m_content = new QWidget;
    m_ui->setupUi(m_content);
    m_scroll = widgets::placeInScrollArea(this, m_content);
    setTransparent(true);

    m_context.window = this;
    m_context.state = &m_state;
    m_context.installation = &m_installation;
    m_context.seam = m_env.seam ? m_env.seam : &widgets::desktopSeam();
    m_context.ui = m_ui.get();
    // The tabs' loads during an action (the reloads after an undo, an import
    // or a restore, and after keeping an outside change) read their files
    // off the window's thread, as the action's own file work; at start-up
    // they read where they run.
    m_context.fileWork = [this](const std::function<void(files::WaitObserver *)> &work) {
        if (m_actionDepth > 0)
            m_session.runner().run(work);
        else
            work(nullptr);
    };
}

void TMainForm::createTabs()
{
    m_controls = std::make_unique<ControlBehaviour>(m_context);
    Ui::TMainForm *ui = m_ui.get();
    m_mainTab = std::make_unique<widgets::MainTab>(m_context, mainControls(ui));
    m_objectsTab = std::make_unique<widgets::ObjectsTab>(m_context, objectsControls(ui));
    m_luaTab = std::make_unique<widgets::LuaTab>(m_context, luaControls(ui));
    m_manageTab = std::make_unique<ManageTab>(
        m_context, m_session,
        ManageTabParts{m_mainTab.get(), m_objectsTab.get(), m_luaTab.get(), ui->LabelUndo, ui->ButtonUndo});
    // Asked of the progress dialog (Alt+F4 on it), closing waits for the action too.
    connect(&m_session.runner(), &ActionRunner::closeRequested, this, [this] { m_closeWhenDone = true; });
    // After every action that may have changed files: the Undo button, the
    // add-on checkboxes and their tooltips show what is on disk now.
    connect(&m_session, &SaveSession::filesChanged, this, [this] {
        const files::timing::Stretch t("disk shown again");
        // Nothing changes on disk meanwhile: each name is looked up once.
        const files::PathScan scan;
        guarded([this] { m_manageTab->showUndoState(); });
        guarded([this] { m_objectsTab->showDiskState(); });
        guarded([this] { m_objectsTab->showWhereFilesAre(); });
    });
}

void TMainForm::connectControls()
{
    for (QLineEdit *edit : {m_ui->Edit1, m_ui->Edit2, m_ui->Edit3, m_ui->Edit4, m_ui->Edit5})
        edit->installEventFilter(this);
    for (QWidget *image : {m_ui->Image2, m_ui->Image3, m_ui->Image4})
        image->installEventFilter(this);
    connect(m_ui->Edit1, &QLineEdit::textChanged, this, &TMainForm::Edit1Change);
    connect(m_ui->Edit2, &QLineEdit::textChanged, this, &TMainForm::Edit2Change);
    connect(m_ui->Edit3, &QLineEdit::textChanged, this, &TMainForm::Edit3Change);
    connect(m_ui->Edit4, &QLineEdit::textChanged, this, &TMainForm::Edit4Change);
    connect(m_ui->Edit5, &QLineEdit::textChanged, this, &TMainForm::Edit5Change);
    connect(m_ui->ScrollBar1, &QScrollBar::valueChanged, this, &TMainForm::ScrollBar1Change);
    connect(m_ui->ScrollBar2, &QScrollBar::valueChanged, this, &TMainForm::ScrollBar2Change);
    connect(m_ui->RadioButton1, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            RadioButton1Click();
    });
    connect(m_ui->RadioButton2, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            RadioButton2Click();
    });
    connect(m_ui->RadioButton3, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            RadioButton3Click();
    });
    connect(m_ui->ButtonDir1, &QPushButton::clicked, this, &TMainForm::ButtonDir1Click);
    connect(m_ui->ButtonDir2, &QPushButton::clicked, this, &TMainForm::ButtonDir2Click);
    connect(m_ui->ButtonDir3, &QPushButton::clicked, this, &TMainForm::ButtonDir3Click);
    connect(m_ui->Button1, &QPushButton::clicked, this, &TMainForm::Button1Click);
    connect(m_ui->CheckBox16, &QCheckBox::toggled, this, &TMainForm::CheckBox16Click);
    connect(m_ui->BitBtn1, &QPushButton::clicked, this, &TMainForm::BitBtn1Click);
    connect(m_ui->BitBtn2, &QPushButton::clicked, this, &TMainForm::BitBtn2Click);
    connect(m_ui->CheckBox22, &QCheckBox::toggled, this, &TMainForm::CheckBox22Click);
    connect(m_ui->BitBtn3, &QPushButton::clicked, this, &TMainForm::BitBtn3Click);
    connect(m_ui->Button4, &QPushButton::clicked, this, &TMainForm::Button4Click);
    connect(m_ui->Button3, &QPushButton::clicked, this, &TMainForm::Button3Click);
    connect(m_ui->BitBtn4, &QPushButton::clicked, this, &TMainForm::BitBtn4Click);
    connect(m_ui->ButtonUndo, &QPushButton::clicked, this, &TMainForm::ButtonUndoClick);
}

TMainForm::~TMainForm() = default;

void TMainForm::writeVirtualStoreLine()
{
    const files::VirtualStore &store = m_installation.store();
    const files::Text<1> *line = nullptr;
    if (store.virtualized()) {
        // Only where something is redirected: copies are there, or the
        // folder takes no new file.
        if (store.hasCopies() || !store.folderWritable())
            line = &texts::VirtualStoreEdited;
    } else if (store.hasCopies()) {
        line = &texts::VirtualStoreIgnored;
    }
    const model::MessageTable &messages = m_state.messages;
    QLabel *label = m_ui->LabelVirtualStore;
    // A language file may leave the line empty.
    const bool shown = line && !messages.lookUp(*line).isEmpty();
    label->setVisible(shown);
    if (!shown)
        return;
    const QString folder = files::displayPath(store.storeFolder());
    // One line: a long folder loses its middle there, and the tooltip has it whole.
    const QFontMetrics metrics = label->fontMetrics();
    const int room =
        label->width() - metrics.horizontalAdvance(messages.text(*line, QString())) - 2 * label->margin() - 4;
    label->setText(messages.text(*line, metrics.elidedText(folder, Qt::ElideMiddle, qMax(room, 0))));
    label->setToolTip(messages.text(*line, folder));
}

void TMainForm::loadTabsEarly(StartFiles &files)
{
    try {
        if (!files.mainTab)
            return;
        m_mainTab->load(std::move(*files.mainTab));
        ++m_loadedEarly;
        if (!files.objectsTab)
            return;
        m_objectsTab->load(std::move(*files.objectsTab));
        ++m_loadedEarly;
        if (!files.luaTab)
            return;
        m_luaTab->load(std::move(*files.luaTab));
        ++m_loadedEarly;
    } catch (...) {
        // FormShow loads this tab and the ones after it, and reports.
    }
}

void TMainForm::setTransparent(bool on)
{
    // Platforms without window opacity (the offscreen one of the tests) only warn.
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
        setWindowOpacity(on ? 0.0 : 1.0);
}

void TMainForm::requestQuit()
{
    // Recorded, not posted: a quit posted before the event loop runs would be
    // taken and dropped by the first message box's own loop.
    m_quitRequested = true;
    if (m_env.requestQuit)
        m_env.requestQuit();
}

void TMainForm::showWindow()
{
    // The copy started as administrator shows the window instead.
    if (m_handedOver)
        return;
    if (m_state.installationFound)
        show();
    else
        FormShow();
}

void TMainForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    widgets::fitToScreen(this, m_scroll);
    FormShow();
}

void TMainForm::closeEvent(QCloseEvent *event)
{
    if (m_actionDepth > 0) {
        m_closeWhenDone = true;
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

void TMainForm::FormShow()
{
    if (!m_state.installationFound) {
        requestQuit();
        return;
    }
    setTransparent(false);
    guarded([this] {
        writeEditionLine();
        writeVirtualStoreLine();
        m_ui->LabelAbout->setText(QStringLiteral("Orrerium Config Manager, made by the Orrerium community\n")
                                  + m_state.messages.text(texts::Version) + QStringLiteral(": ") + ownVersionString());
        const int loadedEarly = std::exchange(m_loadedEarly, 0);
        if (loadedEarly < 1)
            m_mainTab->load();
        if (loadedEarly < 2)
            m_objectsTab->load();
        if (loadedEarly < 3)
            m_luaTab->load();
    });
    guarded([this] { m_manageTab->showUndoState(); });
}

void TMainForm::writeEditionLine()
{
    const files::Simulator &simulator = m_installation.simulator();
    if (simulator.edition == files::Simulator::Edition::Educational) {
        m_ui->Label19->setText(QStringLiteral("Orrerium 1.6.1 Educational"));
        return;
    }
    const QString version = fileVersionString(simulator.program, m_state.messages);
    QString line = m_ui->Label19->text() + QStringLiteral("Orrerium ") + version;
    if (version != QLatin1String("1.6.1") && version != QLatin1String("1.7.0")) {
        line += m_state.messages.text(texts::Outdated);
        m_ui->Label32->setVisible(true);
    }
    m_ui->Label19->setText(line);
}

void TMainForm::guarded(const std::function<void()> &body)
{
    try {
        body();
    } catch (const Error &e) {
        m_context.seam->errorBox(this, m_state.appTitle, e.message(m_state.messages));
    } catch (const std::exception &e) {
        m_context.seam->errorBox(this, m_state.appTitle, QString::fromLocal8Bit(e.what()));
    } catch (...) {
        m_context.seam->errorBox(this, m_state.appTitle, QString());
    }
}

void TMainForm::runAction(const std::function<void()> &body)
{
    ++m_actionDepth;
    guarded(body);
    --m_actionDepth;
    if (m_actionDepth == 0 && std::exchange(m_closeWhenDone, false))
        close();
}

bool TMainForm::eventFilter(QObject *watched, QEvent *event)
{
    QLineEdit *digitField = nullptr;
    for (QLineEdit *field : {m_ui->Edit2, m_ui->Edit3, m_ui->Edit4, m_ui->Edit5}) {
        if (watched == field)
            digitField = field;
    }
    if (event->type() == QEvent::KeyPress && digitField) {
        auto *key = static_cast<QKeyEvent *>(event);
        bool dropped = false;
        if (watched == m_ui->Edit2)
            dropped = Edit2KeyPress(key);
        else if (watched == m_ui->Edit3)
            dropped = Edit3KeyPress(key);
        else if (watched == m_ui->Edit4)
            dropped = Edit4KeyPress(key);
        else
            dropped = Edit5KeyPress(key);
        return dropped || m_controls->deliverUserEdit(digitField, event);
    }
    // Pastes, drops and input methods: what they insert is cut to the room left.
    if (digitField && m_controls->deliverUserEdit(digitField, event))
        return true;
    if (event->type() == QEvent::MouseButtonPress) {
        if (watched == m_ui->Edit1)
            Edit1Click();
        else if (watched == m_ui->Edit2)
            Edit2Click();
        else if (watched == m_ui->Edit3)
            Edit3Click();
        else if (watched == m_ui->Edit4)
            Edit4Click();
        else if (watched == m_ui->Edit5)
            Edit5Click();
    } else if (event->type() == QEvent::MouseButtonRelease) {
        if (watched == m_ui->Image2)
            Image2Click();
        else if (watched == m_ui->Image3)
            Image3Click();
        else if (watched == m_ui->Image4)
            Image4Click();
    }
    return QWidget::eventFilter(watched, event);
}

// Input controls
bool TMainForm::Edit2KeyPress(QKeyEvent *event)
{
    return m_controls->rejectKey(m_ui->Edit2, event);
}
bool TMainForm::Edit3KeyPress(QKeyEvent *event)
{
    return m_controls->rejectKey(m_ui->Edit3, event);
}
bool TMainForm::Edit4KeyPress(QKeyEvent *event)
{
    return m_controls->rejectKey(m_ui->Edit4, event);
}
bool TMainForm::Edit5KeyPress(QKeyEvent *event)
{
    return m_controls->rejectKey(m_ui->Edit5, event);
}
void TMainForm::Edit1Change()
{
    m_controls->clearHighlight(m_ui->Edit1);
}
void TMainForm::Edit2Change()
{
    m_controls->clearHighlight(m_ui->Edit2);
}
void TMainForm::Edit3Change()
{
    m_controls->clearHighlight(m_ui->Edit3);
}
void TMainForm::Edit4Change()
{
    m_controls->clearHighlight(m_ui->Edit4);
}
void TMainForm::Edit5Change()
{
    m_controls->clearHighlight(m_ui->Edit5);
}
void TMainForm::Edit1Click()
{
    m_controls->clearHighlight(m_ui->Edit1);
}
void TMainForm::Edit2Click()
{
    m_controls->clearHighlight(m_ui->Edit2);
}
void TMainForm::Edit3Click()
{
    m_controls->clearHighlight(m_ui->Edit3);
}
void TMainForm::Edit4Click()
{
    m_controls->clearHighlight(m_ui->Edit4);
}
void TMainForm::Edit5Click()
{
    m_controls->clearHighlight(m_ui->Edit5);
}
void TMainForm::ScrollBar1Change()
{
    m_controls->scrollBar1Changed();
}
void TMainForm::ScrollBar2Change()
{
    m_controls->scrollBar2Changed();
}
void TMainForm::RadioButton1Click()
{
    m_controls->radioClicked(1);
}
void TMainForm::RadioButton2Click()
{
    m_controls->radioClicked(2);
}
void TMainForm::RadioButton3Click()
{
    m_controls->radioClicked(3);
}
void TMainForm::Image2Click()
{
    m_controls->imageClicked(1);
}
void TMainForm::Image3Click()
{
    m_controls->imageClicked(2);
}
void TMainForm::Image4Click()
{
    m_controls->imageClicked(3);
}
void TMainForm::ButtonDir1Click()
{
    guarded([this] { m_controls->pickExtrasDirectory(1); });
}
void TMainForm::ButtonDir2Click()
{
    guarded([this] { m_controls->pickExtrasDirectory(2); });
}
void TMainForm::ButtonDir3Click()
{
    guarded([this] { m_controls->pickExtrasDirectory(3); });
}
void TMainForm::Button1Click()
{
    guarded([this] { m_controls->pickScreenshotDirectory(); });
}
void TMainForm::CheckBox16Click()
{
    m_controls->altAzimuthToggled();
}

// Tab saves
template<class Tab> void TMainForm::runSave(const QString &action, Tab &tab)
{
    const files::timing::Stretch t("save");
    runAction([&] {
        m_session.checkMayChange();
        // The controls are read here, the files off the window's thread.
        const auto settings = tab.settings();
        model::TabSave save = m_session.runner().run(Doing::Saving, [&](files::WaitObserver *waits) {
            return files::timing::timed("planned", [&] { return tab.planSave(settings, waits); });
        });
        if constexpr (requires { tab.showRefusal(*save.refused); }) {
            if (save.refused)
                tab.showRefusal(*save.refused);
        }
        save.plan.action = action;
        m_session.applyAndReport(save.plan, model::texts::Saved);
    });
}

void TMainForm::BitBtn1Click()
{
    runSave(QStringLiteral("main"), *m_mainTab);
}
void TMainForm::BitBtn2Click()
{
    runSave(QStringLiteral("objects"), *m_objectsTab);
}
void TMainForm::CheckBox22Click()
{
    m_objectsTab->selectAllClicked();
}
void TMainForm::BitBtn3Click()
{
    runSave(QStringLiteral("lua"), *m_luaTab);
}

// Settings tab
void TMainForm::Button4Click()
{
    runAction([this] { m_manageTab->exportSettings(); });
}
void TMainForm::Button3Click()
{
    runAction([this] { m_manageTab->importSettings(); });
}
void TMainForm::BitBtn4Click()
{
    runAction([this] { m_manageTab->restoreDefaults(); });
}
void TMainForm::ButtonUndoClick()
{
    runAction([this] { m_manageTab->undoLastChange(); });
}

QString TMainForm::luaToolsFolder() const
{
    return m_luaTab->toolsFolder();
}
