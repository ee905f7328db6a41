#include "model/mainsettings.h"

#include <QStringList>

#include "files/text/number.h"
#include "model/cfgkeys.h"
#include "model/linerules.h"
#include "model/texts.h"

namespace ocm::model {

using cfgkeys::text;

namespace {

const QStringList &cursorLines()
{
    static const QStringList lines = {text(cfgkeys::CursorCrosshair), text(cfgkeys::CursorInverting),
                                      text(cfgkeys::CursorArrow)};
    return lines;
}

const QStringList &policyLines()
{
    static const QStringList lines = {text(cfgkeys::PolicyAsk), text(cfgkeys::PolicyAllow), text(cfgkeys::PolicyDeny)};
    return lines;
}

// A number field passes when it holds a whole number within [low, high]; an
// empty one is refused, a text that is not a whole number throws ConvertError.
bool inRange(const QString &value, int low, int high)
{
    if (value.isEmpty())
        return false;
    const int number = files::strToInt(value);
    return number >= low && number <= high;
}

} // namespace

MainSettings readMainSettings(const files::LineList &lines, MainSettings settings)
{
    // The extras directories; they keep their value when no active line
    // holds the list.
    if (findActiveLine(lines, text(cfgkeys::List)) >= 0)
        settings.extrasDirs = readList(lines);
    // Orbit and ring detail: every digit after the key, across all lines.
    settings.orbitSamples = readDigits(lines, text(cfgkeys::OrbitRead));
    settings.ringSections = readDigits(lines, text(cfgkeys::RingsRead));
    if (const std::optional<int> cursor = readExactLine(lines, cursorLines()))
        settings.cursor = *cursor;
    settings.screenshotDir = readQuoted(lines, text(cfgkeys::Screenshot));
    if (const std::optional<int> policy = readExactLine(lines, policyLines()))
        settings.policy = *policy;
    settings.initScript = readQuoted(lines, text(cfgkeys::Init));
    settings.demoScript = readQuoted(lines, text(cfgkeys::Demo));
    // Camera rotation speed: the whole part; mouse sensitivity as written.
    settings.rotation = readColumn(lines, text(cfgkeys::Rotation), cfgkeys::RotationColumn, true);
    settings.mouseSensitivity = readColumn(lines, text(cfgkeys::Mouse), cfgkeys::MouseColumn, false);
    return settings;
}

MainSave writeMainSettings(files::LineList lines, const MainSettings &s)
{
    const auto refused = [](const files::Text<0> &message, std::optional<MainField> field = std::nullopt) {
        return MainSave{Refusal{message, field ? int(*field) : -1}, {}};
    };

    // Orbit and ring detail.
    if (!inRange(s.orbitSamples, 80, 400))
        return refused(texts::InvalidValue, MainField::OrbitSamples);
    if (!inRange(s.ringSections, 100, 2000))
        return refused(texts::InvalidValue, MainField::RingSections);

    // Every line with the orbit key, then the same line again for the rings key.
    const QString orbitKey = text(cfgkeys::OrbitWrite);
    const QString ringsKey = text(cfgkeys::RingsWrite);
    for (qsizetype i = 0; i < lines.count(); ++i) {
        if (lines.line(i).contains(orbitKey))
            lines.setLine(i, orbitKey + s.orbitSamples);
        if (lines.line(i).contains(ringsKey))
            lines.setLine(i, ringsKey + s.ringSections);
    }

    // The extras directories; the first one is required.
    rewriteList(lines, s.extrasDirs);
    if (s.extrasDirs[0].isEmpty())
        return refused(texts::AddonsFolderRequired);

    // Cursor and policy of the choice made; none leaves their lines alone.
    if (s.cursor >= 0 && s.cursor < kCursorCount)
        rewriteFixedLine(lines, text(cfgkeys::Cursor), cursorLines()[s.cursor]);
    rewriteQuoted(lines, text(cfgkeys::Screenshot), s.screenshotDir);
    if (s.policy >= 0 && s.policy < kPolicyCount)
        rewriteFixedLine(lines, text(cfgkeys::Policy), policyLines()[s.policy]);

    // The scripts are required only when the file has an active line for
    // them; without one nothing is written for them.
    const struct
    {
        std::string_view key;
        const QString *value;
        files::Text<0> missing;
    } scripts[] = {{cfgkeys::Init, &s.initScript, texts::InitScriptRequired},
                   {cfgkeys::Demo, &s.demoScript, texts::DemoScriptRequired}};
    for (const auto &[key, value, missing] : scripts) {
        if (findActiveLine(lines, text(key)) >= 0) {
            if (value->isEmpty())
                return refused(missing);
            rewriteQuoted(lines, text(key), *value);
        }
    }

    // Camera rotation speed, written as a whole number with ".0", and the
    // mouse sensitivity as shown.
    if (!inRange(s.rotation, 5, 400))
        return refused(texts::InvalidValue, MainField::Rotation);
    rewriteKeyLine(lines, text(cfgkeys::Rotation), s.rotation, text(cfgkeys::RotationSuffix));
    rewriteKeyLine(lines, text(cfgkeys::Mouse), s.mouseSensitivity);
    return MainSave{std::nullopt, std::move(lines)};
}

const MainSettings &stockMainSettings()
{
    static const MainSettings stock{
        {QStringLiteral("extras-standard"), QStringLiteral("extras"), QString()},
        QStringLiteral("100"),
        QStringLiteral("100"),
        0,
        QString(),
        0,
        QStringLiteral("start.orx"),
        QStringLiteral("demo.orx"),
        QStringLiteral("120"),
        QStringLiteral("1.0"),
    };
    return stock;
}

} // namespace ocm::model
