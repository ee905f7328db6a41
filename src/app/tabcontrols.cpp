#include "app/tabcontrols.h"
#include "ui_tmainform.h"

namespace ocm::app {

widgets::MainControls mainControls(Ui::TMainForm *ui)
{
    return {
        .extrasDirs = {ui->EditDir1, ui->EditDir2, ui->EditDir3},
        .orbitSamples = ui->Edit2,
        .ringSections = ui->Edit3,
        .cursors = {ui->RadioButton1, ui->RadioButton2, ui->RadioButton3},
        .screenshotDir = ui->EditScreenDir,
        .policy = ui->ComboBox1,
        .initScript = ui->EditStartScript,
        .demoScript = ui->EditDemoScript,
        .rotation = ui->Edit5,
        .mouseSensitivity = ui->Edit1,
        .rotationBar = ui->ScrollBar1,
        .mouseSensitivityBar = ui->ScrollBar2,
    };
}

widgets::ObjectsControls objectsControls(Ui::TMainForm *ui)
{
    using enum model::ObjectId;
    // Column by column, as the tab shows them; an add-on with a Download link
    // has it beside its checkbox.
    return {{
                {SunFlares, ui->CheckBox1},
                {JupiterRings, ui->CheckBox2},
                {KuiperBelt, ui->CheckBox17, ui->Label13},
                {JupiterClouds, ui->CheckBox18, ui->Label33},
                {IoVolcanoes, ui->CheckBox19},
                {SpaceLift, ui->CheckBox20, ui->Label15},
                {OortCloud, ui->CheckBox61, ui->Label8},
                {HighlightSaturnRings, ui->CheckBox62},
                {Mir, ui->CheckBox9},
                {Galileo, ui->CheckBox3},
                {CassiniHuygens, ui->CheckBox23},
                {Sputnik1, ui->CheckBox24},
                {Sputnik2, ui->CheckBox25},
                {Sputnik3, ui->CheckBox26},
                {Salyut7, ui->CheckBox27},
                {Mariner, ui->CheckBox28},
                {VenusExpress, ui->CheckBox29},
                {Chandra, ui->CheckBox30},
                {Corot, ui->CheckBox31},
                {Herschel, ui->CheckBox32},
                {Voyager, ui->CheckBox33},
                {NewHorizons, ui->CheckBox34},
                {Spitzer, ui->CheckBox35},
                {Iso, ui->CheckBox36},
                {Envisat, ui->CheckBox37},
                {AmsatOscar7, ui->CheckBox38},
                {Apollo, ui->CheckBox39},
                {Dawn, ui->CheckBox40},
                {DeepImpact, ui->CheckBox41},
                {Giotto, ui->CheckBox42},
                {Helios, ui->CheckBox43},
                {Ice, ui->CheckBox44},
                {LunaLunokhod, ui->CheckBox45},
                {Lro, ui->CheckBox46},
                {Magellan, ui->CheckBox47},
                {MarsExpress, ui->CheckBox48},
                {Mgs, ui->CheckBox49},
                {Mro, ui->CheckBox50},
                {Messenger, ui->CheckBox51},
                {Nozomi, ui->CheckBox52},
                {PhoenixLander, ui->CheckBox53},
                {Pioneers, ui->CheckBox54},
                {Planck, ui->CheckBox55},
                {Rosetta, ui->CheckBox56},
                {Ulysses, ui->CheckBox57},
                {Venera, ui->CheckBox58},
                {Viking, ui->CheckBox59},
                {Zond3, ui->CheckBox60},
            },
            ui->CheckBox22}; // "Select all"
}

widgets::LuaControls luaControls(Ui::TMainForm *ui)
{
    return {
        .pages = ui->PageControl1,
        .page = ui->LuaTab,
        .showTools = ui->CheckBox4,
        .info = ui->CheckBox5,
        .coordinates = ui->CheckBox6,
        .keplerParam = ui->CheckBox7,
        .compass = ui->CheckBox8,
        .magnification = ui->CheckBox11,
        .hr = ui->CheckBox12,
        .virtualPad = ui->CheckBox13,
        .localTime = ui->CheckBox14,
        .centerCompass = ui->CheckBox15,
        .altAzimuthal = ui->CheckBox16,
        .asteroidBelt = ui->CheckBox63,
        .dateFormat = ui->ComboBox2,
        .gotoDuration = ui->Edit4,
        .colourScheme = ui->RadioGroup1,
        .advancedGroup = ui->GroupBox8,
        .notice = ui->Label11,
        .downloadLabel = ui->Label12,
        .forumLink = ui->Label14,
        .saveButton = ui->BitBtn3,
    };
}

} // namespace ocm::app
