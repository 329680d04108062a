/*
 * Builds the main window's menu and toolbar from two fixed tables. Each menu row gives its own
 * item number and its parent's, with 0 for a top-level entry. Toolbar buttons are numbered 1 and
 * up in table order. A module flag remembers that the toolbar was built once, and ResetModuleState
 * clears g_id and g_value.
 */
#include "frame/bmnubar_mod.h"

#include "frame/mainform.h"
#include "frame/panel.h"
#include "frame/qvmenubar.h"
#include "frame/qvtoolbar.h"

namespace BMNUBAR_MOD {

namespace {

struct MenuRow
{
    int item;
    int under;
    const char *caption;
    const char *id;
};

// Parents come before their children: &Salir (3) sits under &Archivo (2), and Acerca de (14) under
// A&yuda (13).
const MenuRow AppMenu[] = {
    { 2, 0, "&Archivo", "Padron" },
    { 3, 2, "&Salir", "Qv_exit" },
    { 4, 0, "Cons&ultas", "Id_consultas" },
    { 5, 4, "&Padrón de Contribuyentes", "Id_contribuyentes" },
    { 6, 4, "&Nomenclador de Operaciones", "Id_nomenclador_de_actividades" },
    { 7, 0, "&Mantenimiento", "Id_mantenimiento" },
    { 8, 7, "Tabla de &Vencimientos", "Id_tabla_de_vencimientos" },
    { 9, 7, "Tabla de &Días No Laborables", "Id_tabla_de_das_no_laborables" },
    { 10, 7, "&Localidades", "Id_localidades" },
    { 11, 7, "&Salvar Datos del Sistema", "Id_salvar_datos_del_sistema" },
    { 12, 7, "&Restaurar Datos del Sistema", "Id_restaurar_datos_del_sistema" },
    { 13, 0, "A&yuda", "Qv_help" },
    { 14, 13, "&Acerca de", "Acerca" },
    { 15, 13, "&Manual del Usuario", "Id_manual_del_usuario" },
};

struct ButtonRow
{
    const char *id;
    const char *tip;
    const char *bitmap;
};

// The bitmaps are looked up in the image folder like every other picture.
const ButtonRow AppToolbar[] = {
    { "Id_contribuyentes", "Padrón de Contribuyentes", "Trabajar con DDJJ1.bmp" },
    { "Qv_about", "", "Nuevo1.bmp" },
};

bool g_bitmapsLoaded = false;
QString g_id;
int g_value = 0;

void InitHook() { }

} // namespace

void BuildAppMenu(QVMenuBar &menu, MainForm *form, int n)
{
    if (!menu.startBuild(CurrentMenuName, MenuName, form, n, 15))
        return;
    for (const MenuRow &r : AppMenu)
        menu.AddMnu(r.under, r.item, QString::fromUtf8(r.caption), QString::fromLatin1(r.id),
            r.under == 0, true, true, false, false);
    menu.Refresh();
}

void BuildAppToolbar(QVToolBar &tools, QToolBar *bar)
{
    if (!tools.startBuild(CurrentToolbarName, MenuName, bar, 3))
        return;
    int k = 0;
    for (const ButtonRow &b : AppToolbar)
        tools.AddBtn(++k, QString::fromLatin1(b.id), QString::fromUtf8(b.tip),
            QString::fromUtf8(b.bitmap), false, g_bitmapsLoaded);
    tools.ChangeToolbar();
    tools.Refresh();
    // Set after the first build, so every later build passes true to AddBtn.
    g_bitmapsLoaded = true;
}

void AppMenuKey(int, int, MainForm *form, QVMenuBar &)
{
    // With an active panel the key is forwarded to it with an empty menu id; the key numbers
    // themselves are not used.
    if (form)
        if (Panel *p = form->activePanel())
            p->QVDspMnu(QString());
}

void AppMenuAction(QWidget *, QVMenuBar &, const QString &) { }

void ResetModuleState()
{
    g_id.clear();
    g_value = 0;
    InitHook();
}

} // namespace BMNUBAR_MOD
