/*
 * Runs the panel registration, then returns QV_DISP_MOD::Main's result.
 */
#include "frame/qv_disp_mod_main.h"
#include "presentation/all_panels.h"

int main(int argc, char **argv)
{
    presentation::registerAllPanels();
    return QV_DISP_MOD::Main(argc, argv);
}
