#include "frame/qv_disp_mod_main.h"

int main(int argc, char **argv)
{
    return QV_DISP_MOD::Main(argc, argv);
}
