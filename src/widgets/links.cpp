#include "widgets/links.h"

#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPalette>
#include <QWidget>

#include <array>

#include "widgets/uiseam.h"

namespace ocm::widgets {

namespace {

enum class Site {
    Project,
    Catalog
};

struct LinkRow
{
    const char *label;
    Site site;
    const char *path; // empty: the site's base address itself
};

// Every link label, the site it points into and the page there.
constexpr std::array<LinkRow, 8> linkTable{{
    {"LabelLink2", Site::Project, ""},
    {"Label10", Site::Project, "forum/viewtopic.php?f=25&t=17640"},
    {"Label14", Site::Project, "forum/viewforum.php?f=11"},
    {"Label32", Site::Project, "download.html"},
    {"Label13", Site::Project, "forum/viewtopic.php?f=23&t=17404"},
    {"Label33", Site::Project, "forum/viewtopic.php?f=23&t=17405"},
    {"Label8", Site::Project, "forum/viewtopic.php?f=23&t=17402"},
    {"Label15", Site::Catalog, "catalog/show_addon_details.php?addon_id=173"},
}};

// The label that keeps its bold face whatever the mouse does.
constexpr const char *boldLink = "Label32";

const QColor navy(0, 0, 128);

// Marks a label that is a link already, so a second install adds nothing.
constexpr const char *installedProperty = "ocmLinkLabel";

QString hostWithPort(const QUrl &url)
{
    return url.port() == -1 ? url.host() : url.host() + QLatin1Char(':') + QString::number(url.port());
}

// Gives one label its link behaviour; lives as the label's child.
class LinkBehaviour : public QObject
{
public:
    LinkBehaviour(QLabel *label, QUrl target, bool bold, UiSeam &seam)
        : QObject(label), m_label(label), m_target(std::move(target)), m_bold(bold), m_seam(seam)
    {
        label->setCursor(Qt::PointingHandCursor);
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, navy);
        label->setPalette(palette);
        label->setMouseTracking(true);
        // Reachable by Tab; a click gives no focus, so the mouse leaves no mark.
        label->setFocusPolicy(Qt::TabFocus);
        label->setToolTip(m_target.toString());
        // The accessible name stays unset on purpose: a label's accessible
        // name is then its current text, which the language file and the
        // loaders set after this.
        setStyle(false);
        label->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_label)
            return false;
        switch (event->type()) {
        case QEvent::MouseMove:
            setStyle(true);
            break;
        case QEvent::Leave:
            // Keyboard focus keeps its underline as the focus mark.
            setStyle(m_keyboardFocus && m_label->hasFocus());
            break;
        case QEvent::FocusIn:
            // Only focus reached by keyboard is marked; the window coming back
            // to the front restores what the label had.
            switch (static_cast<QFocusEvent *>(event)->reason()) {
            case Qt::TabFocusReason:
            case Qt::BacktabFocusReason:
                m_keyboardFocus = true;
                break;
            case Qt::ActiveWindowFocusReason:
            case Qt::PopupFocusReason:
                break;
            default:
                m_keyboardFocus = false;
                break;
            }
            setStyle(m_keyboardFocus || m_label->underMouse());
            break;
        case QEvent::FocusOut: {
            const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
                m_keyboardFocus = false;
            setStyle(m_label->underMouse());
            break;
        }
        case QEvent::MouseButtonPress:
            if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
                m_pressed = true;
                return true;
            }
            break;
        case QEvent::MouseButtonRelease: {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            if (mouse->button() == Qt::LeftButton && m_pressed) {
                m_pressed = false;
                if (m_label->rect().contains(mouse->position().toPoint()))
                    open();
                return true;
            }
            break;
        }
        case QEvent::KeyPress: {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
                open();
                return true;
            }
            break;
        }
        default:
            break;
        }
        return false;
    }

private:
    void setStyle(bool underline)
    {
        QFont font = m_label->font();
        font.setBold(m_bold);
        font.setItalic(false);
        font.setStrikeOut(false);
        font.setUnderline(underline);
        if (font != m_label->font())
            m_label->setFont(font);
    }

    void open()
    {
        try {
            m_seam.openUrl(m_target.toString());
        } catch (...) {
            // A browser that cannot be started is not reported.
        }
    }

    QLabel *m_label;
    QUrl m_target;
    bool m_bold;
    UiSeam &m_seam;
    bool m_pressed = false;
    bool m_keyboardFocus = false; // the focus came by Tab or Backtab
};

} // namespace

QStringList linkLabelNames()
{
    QStringList names;
    for (const LinkRow &row : linkTable)
        names << QLatin1String(row.label);
    return names;
}

QUrl linkTarget(const update::Settings &settings, const QString &labelName)
{
    for (const LinkRow &row : linkTable) {
        if (labelName != QLatin1String(row.label))
            continue;
        const QUrl &base = row.site == Site::Project ? settings.projectBase : settings.catalogBase;
        if (*row.path == '\0')
            return base;
        return QUrl(base.toString(QUrl::StripTrailingSlash) + QLatin1Char('/') + QLatin1String(row.path));
    }
    return QUrl();
}

QString forumAddressText(const update::Settings &settings)
{
    return hostWithPort(settings.projectBase) + QStringLiteral("/forum");
}

QString projectHostText(const update::Settings &settings)
{
    return hostWithPort(settings.projectBase);
}

QString luaForumAddressText(const update::Settings &settings)
{
    return linkTarget(settings, QStringLiteral("Label14")).toString();
}

void installLinkLabels(QWidget *root, const update::Settings &settings, UiSeam &seam)
{
    if (!root)
        return;
    for (const LinkRow &row : linkTable) {
        const QString name = QLatin1String(row.label);
        QLabel *label = root->findChild<QLabel *>(name);
        if (!label || label->property(installedProperty).toBool())
            continue;
        label->setProperty(installedProperty, true);
        new LinkBehaviour(label, linkTarget(settings, name), name == QLatin1String(boldLink), seam);
    }
}

} // namespace ocm::widgets
