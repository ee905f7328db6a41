#include "widgets/disabledbuttons.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOptionButton>

#include <optional>

namespace ocm::widgets {

namespace {

QImage bevel(const QStyle *style, const QStyleOptionButton &option, qreal ratio)
{
    QImage image(option.rect.size() * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    style->drawControl(QStyle::CE_PushButtonBevel, &option, &painter, nullptr);
    return image;
}

class DisabledButtonStyle : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;

    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget) const override
    {
        const auto *button = qstyleoption_cast<const QStyleOptionButton *>(option);
        if (element != CE_PushButtonBevel || !button || (option->state & State_Enabled)
            || (button->features & QStyleOptionButton::Flat) || option->rect.isEmpty() || !drawsBothAlike()) {
            QProxyStyle::drawControl(element, option, painter, widget);
            return;
        }
        // The style's own frame around the face a disabled field has: the
        // pixels of the face colour, read where the label goes, take the
        // palette's disabled button colour. Drawn through an image so that
        // the frame, its rounded corners and its thickness at any scale stay
        // the style's.
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        QStyleOptionButton local = *button;
        local.rect = QRect(QPoint(0, 0), option->rect.size());
        QImage image = bevel(baseStyle(), local, ratio);
        // Compared and written as stored: premultiplied.
        const QRgb face = reinterpret_cast<const QRgb *>(image.constScanLine(image.height() / 2))[image.width() / 2];
        const QRgb disabled = qPremultiply(option->palette.color(QPalette::Disabled, QPalette::Button).rgba());
        for (int y = 0; y < image.height(); ++y) {
            auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x)
                if (line[x] == face)
                    line[x] = disabled;
        }
        painter->drawImage(option->rect.topLeft(), image);
    }

private:
    // Whether the style draws a disabled push button's bevel as it draws an
    // enabled one: a few pixels of difference at the rounded corners do not
    // tell a player anything.
    bool drawsBothAlike() const
    {
        if (!m_alike) {
            QStyleOptionButton option;
            option.rect = QRect(0, 0, 34, 24);
            option.palette = QApplication::palette();
            option.state = State_Raised;
            const QImage disabled = bevel(baseStyle(), option, 1.0);
            option.state |= State_Enabled;
            const QImage enabled = bevel(baseStyle(), option, 1.0);
            int differ = 0;
            for (int y = 0; y < enabled.height(); ++y)
                for (int x = 0; x < enabled.width(); ++x)
                    differ += enabled.pixel(x, y) != disabled.pixel(x, y) ? 1 : 0;
            m_alike = differ * 20 < enabled.width() * enabled.height();
        }
        return *m_alike;
    }

    mutable std::optional<bool> m_alike;
};

} // namespace

void markDisabledButtons()
{
    QStyle *current = QApplication::style();
    if (!current || dynamic_cast<DisabledButtonStyle *>(current))
        return;
    if (QStyle *base = QStyleFactory::create(current->name()))
        QApplication::setStyle(new DisabledButtonStyle(base));
}

} // namespace ocm::widgets
