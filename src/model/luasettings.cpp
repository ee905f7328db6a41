#include "model/luasettings.h"

#include "files/text/number.h"
#include "model/luarules.h"
#include "model/texts.h"

namespace ocm::model {

namespace {

// The switches in the order they are read and written, split where the
// asteroid belt catalogue comes in between.
struct Switch
{
    bool LuaSettings::*value;
    const char *key;
};

const Switch kShownSwitches[] = {
    {&LuaSettings::info, kEnableInfo},
    {&LuaSettings::coordinates, kEnableCoordinates},
    {&LuaSettings::magnification, kEnableMagnification},
    {&LuaSettings::hr, kEnableHR},
    {&LuaSettings::keplerParam, kEnableKeplerParam},
    {&LuaSettings::virtualPad, kEnableVirtualPad},
    {&LuaSettings::compass, kEnableCompass},
};

const Switch kAdvancedSwitches[] = {
    {&LuaSettings::localTime, kShowLocalTime},
    {&LuaSettings::centerCompass, kCenterCompass},
    {&LuaSettings::altAzimuthal, kAltAzimuthalMode},
};

std::optional<int> selection(int index)
{
    return index >= 0 ? std::optional<int>(index) : std::nullopt;
}

} // namespace

void readLuaConfig(const files::LineList &config, const std::function<bool()> &beltVisible, const LuaVariant &variant,
                   LuaSettings &s)
{
    s.showTools = readShow(config, QLatin1String(variant.showKey));
    for (const Switch &sw : kShownSwitches)
        s.*sw.value = readSwitch(config, QLatin1String(sw.key));
    s.asteroidBelt = beltVisible();
    for (const Switch &sw : kAdvancedSwitches)
        s.*sw.value = readSwitch(config, QLatin1String(sw.key));
    s.dateFormat = readDateFormat(config).value_or(-1);
    s.gotoDuration = readGotoDuration(config);
    s.colourScheme = readColourScheme(config).value_or(-1);
}

TabSave planLuaSave(const LuaSettings &s, const files::Installation &installation, const QString &folder,
                    files::WaitObserver *waits)
{
    TabSave save;
    files::SavePlan &plan = save.plan;

    // A folder that was never detected is an empty one: the files are looked
    // for there, and the error names them.
    const std::optional<int> variant = variantOfFolder(folder);
    const QString configPath = configLuaPath(installation, folder);

    files::LineList config = files::LineList::load(configPath, waits);
    if (variant)
        writeSwitch(config, QLatin1String(luaVariants()[size_t(*variant)].showKey), s.showTools);
    for (const Switch &sw : kShownSwitches)
        writeSwitch(config, QLatin1String(sw.key), s.*sw.value);

    // The catalogue is written before the goto duration is checked, so a
    // refused duration, and any error after this point, leaves it saved.
    const QString beltPath = asteroidBeltPath(installation, folder);
    plan.changes.writeFile(beltPath, asteroidBeltWriter(beltPath, s.asteroidBelt, waits));

    try {
        for (const Switch &sw : kAdvancedSwitches)
            writeSwitch(config, QLatin1String(sw.key), s.*sw.value);
        writeDateFormat(config, selection(s.dateFormat));

        // The goto duration: 0 to 20. A text that is not a number at all
        // throws ConvertError; an empty or out-of-range one is refused.
        const bool valid = !s.gotoDuration.isEmpty() && [&] {
            const int seconds = files::strToInt(s.gotoDuration);
            return seconds >= 0 && seconds <= 20;
        }();
        if (!valid) {
            save.refused = Refusal{texts::InvalidValue, int(LuaField::GotoDuration)};
            plan.complete = false;
            return save;
        }
        writeGotoDuration(config, s.gotoDuration);
        writeColourBlock(config, selection(s.colourScheme), configPath);
    } catch (...) {
        plan.complete = false;
        plan.failure = std::current_exception();
        return save;
    }

    plan.changes.writeFile(configPath, files::LineList::producer(std::move(config)));
    return save;
}

LuaSettings stockLuaSettings(const LuaSettings &current, bool withColourScheme)
{
    LuaSettings s;
    s.showTools = true;
    s.localTime = true;
    s.dateFormat = 0;
    s.gotoDuration = QStringLiteral("15");
    s.colourScheme = withColourScheme ? 1 : current.colourScheme;
    return s;
}

} // namespace ocm::model
